// The older direct bridge: its init table per channel with ids from configuration, the show
// codes, and the rewards a completed video pays by state.
#include "ads/SDKManager.h"

#include "AdTestSupport.h"

namespace gw::adtest {
namespace {

// Checks the direct bridge by the exact Java calls it makes and by what it changes in preferences,
// state and log. Ids writes a channel's units first, then Make builds a fresh world with the
// scripted Java side and one SDKManager, whose initialisation is recorded at once. Later events
// are sent from the Java side or caused by calling the component, and frames are stepped before
// delayed results are read.
class DirectBridge : public AdWorld {
protected:
    // The Java side is installed before the component wakes, or the initialisation calls would be
    // lost; the symbol is likewise set while the object is inactive. The returned reference lasts
    // only until the next Make.
    SDKManager& Make(const std::string& symbol) {
        world = std::make_unique<World>(config);
        java = &ScriptedActivity::Install(*world);
        SceneObject& o = world->CreateObject("Ads", nullptr, false);
        auto& sdk = o.AddComponent<SDKManager>();
        sdk.symbol = symbol;
        o.SetActive(true);
        Frames(1);  // first started
        return sdk;
    }
    void Ids(const std::string& symbol, const nlohmann::json& units) {
        Write("resources/Ad/SDKManager/" + symbol + ".json", nlohmann::json{{"units", units}}.dump());
    }
};

TEST_F(DirectBridge, InitTablePerChannelTakesItsIdsFromConfiguration) {
    // A unit's position decides its use: on XIAOMI the first two are interstitials, the first
    // one's id serves twice, and the third is the video. A unit without openId is passed on with
    // an empty string.
    Ids("XIAOMI", {{{"adId", "x1"}, {"openId", "o1"}}, {{"adId", "x2"}, {"openId", "o2"}}, {{"adId", "xv"}, {"openId", "ov"}}});
    Ids("OPPO", {{{"adId", "a"}}, {{"adId", "b"}}, {{"adId", "c"}}, {{"adId", "d"}}, {{"adId", "e"}, {"openId", "p"}}});
    Make("XIAOMI");
    std::vector<JavaCall> xiaomi = {
        {"initInterstitialAd2", {"x1", "o1", 1001, 2}},
        {"initInterstitialAd2", {"x2", "o2", 2001, 2}},
        {"initInterstitialAd2_Over", {"x1"}},  // the interstitial's id alone
        {"initRewardVideo", {"xv", "ov", 3001, 2}},
    };
    EXPECT_EQ(java->calls(), xiaomi);
    Make("OPPO");
    std::vector<JavaCall> oppo = {
        {"initBanner", {"a", "", 1111, -1}},
        {"initRewardVideo", {"b", "", 3001, -1}},
        {"initNativeInterstitialAd", {"c", "", 1001, -1}},
        {"initNativeInterstitialAd", {"d", "", 1002, -1}},
        {"initNativeInterstitialAd", {"e", "p", 2001, -1}},
    };
    EXPECT_EQ(java->calls(), oppo);
    Make("HUAWEI");
    EXPECT_TRUE(java->calls().empty()) << "channels without a table initialise nothing";
}

TEST_F(DirectBridge, WrongNumberOfIdsInitialisesNothingAndSaysWhy) {
    Ids("VIVO", {{{"adId", "only-one"}}});
    Make("VIVO");
    EXPECT_TRUE(java->calls().empty());
    // One unit where seven are needed stops the whole table, so even the id that is there is not
    // initialised.
    EXPECT_EQ(LinesStartingWith((dir / "resources/Ad/SDKManager/VIVO.json").string() + ": units: VIVO needs 7"), 1u);
    for (const std::string& l : lines) EXPECT_EQ(l.find("only-one"), std::string::npos) << "ids never reach the log";
}

TEST_F(DirectBridge, ShowCodes) {
    SDKManager& sdk = Make("NONE");
    struct Row {
        uint16_t type;
        std::vector<JavaCall> calls;
        bool bannerClosed;
    } rows[] = {
        {1, {{"showNativeBanner", {1111}}}, false},
        {2, {{"closeNativeBanner", {1111}}}, true},
        {3, {{"showNativeInterstitialAd", {42}}, {"closeNativeBanner", {1111}}}, true},
        {4, {{"UShowInterstitialAd2", {42}}}, true},
        {5, {{"showRewardVideo", {42}}}, true},
        {6, {{"showSpecAd", {5001}}}, true},
        {7, {{"showNativeInterstitialAd", {42}}}, true},
        {10, {{"jump", {3}}}, true},
        {111, {{"closeSpecAd", {42}}}, true},
        {8, {}, true},  // unknown codes do nothing
    };
    // One component serves all rows, so isCloseBanner carries over: code 1 clears it, code 2 sets
    // it, and the rows after that must leave it true.
    for (const Row& r : rows) {
        java->ClearCalls();
        // The 42 reaches Java only for codes 3, 4, 5, 7 and 111; the others send fixed numbers or
        // nothing.
        sdk.AdShowRequest_Vantu(r.type, 42);
        EXPECT_EQ(java->calls(), r.calls) << "code " << r.type;
        EXPECT_EQ(sdk.isCloseBanner, r.bannerClosed) << "code " << r.type;
    }
}

TEST_F(DirectBridge, CompletedVideoPaysByStateOnce) {
    SDKManager& sdk = Make("NONE");
    struct Row {
        const char* state;
        int money;
    } rows[] = {{"addMoney", 1000}, {"Free3000", 6000}, {"", 6000}, {"unknown", 6000}};
    // Money is a running total: addMoney brings it from 0 to 1000, Free3000 adds 5000 to make
    // 6000, and the last two states add nothing.
    for (const Row& r : rows) {
        sdk.videoState = r.state;
        java->Send("onAdComplete", ScriptedActivity::Payload("40", "3001"));
        Frames(1);
        EXPECT_EQ(world->prefs().GetInt("Money", 0), r.money) << r.state;
        EXPECT_EQ(sdk.videoState, "") << "the state pays once";
    }
    // Nothing in this world can take fuel, so the reward ends in a log line.
    sdk.videoState = "addGas";
    java->Send("onAdComplete", ScriptedActivity::Payload("40", "3001"));
    Frames(1);
    EXPECT_EQ(LinesStartingWith("SDKManager: nothing active pays the refuel reward"), 1u);
}

TEST_F(DirectBridge, LoginIsVerifiedThreeSecondsLater) {
    SDKManager& sdk = Make("NONE");
    sdk.Login();
    EXPECT_EQ(java->calls(), (std::vector<JavaCall>{{"login", {}}}));
    // Together the two waits bracket the delay: nothing at 2.9 seconds, one call by 3.1.
    Seconds(2.9f);
    EXPECT_EQ(CallCount("verified"), 0u);
    Seconds(0.2f);
    EXPECT_EQ(CallCount("verified"), 1u);
}

TEST_F(DirectBridge, OnePerProcess) {
    SDKManager& first = Make("NONE");
    EXPECT_EQ(&SDKManager::GetInstance(*world), &first);
    SceneObject& o = world->CreateObject("Another");
    o.AddComponent<SDKManager>();
    Frames(1);
    EXPECT_EQ(SDKManager::instance(), &first);
    EXPECT_EQ(world->FindComponents<SDKManager>().size(), 1u) << "the later one removed itself";
    // The first manager goes with its world, so first must not be used below. instance() only
    // looks, while GetInstance makes a manager when there is none, so their order matters.
    world = std::make_unique<World>(config);
    EXPECT_EQ(SDKManager::instance(), nullptr) << "gone with its game";
    SDKManager& bare = SDKManager::GetInstance(*world);
    EXPECT_EQ(bare.sceneObject().name(), "SDKManager");
}

} // namespace
} // namespace gw::adtest
