// The ad configuration shipped with the game: every channel's slots load and carry the keys
// game code asks for, and the templates build a working gateway.
#include "ads/KRVTools.h"
#include "platform/io/BuildPaths.h"
#include "ads/SDKManager.h"

#include "AdTestSupport.h"

namespace gw::adtest {
namespace {

using KRVType::ShowAdType;

// Points the ad test world at the game's real content folder and looks at what the manager loads
// and sends to Java. The first test starts each listed channel through AdWorld's Start; the second
// builds its own World and counts the Java calls an SDKManager causes within one frame.
class ShippedContent : public AdWorld {
protected:
    void SetUp() override {
        AdWorld::SetUp();
        // Set after the base SetUp, so nothing there can overwrite it, and before a World is built
        // from config.
        config.contentDir = std::filesystem::path(GW_SOURCE_DIR) / "content";
    }
};

TEST_F(ShippedContent, EveryChannelHasTheGameKeys) {
    for (Channel c : {Channel::OPPO, Channel::VIVO, Channel::XIAOMI, Channel::HUAWEI, Channel::TOPON, Channel::P_233}) {
        std::string name = KRVType::ChannelName(c);
        lines.clear();
        problems.clear();
        KRVVantuAdManager& m = Start(c);
        // The message is built only when the expectation fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
        for (const std::string& l : lines) EXPECT_EQ(l.find("error"), std::string::npos) << name << ": " << l;
        EXPECT_FALSE(m.adParam.empty()) << name;
        for (const AdData& a : m.adParam) {
            EXPECT_EQ(a.channel, c) << name;
            EXPECT_FALSE(a.adId.empty()) << name;
        }
        auto video = m.SearchAdParam("video");
        ASSERT_TRUE(video) << name;
        EXPECT_EQ(video->showAdType, ShowAdType::showRewardVideo) << name << ": game code pays rewards from \"video\"";
        for (const char* key : {"ads", "full"}) EXPECT_TRUE(m.SearchAdParam(key)) << name << " " << key;
        EXPECT_NE(m.krvBridge, nullptr);
        ASSERT_NE(m.krvToolsObj, nullptr);
        EXPECT_NE(m.krvToolsObj->GetComponent<KRVTools>(), nullptr);
        EXPECT_FALSE(java->calls().empty()) << name << ": its units were initialised";
    }
}

TEST_F(ShippedContent, DirectBridgeIdsMatchTheInitTables) {
    for (auto [symbol, calls] : {std::pair{"OPPO", 5u}, std::pair{"VIVO", 7u}, std::pair{"XIAOMI", 4u}}) {
        // Each symbol gets a new World and scripted activity, so calls of the previous symbol are
        // not in the count.
        world = std::make_unique<World>(config);
        java = &ScriptedActivity::Install(*world);
        world->CreateObject("Ads").AddComponent<SDKManager>().symbol = symbol;
        Frames(1);
        EXPECT_EQ(java->calls().size(), calls) << symbol;
    }
}

} // namespace
} // namespace gw::adtest
