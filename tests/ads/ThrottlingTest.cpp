// Slot rules from request to Java call: first-request lock, intervals, cooldown, delay,
// refresh, shared ad units, pausing interstitials, banners and missing keys.
#include <cmath>

#include "ads/KRVGlobal.h"

#include "AdTestSupport.h"

namespace gw::adtest {
namespace {

using Json = nlohmann::json;

// Sends ad requests through the manager and judges them by the Java calls the scripted activity
// records and by the logged lines. A test writes its slots with Unit before Start, then makes
// requests and steps frames or seconds before it counts the shows. Changing timeScale in between
// separates the rules that run on game time from those on unscaled time.
class Throttling : public AdWorld {
protected:
    /// An interstitial slot "ads" with the given rules on OPPO.
    KRVVantuAdManager& Interstitial(const Json& rules = Json::object()) {
        Json unit = {{"adType", 1}, {"showKey", "ads"}, {"adId", "interstitial-1"}};
        // update replaces fields that are already there and adds the others, so a test passes only
        // the rules it is about and may still override the defaults.
        unit.update(rules);
        Unit(Channel::OPPO, "ads", unit);
        return Start(Channel::OPPO);
    }
    // Passes NONE whatever channel the test started; requests made this way still reach the slots
    // of the OPPO or VIVO manager that is running.
    void Request(const std::string& key, AdAction action = {}) { KRVGlobal::StartAds(Channel::NONE).CallAds(key, std::move(action)); }
    /// Makes `count` requests one frame apart; returns the 1-based requests that were shown.
    std::vector<int> ShownOf(int count) {
        // Compares the call count before each request with the count one frame later, so earlier
        // shows do not matter. A show that came a frame late would be credited to the following
        // request. Numbering starts at 1 again in each call.
        std::vector<int> shown;
        for (int i = 1; i <= count; ++i) {
            size_t before = CallCount("showInterstitialAd");
            Request("ads");
            Frames(1);
            if (CallCount("showInterstitialAd") > before) shown.push_back(i);
        }
        return shown;
    }
    /// The seconds in the last "remaining cooldown" line, or NAN.
    float RemainingLogged() const {
        const std::string head = "krv:::cooldown running, ", tail = " s left";
        // Goes from the newest line backwards. The size check leaves at least one character
        // between head and tail for stof: "krv:::cooldown running, 20 s left" gives 20.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->rfind(head, 0) == 0 && it->size() > head.size() + tail.size())
                return std::stof(it->substr(head.size(), it->size() - head.size() - tail.size()));
        // NAN fails an EXPECT_NEAR whatever the expected number, so a missing line cannot pass as
        // a cooldown.
        return NAN;
    }
};

TEST_F(Throttling, IntervalsAndTheFirstRequestLock) {
    struct Row {
        bool isFirst, stopInterval;
        int interval;
        std::vector<int> shown;  // of requests 1..9
    } rows[] = {
        {true, false, 2, {1, 4, 7}},              // shown, then two skipped each time
        {false, false, 2, {3, 6, 9}},             // 1 swallowed (pool 1), 2 skipped, 3 shown
        {true, true, 2, {1, 4, 5, 6, 7, 8, 9}},   // skipping stops at the first unlock
        {false, true, 2, {3, 4, 5, 6, 7, 8, 9}},
        {false, false, 0, {2, 3, 4, 5, 6, 7, 8, 9}},  // interval 0 after the lock: every request, never locked for good
    };
    for (const Row& r : rows) {
        // Each row writes the slot anew and starts again, since the expected lists count from a
        // fresh lock. In the fourth row request 1 is swallowed, 2 is skipped and 3 unlocks;
        // stopInterval then lets 4 to 9 through.
        Interstitial({{"isInterval", true}, {"interval", r.interval}, {"isFirst", r.isFirst}, {"stopInterval", r.stopInterval}});
        EXPECT_EQ(ShownOf(9), r.shown) << "isFirst " << r.isFirst << " stopInterval " << r.stopInterval << " interval "
                                       << r.interval;
    }
    EXPECT_TRUE(Logged("krv:::lock for first"));
    EXPECT_TRUE(Logged("krv:::lock!!! , number of intervals - 1."));
    EXPECT_TRUE(Logged("krv:::unlock!!! , show advertisement."));
}

TEST_F(Throttling, FirstRequestLockAlsoStartsTheCooldown) {
    Interstitial({{"isFirst", false}, {"isCD", true}, {"CDTime", 30}});
    EXPECT_EQ(ShownOf(1), std::vector<int>{}) << "swallowed";
    EXPECT_TRUE(Logged("krv:::lock!!!, open timekeeper"));
    Seconds(10);
    EXPECT_EQ(ShownOf(1), std::vector<int>{}) << "the lock's cooldown is still running";
    // 30 s less the 10 s waited; the tolerance leaves room for the frames ShownOf steps.
    EXPECT_NEAR(RemainingLogged(), 20, 0.1);
}

TEST_F(Throttling, CooldownRunsOnUnscaledTimeAndRestartsAtEachShow) {
    Interstitial({{"isCD", true}, {"CDTime", 30}});
    EXPECT_EQ(ShownOf(1).size(), 1u);
    EXPECT_TRUE(Logged("krv:::no cooldown, showing, cooldown started"));
    world->time().timeScale = 0;  // the game is paused; the cooldown keeps counting
    Seconds(10);
    EXPECT_TRUE(ShownOf(1).empty());
    EXPECT_NEAR(RemainingLogged(), 20, 0.1) << "about 20 of the 30 seconds are left";
    // 10 s and 20 s make up the 30. The request refused in between must not have restarted the
    // cooldown, or 10 s would still be left here.
    Seconds(20);
    EXPECT_EQ(ShownOf(1).size(), 1u) << "shown 30 s after the first show, paused or not";
    EXPECT_TRUE(ShownOf(1).empty()) << "and the cooldown started again";
    EXPECT_NEAR(RemainingLogged(), 30, 0.1);
}

TEST_F(Throttling, StopCDTimeDropsTheCooldownAfterTheFirstOneExpired) {
    Interstitial({{"isCD", true}, {"CDTime", 5}, {"stopCDTime", true}});
    EXPECT_EQ(ShownOf(2), std::vector<int>{1});
    Seconds(5);
    // The three requests are one frame apart. Had the first started another 5 s cooldown, the
    // result would be {1} again.
    EXPECT_EQ(ShownOf(3), (std::vector<int>{1, 2, 3})) << "after the first expired cooldown there is none";
}

TEST_F(Throttling, DelayRunsOnGameTimeAndStopsWhileFrozen) {
    Interstitial({{"isDealyTime", true}, {"delayTime", 3}});
    Request("ads");
    world->time().timeScale = 0;
    Seconds(10);
    EXPECT_EQ(CallCount("showInterstitialAd"), 0u) << "a frozen game does not advance the delay";
    world->time().timeScale = 1;
    // The frozen 10 s count for nothing, so 2.9 s is still short of the 3 s delay and the next 0.2
    // s brings it to 3.1.
    Seconds(2.9f);
    EXPECT_EQ(CallCount("showInterstitialAd"), 0u);
    Seconds(0.2f);
    EXPECT_EQ(CallCount("showInterstitialAd"), 1u) << "shown 3 s of game time after the request";
}

TEST_F(Throttling, RefreshEverySixtySecondsUntilAnotherSlotRemovesIt) {
    Unit(Channel::VIVO, "banner", {{"adType", 0}, {"showKey", "banner"}, {"adId", "b"}, {"isRefresh", true}, {"refreshTime", 60}});
    Unit(Channel::VIVO, "stop", {{"adType", 1}, {"showKey", "stop"}, {"adId", "i"}, {"isRemoveKey", true}, {"removeKey", "banner"}});
    Start(Channel::VIVO);
    Request("banner");
    Frames(1);
    EXPECT_EQ(CallCount("showBanner"), 1u);
    world->time().timeScale = 0;  // refresh counts unscaled time
    // Just under the 60 s period; one more second reaches 60.5 and brings the first refresh, and
    // the next 60 s the second.
    Seconds(59.5f);
    EXPECT_EQ(CallCount("showBanner"), 1u);
    Seconds(1);
    EXPECT_EQ(CallCount("showBanner"), 2u) << "requested again after 60 s";
    Seconds(60);
    EXPECT_EQ(CallCount("showBanner"), 3u) << "and every 60 s after";
    Request("stop");
    Frames(1);
    // Two 60 s periods fit into 130 s, so an unchanged count means the refresh is gone and not
    // merely late.
    Seconds(130);
    EXPECT_EQ(CallCount("showBanner"), 3u) << "showing \"stop\" ended the banner's refresh";
}

TEST_F(Throttling, ARefreshIsDueTheFrameItsCountdownReachesZero) {
    Unit(Channel::VIVO, "banner", {{"adType", 0}, {"showKey", "banner"}, {"adId", "b"}, {"isRefresh", true}, {"refreshTime", 1}});
    Start(Channel::VIVO);
    Request("banner");
    // Quarter seconds add up exactly, so the countdown lands on 0, not just past it.
    std::vector<int> shownAt;
    for (int frame = 1; frame <= 12; ++frame) {
        size_t before = CallCount("showBanner");
        Frames(1, 0.25f);
        if (CallCount("showBanner") > before) shownAt.push_back(frame);
    }
    // Must be an ASSERT because shownAt[2] is read next.
    ASSERT_GE(shownAt.size(), 3u);
    // The first entry is the request's own show, so the gap is taken between the two refreshes
    // after it. 1 / 0.25 is 4 frames; a countdown that had to drop below 0 would need 5.
    EXPECT_EQ(shownAt[2] - shownAt[1], 4) << "1 s of 0.25 s frames: the fourth frame reaches 0 and refreshes";
}

TEST_F(Throttling, NoRefreshRequestsOnChannelNone) {
    Unit(Channel::NONE, "banner", {{"adType", 0}, {"showKey", "banner"}, {"adId", "b"}, {"isRefresh", true}, {"refreshTime", 60}});
    Start(Channel::NONE);
    manager->ShowAdData("banner", {});  // only refreshes could reach the rules on NONE
    Frames(1);
    EXPECT_EQ(CallCount("showBanner"), 1u);
    Seconds(130);
    // Two refresh periods have passed without a second show. The pool check that follows rules out
    // that the countdown was simply dropped.
    EXPECT_EQ(CallCount("showBanner"), 1u);
    EXPECT_TRUE(manager->adRefreshPool.contains("banner")) << "the countdown itself keeps running";
}

TEST_F(Throttling, AssetsSharingAnAdIdInitialiseOneUnit) {
    // The checks below take adParam[0] for a_first and adParam[2] for c_video, so a unit added or
    // renamed here can shift what they read.
    Unit(Channel::OPPO, "a_first", {{"adType", 1}, {"showKey", "ads"}, {"adId", "shared"}});
    Unit(Channel::OPPO, "b_second", {{"adType", 1}, {"showKey", "full"}, {"adId", "shared"}});
    Unit(Channel::OPPO, "c_video", {{"adType", 4}, {"showKey", "video"}, {"adId", "own"}});
    Start(Channel::OPPO);
    auto inits = java->CallsTo("initInterstitialAd");
    ASSERT_EQ(inits.size(), 1u) << "one network unit, initialised once";
    int first = manager->adParam[0].param;
    EXPECT_EQ(inits[0], (JavaCall{"initInterstitialAd", {"shared", "", first, -1}}));
    EXPECT_EQ(ParamOf("full"), first) << "both slots use the first asset's ad-unit id";
    EXPECT_GT(first, 0);
    EXPECT_NE(manager->adParam[2].param, first) << "every asset has its own id";
    EXPECT_GT(manager->adParam[2].param, 0);
    Request("full");
    Frames(1);
    // The show must carry the id that the init call gave to Java; the second asset was never
    // initialised under an id of its own.
    EXPECT_EQ(java->calls().back(), (JavaCall{"showInterstitialAd", {first}}));
}

TEST_F(Throttling, PausingInterstitialHoldsTimeUntilItCloses) {
    Interstitial({{"isPause", true}});
    // A value other than 1, so that restoring the old scale can be told apart from resetting it to
    // 1, and from keeping the 1 that is written during the hold.
    world->time().timeScale = 0.5f;
    bool closed = false;
    Request("ads", [&] { closed = true; });
    Frames(3);
    EXPECT_TRUE(manager->isPause);
    EXPECT_EQ(world->time().timeScale, 0.0f) << "held at 0 while the ad is up";
    world->time().timeScale = 1;  // someone else resumes: the hold wins again
    Frames(1);
    EXPECT_EQ(world->time().timeScale, 0.0f);
    Reply("onAdClose", "30", std::to_string(ParamOf("ads")));
    EXPECT_TRUE(closed) << "an interstitial's success action runs at its close";
    EXPECT_FALSE(manager->isPause);
    EXPECT_EQ(world->time().timeScale, 0.5f) << "back to the value it had at the show";
    EXPECT_TRUE(Logged("krv:::game pause"));
    EXPECT_TRUE(Logged("krv:::game resum : timeScale = 0.5"));
}

TEST_F(Throttling, StackedPausingAdsResumeWhenTheLastCloses) {
    Unit(Channel::OPPO, "ads", {{"adType", 1}, {"showKey", "ads"}, {"adId", "i1"}, {"isPause", true}});
    Unit(Channel::OPPO, "full", {{"adType", 3}, {"showKey", "full"}, {"adId", "n1"}, {"isPause", true}});
    Start(Channel::OPPO);
    Request("ads");
    Frames(2);
    Request("full");  // shown while the first holds time at 0
    Frames(2);
    Reply("onAdClose", "30", std::to_string(ParamOf("ads")));
    EXPECT_EQ(world->time().timeScale, 0.0f) << "the native interstitial is still up";
    EXPECT_TRUE(manager->isPause);
    Reply("onAdFailed", "61", std::to_string(ParamOf("full")));  // a failure counts as a close
    EXPECT_FALSE(manager->isPause);
    // The second ad was shown at scale 0. Had its show saved that as the scale to return to, the
    // last close would leave the game frozen.
    EXPECT_EQ(world->time().timeScale, 1.0f) << "the scale from before the first pausing ad";
}

TEST_F(Throttling, OnlyInterstitialsCanPauseTheGame) {
    Unit(Channel::OPPO, "video", {{"adType", 4}, {"showKey", "video"}, {"adId", "v"}, {"isPause", true}});
    Start(Channel::OPPO);
    Request("video");
    Frames(3);
    EXPECT_EQ(CallCount("showRewardVideo"), 1u);
    EXPECT_FALSE(manager->isPause) << "no close of a video would ever lift the pause";
    EXPECT_EQ(world->time().timeScale, 1.0f);
    // An exact count: the request and the three frames after it add no further copy of the line.
    EXPECT_EQ(LinesStartingWith("ad slot \"video\": isPause is ignored"), 1u);
}

TEST_F(Throttling, AKeyWithNoSlotIsLoggedAndDropped) {
    Interstitial();
    bool paid = false;
    Request("nope", [&] { paid = true; });
    Frames(2);
    EXPECT_TRUE(Logged("krv:::error!!!!! the key is null"));
    EXPECT_FALSE(paid);
    EXPECT_TRUE(java->CallsTo("showInterstitialAd").empty());
    manager->isLog = false;
    // The first request's error line is still in the list and would be counted below.
    lines.clear();
    Request("nope");
    EXPECT_EQ(LinesStartingWith("krv:::"), 0u) << "diagnosis lines only with isLog";
}

TEST_F(Throttling, BannerSwitchTimerAndSceneBanners) {
    Unit(Channel::VIVO, "menu", {{"adType", 2}, {"showKey", "menuBanner"}, {"adId", "m"}, {"style", "1"},
                                 {"isBannerRefreshForScene", true}, {"sceneName", "Level1"}});
    Unit(Channel::VIVO, "plain", {{"adType", 0}, {"showKey", "plainBanner"}, {"adId", "p"}});
    Write("scenes/Level1.json", R"({"objects": [{"id": 1, "name": "Ground"}]})");
    Start(Channel::VIVO, [](KRVVantuAdManager& m) {
        // These two set the manager's own 10 s banner timer, which is tested here; neither slot
        // has a refresh rule of its own.
        m.isRefresh = true;
        m.setBannerIntervalTime = 10;
    });
    // The expected name joins the slot's style "1" and its adId "m".
    EXPECT_EQ(java->CallsTo("initNativeBanner")[0].args[0], JavaValue{"NativeBanner1_m"});
    // The name must match the slot's sceneName. No frame is stepped before the next check, so the
    // show has to come from the load itself.
    ASSERT_TRUE(world->scenes().LoadSceneNow("Level1"));
    EXPECT_EQ(java->calls().back(), (JavaCall{"showNativeBanner", {ParamOf("menuBanner")}})) << "the scene's banner";
    KRVGlobal::StartAds(Channel::NONE).CallRefreshBanner("plainBanner", true);
    // Taken after the switch to index the last two calls, because their order matters: close
    // first, then show.
    auto n = java->calls().size();
    EXPECT_EQ(java->calls()[n - 2], (JavaCall{"closeNativeBanner", {ParamOf("menuBanner")}})) << "the old one closes";
    EXPECT_EQ(java->calls()[n - 1], (JavaCall{"showBanner", {ParamOf("plainBanner")}}));
    Seconds(9.9f);
    EXPECT_EQ(CallCount("showBanner"), 1u);
    // 9.9 s and 0.2 s make 10.1, just past the 10 s interval.
    Seconds(0.2f);
    EXPECT_EQ(CallCount("showBanner"), 2u) << "re-requested every 10 s";
    KRVGlobal::StartAds(Channel::NONE).CallRefreshBanner("plainBanner", false);
    EXPECT_EQ(java->calls().back(), (JavaCall{"closeBanner", {ParamOf("plainBanner")}}));
    // Long enough for three intervals of 10 s.
    Seconds(30);
    EXPECT_EQ(CallCount("showBanner"), 2u) << "a closed banner is not re-requested";
}

TEST_F(Throttling, BackKeyAndBackspaceHandTheQuitToTheActivity) {
    Start(Channel::NONE);
    for (Key k : {Key::Back, Key::Escape, Key::Backspace}) {
        world->input().PressKey(k);
        Frames(1);
    }
    // Counts are cumulative: three presses, one quit each. The later checks build on this 3.
    EXPECT_EQ(CallCount("onQuitGame"), 3u);
    Frames(5);
    EXPECT_EQ(CallCount("onQuitGame"), 3u) << "once per press";
    // While a text field takes the typing, Backspace erases there and quits nothing; the
    // back key still asks.
    world->input().SetTextInputWanted(true);
    world->input().PressKey(Key::Backspace);
    Frames(1);
    EXPECT_EQ(CallCount("onQuitGame"), 3u) << "Backspace while typing";
    world->input().PressKey(Key::Back);
    Frames(1);
    EXPECT_EQ(CallCount("onQuitGame"), 4u) << "the back key while typing";
}

} // namespace
} // namespace gw::adtest
