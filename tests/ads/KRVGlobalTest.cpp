// The facade game code calls: request chains, the channel-NONE shortcut, and what happens
// without an ad manager.
#include "ads/KRVGlobal.h"

#include "AdTestSupport.h"

namespace gw::adtest {
namespace {

// Drives the static KRVGlobal calls in a small test world and reads the outcome from the recorded
// Java calls, the log lines and the manager's fields. Start puts an ad manager on the chosen
// channel into the world, and cases write or remove content files before calling it. Interstitial
// shows go out on a later frame, so Frames steps the world before they are read; toasts, the jump
// and the actions on channel NONE are checked straight after the call.
class Facade : public AdWorld {
protected:
    // The showKey values are the names the chains pass to CallAds, so "full" and "ads" find these
    // units on the given channel.
    void Interstitials(Channel channel) {
        Unit(channel, "ads", {{"adType", 1}, {"showKey", "ads"}, {"adId", "unit-ads"}});
        Unit(channel, "full", {{"adType", 1}, {"showKey", "full"}, {"adId", "unit-full"}});
    }
};

TEST_F(Facade, StartAdsIsInvalidForNoneAndForTheRunningChannel) {
    struct Row {
        Channel running, asked;
        bool invalid;
    } rows[] = {
        {Channel::OPPO, Channel::OPPO, true},   // addressed to the running channel
        {Channel::VIVO, Channel::OPPO, false},  // addressed to another channel
        {Channel::NONE, Channel::OPPO, false},
        {Channel::NONE, Channel::NONE, true},
    };
    // Despite its name, isInvalid is true for a chain whose requests are carried out: one
    // addressed to NONE or to the running channel. On VIVO, a chain for OPPO reads false.
    for (const Row& r : rows) {
        Start(r.running);
        EXPECT_EQ(KRVGlobal::GetChannel(), r.running);
        EXPECT_EQ(KRVGlobal::StartAds(r.asked).isInvalid, r.invalid)
            << KRVType::ChannelName(r.asked) << " on " << KRVType::ChannelName(r.running);
    }
    // The casts step through the numeric values from 0 to P_233, so a channel numbered above P_233
    // would not be covered.
    for (int c = 0; c <= static_cast<int>(Channel::P_233); ++c) {
        Start(static_cast<Channel>(c));
        EXPECT_TRUE(KRVGlobal::StartAds(Channel::NONE).isInvalid) << "NONE means the running channel, " << c;
    }
}

TEST_F(Facade, OnChannelNoneTheRewardIsPaidInsideTheCall) {
    Start(Channel::NONE);
    std::vector<std::string> order;
    bool failed = false;
    KRVResolve chain = KRVGlobal::StartAds(Channel::NONE);
    KRVResolve& returned = chain.CallAds("full", [&] { order.push_back("full"); }, [&] { failed = true; })
                               .CallAds("ads", [&] { order.push_back("ads"); });
    EXPECT_EQ(&returned, &chain) << "each call returns the chain it was made on";
    EXPECT_EQ(order, (std::vector<std::string>{"full", "ads"})) << "both ran, in order, before the chain returned";
    EXPECT_FALSE(failed) << "the failure action is never called";
    KRVGlobal::StartAds(Channel::NONE).CallAds("video");  // no action: nothing to run, nothing breaks
    Frames(2);
    EXPECT_TRUE(java->CallsTo("showRewardVideo").empty()) << "channel NONE shows nothing";
    EXPECT_TRUE(java->CallsTo("showInterstitialAd").empty());
}

TEST_F(Facade, ChainedRequestsReachTheJavaSideInOrder) {
    Interstitials(Channel::OPPO);
    Start(Channel::OPPO);
    bool failed = false;
    // This chain is a temporary that dies at the end of the statement, before the shows go out, so
    // the requests cannot depend on it staying alive.
    KRVGlobal::StartAds(Channel::NONE).CallAds("full", {}, [&] { failed = true; }).CallAds("ads");
    EXPECT_TRUE(java->CallsTo("showInterstitialAd").empty()) << "shown from the next frame on";
    Frames(1);
    auto shows = java->CallsTo("showInterstitialAd");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0], (JavaCall{"showInterstitialAd", {ParamOf("full")}}));
    EXPECT_EQ(shows[1], (JavaCall{"showInterstitialAd", {ParamOf("ads")}}));
    Reply("onAdFailed", "30", std::to_string(ParamOf("full")));
    EXPECT_FALSE(failed) << "even a failed interstitial never calls the failure action";
}

TEST_F(Facade, MoreGamesAlwaysAsksForPageThree) {
    for (Channel c : {Channel::NONE, Channel::VIVO}) {
        Start(c);
        KRVGlobal::MoreGame();
        EXPECT_EQ(java->calls().back(), (JavaCall{"jump", {3}}));
    }
}

TEST_F(Facade, WithoutAnAdManagerEveryOperationIsAnErrorAndNothingRuns) {
    // A world built straight from config, without Start, holds no manager.
    world = std::make_unique<World>(config);
    bool paid = false;
    KRVResolve r = KRVGlobal::StartAds(Channel::OPPO);
    EXPECT_FALSE(r.isInvalid) << "with no manager the running channel reads as NONE";
    r.CallAds("video", [&] { paid = true; });
    EXPECT_FALSE(paid);
    EXPECT_EQ(KRVGlobal::GetChannel(), Channel::NONE);
    EXPECT_FALSE(KRVGlobal::IsRewardAdAvaliable("video"));
    KRVGlobal::ShowToast("hello");
    // StartAds and GetChannel ran above as well; a count of three means they add no line with this
    // prefix.
    EXPECT_EQ(LinesStartingWith("ad gateway: no ad manager"), 3u) << "CallAds, IsRewardAdAvaliable and ShowToast";
}

TEST_F(Facade, OneManagerPerProcessKeptAcrossSceneLoads) {
    Write("scenes/Level1.json", R"({"objects": [{"id": 1, "name": "Ground"}]})");
    Write("build.json", R"({"0": "Level1"})");
    KRVVantuAdManager& first = Start(Channel::VIVO);
    // Made inactive so that the channel is set before the component wakes. OPPO differs from the
    // first manager's VIVO, so a takeover would show in GetChannel below.
    SceneObject& again = world->CreateObject("SecondManager", nullptr, false);
    auto& second = again.AddComponent<KRVVantuAdManager>();
    second.channel = Channel::OPPO;
    again.SetActive(true);
    Frames(1);
    EXPECT_EQ(world->Find("SecondManager"), nullptr) << "the later manager removed itself";
    EXPECT_EQ(KRVVantuAdManager::Instance(), &first);
    // Level1 lists nothing but Ground, so the bridge and the notice host found after the load do
    // not come from the scene.
    ASSERT_TRUE(world->scenes().LoadSceneNow("Level1"));
    EXPECT_EQ(KRVGlobal::GetChannel(), Channel::VIVO) << "the manager survives the load";
    EXPECT_NE(world->Find("SDKManager"), nullptr) << "and so do the bridge";
    EXPECT_NE(world->Find("KRVTools"), nullptr) << "and the notice host";
    EXPECT_TRUE(Logged("scene refreshed")) << "written whatever isLog says";
}

TEST_F(Facade, ToastsGoToTheNoticeHostOrWaitForIt) {
    Start(Channel::NONE);
    KRVGlobal::ShowToast("已保存");
    EXPECT_TRUE(Logged("已保存")) << "the host shows it at once";
    EXPECT_TRUE(manager->msgArr.empty());
    // The template has to be gone before Start, which otherwise brings up the notice host as it
    // did above.
    fs::remove(dir / "templates/KRVTools.json");
    Start(Channel::NONE);
    EXPECT_EQ(manager->krvToolsObj, nullptr);
    EXPECT_EQ(LinesStartingWith("ad manager: no notice host"), 1u);
    lines.clear();
    KRVGlobal::ShowToast("first");
    KRVGlobal::ShowToast("second");
    EXPECT_FALSE(Logged("first"));
    EXPECT_EQ(manager->msgArr, (std::vector<std::string>{"first", "second"})) << "kept, in order, for the host";
}

} // namespace
} // namespace gw::adtest
