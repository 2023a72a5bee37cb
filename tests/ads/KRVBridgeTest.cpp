// The Java side's answers: whole reward stories through the scripted activity, the
// callback codes, failures in the device's language, and payloads that are not what they
// should be.
#include <deque>

#include "ads/KRVGlobal.h"
#include "core/MoneyLedger.h"

#include "AdTestSupport.h"

namespace gw::adtest {
namespace {

// Gives each test two ad units on one channel, a video and a native banner, so a test can check
// that an answer for one leaves the other alone. Tests call Start themselves, since some need
// several fresh worlds or none with a Java side.
class Bridge : public AdWorld {
protected:
    void SetUp() override {
        // The base set-up comes first because it chooses and empties the content folder that Unit
        // writes into.
        AdWorld::SetUp();
        Unit(Channel::OPPO, "video", {{"adType", 4}, {"showKey", "video"}, {"adId", "video-unit"}});
        Unit(Channel::OPPO, "nb", {{"adType", 2}, {"showKey", "nb"}, {"adId", "nb-unit"}, {"style", "1"}});
    }
    /// Records what reaches one of the bridge's handler lists.
    std::vector<std::string>& Watch(HandlerList& list) {
        // The handler keeps a reference to this list, so the list must not move when another Watch
        // call adds one. A deque keeps references to its elements valid when it grows at the end;
        // a vector would not.
        auto& seen = watched_.emplace_back();
        list.Add([&seen](const std::string& arg) { seen.push_back(arg); });
        return seen;
    }
    void RequestVideo(AdAction reward) {
        KRVGlobal::StartAds(Channel::NONE).CallAds("video", std::move(reward));
        // One frame is enough for a reply scripted with OnCall to arrive, as replies are delivered
        // at the end of the frame.
        Frames(1);
    }

private:
    std::deque<std::vector<std::string>> watched_;
};

TEST_F(Bridge, AWatchedVideoPaysItsRewardOnce) {
    Start(Channel::OPPO);
    // The Java side plays the video to its end as soon as it is asked to show it.
    java->OnCall("showRewardVideo", [](const JavaCall& call) {
        // The shown slot's number is sent back as the reply's param, which ties the completion to
        // the video that was requested.
        std::string param = std::to_string(std::get<int32_t>(call.args[0]));
        return std::vector<ScriptedActivity::Reply>{{"onAdComplete", ScriptedActivity::Payload("40", param)}};
    });
    RequestVideo([&] { MoneyLedger::Credit(world->prefs(), 5000); });
    EXPECT_EQ(java->calls().back(), (JavaCall{"showRewardVideo", {ParamOf("video")}}));
    EXPECT_EQ(world->prefs().GetInt("Money", 0), 5000) << "paid when the completion arrived, at the end of that frame";
    EXPECT_FALSE(bridge().isRequestReward);
    EXPECT_TRUE(bridge().isComplete);
    // The same completion again: were the reward still held, the balance would become 10000.
    Reply("onAdComplete", "40", std::to_string(ParamOf("video")));
    EXPECT_EQ(world->prefs().GetInt("Money", 0), 5000) << "a second completion finds no reward waiting";
}

TEST_F(Bridge, CompletionSwallowsTheNextNativeBannerClose) {
    Start(Channel::OPPO);
    auto& rewards = Watch(bridge().RewardCompleteCallBack);
    auto& bannerCloses = Watch(bridge().NativeBannerCloseCallBack);
    // Sent without any request for a video: the completion handlers run and isComplete is set all
    // the same, which is the state the rest of this test needs.
    java->Send("onAdComplete", R"({"type": "40", "param": "3001", "msg": ""})");
    Frames(1);
    EXPECT_EQ(rewards, std::vector<std::string>{"3001"});
    EXPECT_TRUE(bridge().isComplete);
    // Only a close is taken for the video's: a banner that failed to load is the banner's.
    Reply("onAdFailed", "60", "1110");
    EXPECT_EQ(bannerCloses, std::vector<std::string>{"1110"}) << "a failure runs the close handlers";
    EXPECT_TRUE(bridge().isComplete) << "and leaves the video's close still to come";
    // Emptied so that the next check sees only what the close does, not the failure recorded
    // above.
    bannerCloses.clear();
    Reply("onAdClose", "60", "1111");
    EXPECT_TRUE(bannerCloses.empty()) << "the close right after a video belongs to the video";
    EXPECT_FALSE(bridge().isComplete);
    // The first close used up isComplete, so this identical one goes through to the banner's
    // handlers.
    Reply("onAdClose", "60", "1111");
    EXPECT_EQ(bannerCloses, std::vector<std::string>{"1111"}) << "later closes are the player's";
}

TEST_F(Bridge, CallbackCodesReachTheirHandlers) {
    Start(Channel::OPPO);
    auto& ready = Watch(bridge().IsRewardAdAvaliable);
    auto& interstitial = Watch(bridge().InterstitialCloseCallBack);
    auto& native = Watch(bridge().NativeInterstitialCloseCallBack);
    auto& patch = Watch(bridge().NativePatchCloseCallBack);
    auto& banner = Watch(bridge().NativeBannerCloseCallBack);
    auto& rewards = Watch(bridge().RewardCompleteCallBack);
    // The rows share one world, so their order matters. None completes a "40" video, since that
    // would set isComplete and the "60" close would then be swallowed instead of reaching the
    // banner list.
    struct Row {
        const char *method, *type, *param;
        std::vector<std::string>* reaches;  // nullptr: ignored
    } rows[] = {
        {"onAdReady", "40", "1", &ready},
        {"onAdReady", "30", "2", nullptr},
        {"onAdClose", "30", "3", &interstitial},
        {"onAdClose", "61", "4", &native},
        {"onAdClose", "80", "5", &patch},
        {"onAdClose", "60", "6", &banner},
        {"onAdClose", "40", "7", nullptr},  // a video's close means nothing
        {"onAdFailed", "30", "8", &interstitial},
        {"onAdFailed", "61", "9", &native},
        {"onAdFailed", "80", "10", &patch},
        {"onAdFailed", "60", "11", &banner},
        {"onAdComplete", "30", "12", nullptr},
        {"onAdShow", "40", "13", nullptr},
        {"onAdClick", "30", "14", nullptr},
    };
    // Every list is checked after every row, so an answer that reaches a second, wrong list fails
    // too. No row names the rewards list, which must therefore stay empty throughout.
    std::vector<std::string>* all[] = {&ready, &interstitial, &native, &patch, &banner, &rewards};
    for (const Row& r : rows) {
        std::vector<size_t> before;
        for (auto* list : all) before.push_back(list->size());
        Reply(r.method, r.type, r.param);
        for (size_t i = 0; i < std::size(all); ++i) {
            bool grew = all[i]->size() > before[i];
            // A row with nullptr matches no list's address, so for it no list may grow.
            EXPECT_EQ(grew, all[i] == r.reaches) << r.method << " " << r.type << ", handler list " << i;
            if (grew) {
                EXPECT_EQ(all[i]->back(), r.param);
            }
        }
    }
}

TEST_F(Bridge, AFailedVideoToastsInTheDeviceLanguageAndPaysNothing) {
    struct Row {
        const char* locale;
        std::string_view toast;
    } rows[] = {
        {"en_US.UTF-8", KRVBridge::kFailedEnglish},
        {"C", KRVBridge::kFailedEnglish},
        {"zh_CN.UTF-8", KRVBridge::kFailedChinese},
        {"fr_FR", KRVBridge::kFailedChinese},  // anything not English gets the Chinese text
    };
    for (const Row& r : rows) {
        // Each locale needs a new world: the row before leaves its request open, and the check
        // that an unrequested failure does nothing would otherwise fail.
        Start(Channel::OPPO);
        world->system<AndroidHost>().SetSystemLanguage(r.locale);
        auto& fails = Watch(bridge().RewardFailCallBack);
        Reply("onAdFailed", "40", "99");
        EXPECT_TRUE(fails.empty()) << "no video was requested: nothing happens";
        bool paid = false;
        RequestVideo([&] { paid = true; });
        // Rows share toast texts, so older lines are dropped to make sure the toast found below
        // comes from this failure.
        lines.clear();
        Reply("onAdFailed", "40", std::to_string(ParamOf("video")));
        EXPECT_TRUE(Logged(std::string(r.toast))) << r.locale << ": the toast reached the notice host";
        EXPECT_EQ(fails.size(), 1u);
        EXPECT_FALSE(paid);
        EXPECT_TRUE(bridge().isRequestReward) << "the request stays open";
    }
}

TEST_F(Bridge, ReadinessIsReportedPerSlot) {
    Start(Channel::OPPO);
    EXPECT_FALSE(KRVGlobal::IsRewardAdAvaliable("video"));
    Reply("onAdReady", "40", std::to_string(ParamOf("video")));
    EXPECT_TRUE(KRVGlobal::IsRewardAdAvaliable("video"));
    EXPECT_FALSE(KRVGlobal::IsRewardAdAvaliable("nb")) << "another slot's readiness is its own";
    // A key with no slot at all simply reads as not ready.
    EXPECT_FALSE(KRVGlobal::IsRewardAdAvaliable("missing"));
}

TEST_F(Bridge, PayloadsThatAreNotCallbacksAreIgnored) {
    Start(Channel::OPPO);
    auto& rewards = Watch(bridge().RewardCompleteCallBack);
    // A callback must be an object whose type and param are both strings: the number 40 is refused
    // where the string "40" is accepted.
    const char* payloads[] = {
        "not json",
        "[\"40\", \"1\"]",
        R"({"param": "1"})",
        R"({"type": "40"})",
        R"({"type": 40, "param": "1"})",
        R"({"type": "40", "param": 1})",
        "",
    };
    for (const char* p : payloads) {
        // Cleared per payload, so the count of one proves that this payload was logged, and logged
        // once.
        lines.clear();
        java->Send("onAdComplete", p);
        Frames(1);
        EXPECT_EQ(LinesStartingWith("ad bridge: onAdComplete ignored"), 1u) << p;
    }
    EXPECT_TRUE(rewards.empty());
    EXPECT_FALSE(bridge().isComplete);
    java->Send("onAdComplete", R"({"type": "40", "param": "7"})");  // msg is optional
    Frames(1);
    EXPECT_EQ(rewards, std::vector<std::string>{"7"});
    // The bridge lets this through because param is a string; it is the manager that then fails to
    // read it as a number. The "7" sent before leaves no such line, so the count is one.
    Reply("onAdComplete", "40", "seven");  // not an ad-unit id: the manager ignores it
    EXPECT_EQ(LinesStartingWith("ad manager: callback for ad unit \"seven\" ignored"), 1u);
}

TEST_F(Bridge, CallbackIdsAreParsedAsStandardIntegers) {
    // White space around the digits and one leading sign are part of an integer's text;
    // anything else around them, or no digits at all, is not an ad-unit id.
    struct Row {
        const char* before;
        const char* after;
        bool accepted;
    };
    // Each row wraps the video slot's real number. The "0" row shows that a leading zero does not
    // mean octal: for slot 12, "012" must still be 12 and not 10.
    const Row rows[] = {
        {"", "", true},       {" ", "", true},     {"", " ", true},   {"\t ", "\r\n", true},
        {"+", "", true},      {" +", " ", true},   {"0", "", true},   {"++", "", false},
        {"+-", "", false},    {"+ ", "", false},   {"x", "", false},  {"", "x", false},
        {"", " 1x", false},
    };
    for (const Row& r : rows) {
        // A new world per row, so readiness set by an accepted row cannot make a later, refused
        // one look accepted.
        Start(Channel::OPPO);
        lines.clear();
        Reply("onAdReady", "40", r.before + std::to_string(ParamOf("video")) + r.after);
        std::string text = std::string("\"") + r.before + "<id>" + r.after + "\"";
        EXPECT_EQ(KRVGlobal::IsRewardAdAvaliable("video"), r.accepted) << text;
        EXPECT_EQ(LinesStartingWith("ad manager: callback for ad unit"), r.accepted ? 0u : 1u) << text;
    }
    Start(Channel::OPPO);
    lines.clear();
    // The sign is read and the number accepted, so nothing is logged, but the negated value
    // matches no slot and the video stays not ready.
    Reply("onAdReady", "40", "-" + std::to_string(ParamOf("video")));
    EXPECT_EQ(LinesStartingWith("ad manager: callback for ad unit"), 0u) << "a negative id is an id";
    EXPECT_FALSE(KRVGlobal::IsRewardAdAvaliable("video")) << "of no slot";
    // Texts with no digits, and one number too large for a 32-bit integer, are refused as ids.
    for (const char* id : {"", " ", "+", "-", "99999999999"}) {
        Start(Channel::OPPO);
        lines.clear();
        Reply("onAdReady", "40", id);
        EXPECT_EQ(LinesStartingWith("ad manager: callback for ad unit"), 1u) << '"' << id << '"';
    }
}

TEST_F(Bridge, OutgoingCallsUseTheirJavaNamesAndArguments) {
    Start(Channel::OPPO);
    KRVBridge& b = bridge();
    // Drops whatever start-up sent, because the comparison at the end covers the whole list of
    // calls.
    java->ClearCalls();
    b.InitBanner("id", "open", 5, -1);
    b.InitNativePatch("id", "open", 6, 2);
    b.InitFullVideo("id", "", 7, -1);
    b.ShowNativePatch(8);
    b.CloseNativeInterstitialAd(9);
    b.ShowSpecAd(10);
    b.ShowFullVideo(11);
    b.OnQuitGame();
    b.MoreGame();
    // Names, argument order and call order must all match, with nothing extra. MoreGame is the one
    // whose Java name differs entirely: it goes out as jump with the argument 3.
    std::vector<JavaCall> want = {
        {"initBanner", {"id", "open", 5, -1}}, {"initNativePatch", {"id", "open", 6, 2}},
        {"initFullVideo", {"id", "", 7, -1}},  {"showNativePatch", {8}},
        {"closeNativeInterstitialAd", {9}},    {"showSpecAd", {10}},
        {"showFullVideo", {11}},               {"onQuitGame", {}},
        {"jump", {3}},
    };
    EXPECT_EQ(java->calls(), want);
}

TEST_F(Bridge, OffAndroidEveryCallIsSkipped) {
    // Built by hand because Start would install the scripted activity. The fixture's manager and
    // java pointers stay null here, so the test goes through m instead of bridge().
    world = std::make_unique<World>(config);  // no activity installed: the desktop's
    // Created inactive so that the channel is set before the manager comes alive.
    SceneObject& o = world->CreateObject("AdManager", nullptr, false);
    auto& m = o.AddComponent<KRVVantuAdManager>();
    m.channel = Channel::OPPO;
    o.SetActive(true);
    ASSERT_NE(m.krvBridge, nullptr);
    bool paid = false;
    KRVGlobal::StartAds(Channel::NONE).CallAds("video", [&] { paid = true; });
    Frames(3);
    EXPECT_FALSE(paid) << "no Java side, so no completion";
    // The bridge notes the request even though the call itself goes nowhere, so it stays open.
    EXPECT_TRUE(m.krvBridge->isRequestReward);
}

} // namespace
} // namespace gw::adtest
