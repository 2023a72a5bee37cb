// The notice host and its panels: the canvas match per screen, the panels' fit and their
// per-channel configuration, reuse, the gateway's buttons, toasts, the consent panel and the
// exit panel, the placeholder ad views, and an interface button shielding a 3D pedal.
#include <cmath>
#include "platform/io/BuildPaths.h"

#include "AdTestSupport.h"
#include "ads/KRVAgeAppropriate.h"
#include "ads/KRVGlobal.h"
#include "ads/KRVBtn.h"
#include "ads/KRVPrivacyPolicy.h"
#include "ads/KRVTestAds.h"
#include "ads/KRVToast.h"
#include "ads/KRVTools.h"
#include "ads/TiaoKuan.h"
#include "ads/exit.h"
#include "core/ControlHitTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace gw {
namespace adtest {
namespace {

// Plays the notice host and its panels on a simulated screen and judges them by the scene objects,
// the saved preferences and the log. A case writes its content files, calls StartAt to build a
// world with one ad manager, then opens panels through the host or taps named objects and steps
// frames. The preferences file lies in a data folder that outlives each world, which is how one
// case can play a first start and a later one. The last two cases run the shipped content instead,
// without this fixture.
class Notices : public AdWorld {
protected:
    // The base set-up comes first because the paths below are built on dir. Keeping dataDir fixed
    // here lets every world a case builds find the same prefs.json.
    void SetUp() override {
        AdWorld::SetUp();
        config.dataDir = dir / "data";
        fs::create_directories(dir / "resources/Desktop");
        fs::copy_file(fs::path(GW_SOURCE_DIR) / "content/resources/Desktop/Fonts.json", dir / "resources/Desktop/Fonts.json");
    }
    /// The game on a desktop screen: no Java side, the given channel; unless `firstStart`, the
    /// player agreed to the terms in an earlier run.
    void StartAt(int width, int height, Channel channel = Channel::NONE, bool firstStart = false) {
        // Agreement is written to disk before the world exists, just as an earlier run would have
        // left it. Loading first keeps the other values already in the file.
        if (!firstStart) {
            Preferences earlier(config.dataDir / "prefs.json");
            earlier.Load();
            earlier.SetInt("tongyi", 1);
            ASSERT_TRUE(earlier.Save());
        }
        config.screenWidth = width;
        config.screenHeight = height;
        // The new world is built before the assignment destroys an old one, so the loops below
        // reset world themselves and never have two alive at once.
        world = std::make_unique<World>(config);
        // Created inactive so that the channel is in place when SetActive wakes the manager; the
        // frame after that lets it start.
        SceneObject& o = world->CreateObject("AdManager", nullptr, false);
        manager = &o.AddComponent<KRVVantuAdManager>();
        manager->channel = channel;
        o.SetActive(true);
        Frames(1);
    }
    // Dereferences without a check, so it can be used only while the notice host is up, after
    // StartAt.
    KRVTools& host() { return *world->Find("KRVTools")->GetComponent<KRVTools>(); }
    /// A finger down and up on an object, as an input script taps it.
    void Tap(const char* name) {
        // Returns void because ASSERT_TRUE needs that. A name that is not found ends the tap here,
        // and the calling test carries on with its own checks.
        SceneObject* o = world->Find(name);
        ASSERT_TRUE(o) << name << " is not up";
        // The point is taken once, before the press, so the finger lifts where it came down even
        // if the object moves or hides in between.
        Vector2 at = *world->system<UiSystem>().ScreenPointOf(*o);
        world->input().TouchBegan(0, at);
        // Press and release each get a frame of their own, so the interface sees them as two
        // separate steps.
        Frames(1);
        world->input().TouchEnded(0, at);
        Frames(1);
    }
    /// The default panel configuration with a background of the given native height.
    void PanelOfHeight(float height) {
        // The native width stays 1200 and only the height varies. The files have to be written
        // before the panel is shown, and the margins of 40 and 30 are the ones the mask is checked
        // against.
        Write("resources/UI/Sprites/Test.json", nlohmann::json{{"width", 1200}, {"height", height}}.dump());
        Write("resources/Ad/Panels/Default/PrivacyPolicy.json",
              nlohmann::json{{"content", "Text"}, {"panel", "UI/Sprites/Test"}, {"top", 40}, {"left", 30}}.dump());
    }
};

// The formula is 1 - 1920 / longer side: 2400 gives 1 - 0.8 = 0.2, and 1280 gives 1 - 1.5 = -0.5.
// The result is not clamped to zero, so screens smaller than the reference go negative.
TEST(NoticeHost, MatchIsOneLessTheReferenceWidthOverTheLongerSide) {
    struct Case {
        int width, height;
        float match;
    } cases[] = {{1920, 1080, 0}, {2400, 1080, 0.2f}, {1280, 720, -0.5f}, {1080, 2400, 0.2f} /* portrait: the longer side */};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(KRVTools::MatchFor(c.width, c.height), c.match) << c.width << "x" << c.height;
}

TEST_F(Notices, OneHostPerProcessWithItsCanvasMatchSet) {
    StartAt(2400, 1080);
    Canvas* canvas = world->Find("KRVTools")->GetComponent<Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 0.2f);
    // Puts a second host beside the running one; the frame that follows gives it time to remove
    // itself.
    world->scenes().InstanceTemplate("KRVTools");
    Frames(1);
    EXPECT_EQ(world->FindComponents<KRVTools>().size(), 1u) << "a second host removes itself";
    world->SetScreenSize(1280, 720);
    Frames(1);
    // The pointer was taken before the second host appeared, so this also shows that the first
    // host is the one that stayed and still follows the screen size.
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, -0.5f) << "a resized window gets its own match";
}

TEST_F(Notices, APanelShorterThanTheLimitGrowsToItAndATallerOneKeepsScaleOne) {
    // In landscape the limit is 0.85 * 1080 = 918, so a height of 800 grows by 918 / 800 = 1.1475
    // and a height of 1000 stays as it is. In portrait the width decides: 0.8 * 1920 = 1536, and
    // 1536 / 1200 = 1.28.
    struct Case {
        int width, height;  ///< the screen
        float panelHeight, scale;
    } cases[] = {
        {1920, 1080, 800, 918.0f / 800},  // 0.85 of the 1080 canvas height
        {1920, 1080, 1000, 1},            // taller than the limit: left alone
        {1080, 1920, 800, 1536.0f / 1200}, // portrait: 0.8 of the 1920 canvas width over the width 1200
    };
    for (const Case& c : cases) {
        // The sprite size and the configuration must be on disk before the panel is made from
        // them.
        PanelOfHeight(c.panelHeight);
        StartAt(c.width, c.height);
        host().ShowPrivacyPolicy();
        auto* panel = world->FindComponent<KRVPrivacyPolicy>();
        ASSERT_TRUE(panel);
        // The scale belongs on the background alone. Were the panel scaled too, the two factors
        // would multiply.
        Transform& background = panel->panel->transform();
        EXPECT_FLOAT_EQ(background.localScale().x, c.scale) << c.panelHeight;
        EXPECT_FLOAT_EQ(background.localScale().y, c.scale) << c.panelHeight;
        EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1) << "the panel itself stays at scale 1";
        // The size stays at the sprite's native height because the fit is done by scale; changing
        // both would enlarge the background twice.
        EXPECT_FLOAT_EQ(panel->panel->sceneObject().GetComponent<UiRect>()->size().y, c.panelHeight) << "native size";
        // The mask sits inside the background by the configuration's margins.
        UiRect& mask = *panel->maskView;
        // The top margin of 40 appears as -40 because offsetMax is measured from the upper edge,
        // where inward is negative; the left margin keeps its sign.
        EXPECT_FLOAT_EQ(mask.offsetMax.y, -40);
        EXPECT_FLOAT_EQ(mask.offsetMin.x, 30);
        world.reset();
    }
}

TEST_F(Notices, EachChannelWithAConfigurationGetsItsOwnAndOthersTheScenesOne) {
    struct Case {
        Channel channel;
        const char* sprite;
        Color text;
    } cases[] = {
        {Channel::VIVO, "UI/Sprites/PanelSky", Color::black()},
        {Channel::OPPO, "UI/Sprites/PanelDark", Color::white()},
        {Channel::HUAWEI, "UI/Sprites/PanelWarm", Color::black()},
        {Channel::TOPON, "UI/Sprites/PanelLight", Color::black()},  // no configuration of its own
        {Channel::NONE, "UI/Sprites/PanelLight", Color::black()},
    };
    for (const Case& c : cases) {
        StartAt(1920, 1080, c.channel);
        host().ShowPrivacyPolicy();
        auto* panel = world->FindComponent<KRVPrivacyPolicy>();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->panel->sprite, c.sprite) << KRVType::ChannelName(c.channel);
        // The red part is enough to tell the two colours in the table apart: 0 for black, 1 for
        // white.
        EXPECT_EQ(panel->content->color.r, c.text.r) << KRVType::ChannelName(c.channel);
        // The wording is checked on each channel, so a configuration that changes the look still
        // has to carry the text.
        EXPECT_NE(panel->content->text.find("collects no personal data"), std::string::npos);
        world.reset();
    }
}

TEST_F(Notices, APanelWithTooFewConfigurationsFallsBackToItsOwn) {
    StartAt(1920, 1080, Channel::OPPO);
    // A bare panel that belongs to no scene object, as ConfigFor needs only the two fields set
    // here. The world runs on OPPO, so the answers below follow the channel passed in and not the
    // running one.
    KRVAgeAppropriate panel;
    panel.configs = {"Ad/Panels/HUAWEI/AgeAppropriate"};
    panel.config = "Ad/Panels/Default/AgeAppropriate";
    EXPECT_EQ(panel.ConfigFor(Channel::HUAWEI), "Ad/Panels/HUAWEI/AgeAppropriate");
    // The single entry in configs does not serve P_233, so the panel's own config answers instead
    // of an empty path.
    EXPECT_EQ(panel.ConfigFor(Channel::P_233), "Ad/Panels/Default/AgeAppropriate");
}

TEST_F(Notices, ThePrivacyPanelIsMadeOnceShownAgainAndClosedByItsButton) {
    StartAt(1280, 720);
    host().ShowPrivacyPolicy();
    SceneObject* first = host().privacyPolicyObj;
    ASSERT_TRUE(first);
    // The panel gets a frame to start before its close button is tapped.
    Frames(1);
    Tap("PrivacyClose");
    EXPECT_FALSE(first->activeSelf()) << "the close button hides it";
    host().ShowPrivacyPolicy();
    EXPECT_EQ(host().privacyPolicyObj, first) << "the second time reuses the panel";
    EXPECT_TRUE(first->activeInHierarchy());
    // The true argument makes the search count hidden panels as well, so a duplicate that was made
    // and left inactive would show up here.
    EXPECT_EQ(world->FindComponents<KRVPrivacyPolicy>(true).size(), 1u);
    Write("scenes/Level1.json", R"({"objects": [{"id": 1, "name": "Level"}]})");
    ASSERT_TRUE(world->scenes().LoadSceneNow("Level1"));
    EXPECT_EQ(world->Find("PrivacyPolicy"), first) << "kept across scene loads with its host";
}

TEST_F(Notices, AButtonForAnotherChannelIsShownOrHiddenByIsActiveAndNeverClicks) {
    for (bool isActive : {false, true}) {
        StartAt(1920, 1080, Channel::OPPO);
        SceneObject& canvas = world->CreateObject("Menu");
        canvas.AddComponent<Canvas>();
        // Made inactive: KRVBtn decides by its channel when it wakes, so the fields have to be set
        // before SetActive.
        SceneObject& b = world->CreateObject("VivoPrivacy", &canvas.transform(), false);
        b.AddComponent<UiRect>();
        b.AddComponent<UiImage>();
        auto& btn = b.AddComponent<KRVBtn>();
        btn.channel = Channel::VIVO;
        btn.btnType = KRVBtn::BtnType::PRIVACY;
        btn.isActive = isActive;
        b.SetActive(true);
        Frames(1);
        EXPECT_EQ(b.activeSelf(), isActive);
        EXPECT_EQ(b.GetComponent<UiButton>(), nullptr) << "no click handler for another channel";
        // Tapped only when shown, because Tap fails on an object it cannot find. In the hidden
        // case the check below simply confirms that no panel was made.
        if (isActive) Tap("VivoPrivacy");
        EXPECT_EQ(host().privacyPolicyObj, nullptr) << "isActive " << isActive;
        world.reset();
    }
    // On its own channel the button gets an interface button that opens the panel.
    StartAt(1920, 1080, Channel::VIVO);
    SceneObject& canvas = world->CreateObject("Menu");
    canvas.AddComponent<Canvas>();
    SceneObject& b = world->CreateObject("VivoPrivacy", &canvas.transform(), false);
    b.AddComponent<UiRect>();
    b.AddComponent<UiImage>();
    // The same button on its own channel, with isActive left at its default. Without this part, a
    // button that never works at all would pass the loop above.
    b.AddComponent<KRVBtn>().channel = Channel::VIVO;
    b.GetComponent<KRVBtn>()->btnType = KRVBtn::BtnType::PRIVACY;
    b.SetActive(true);
    Frames(1);
    Tap("VivoPrivacy");
    ASSERT_TRUE(host().privacyPolicyObj);
    EXPECT_TRUE(host().privacyPolicyObj->activeInHierarchy());
}

TEST_F(Notices, ToastsQueueStayReadableAndFadeOnUnscaledTime) {
    StartAt(1920, 1080);
    KRVGlobal::ShowToast("first");
    KRVGlobal::ShowToast("second");
    Frames(1);
    // The checks below rely on the list coming back in the order the toasts were requested.
    auto toasts = world->FindComponents<KRVToast>();
    ASSERT_EQ(toasts.size(), 2u);
    auto* text = toasts[0]->sceneObject().GetComponentInChildren<UiText>();
    EXPECT_EQ(text->text, "first");
    EXPECT_EQ(text->fontSize, 70) << "the ad manager's size";
    EXPECT_FLOAT_EQ(text->lineSpacing, 70);
    // With timeScale at zero, anything timed on scaled time would stand still, so the toasts can
    // only move on if they use unscaled time.
    world->time().timeScale = 0;  // an ad holds the game: toasts still come and go
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(toasts[0]->alpha(), 1);
    EXPECT_FLOAT_EQ(toasts[1]->alpha(), 0) << "the second waits its turn";
    // About 2.8 seconds have now passed since the first toast came up, and it must still be fully
    // opaque. One more second has to cover both its fade and its removal.
    Seconds(2.3f);
    EXPECT_FLOAT_EQ(toasts[0]->alpha(), 1) << "readable for the whole hold";
    Seconds(1);
    ASSERT_EQ(world->FindComponents<KRVToast>().size(), 1u) << "the first faded out and went";
    // The first toast has been destroyed by now, so toasts[0] must not be read from here on;
    // toasts[1] is still alive.
    EXPECT_TRUE(toasts[1]->showing());
    Seconds(4);
    EXPECT_TRUE(world->FindComponents<KRVToast>().empty());
    EXPECT_TRUE(Logged("first"));
}

TEST_F(Notices, TheConsentPanelShowsUntilAcceptedAndRecordsOnlyTheAccept) {
    StartAt(1920, 1080, Channel::NONE, true);
    SceneObject* consent = world->Find("Consent");
    ASSERT_TRUE(consent) << "a first start shows the consent panel";
    EXPECT_FALSE(world->prefs().HasKey("tongyi")) << "nothing is recorded by showing it";
    // Time alone must not dismiss the panel or count as an answer.
    Frames(30);
    EXPECT_TRUE(consent->activeInHierarchy());
    Tap("TongYi");
    EXPECT_FALSE(consent->activeSelf());
    EXPECT_EQ(world->prefs().GetInt("tongyi", 0), 1);
    // A clean state after the tap means the accept was saved right then, not left for a later save
    // or for quitting.
    EXPECT_FALSE(world->prefs().IsDirty()) << "the consent is on disk at once";
    world.reset();

    StartAt(1920, 1080, Channel::NONE, true);  // the same data folder, nothing written for the player
    EXPECT_EQ(world->Find("Consent"), nullptr) << "a later start remembers it";
}

TEST_F(Notices, DecliningQuitsWithoutRecordingAndTheLinksOpenThePolicyPages) {
    StartAt(1920, 1080, Channel::NONE, true);
    std::vector<std::string> opened;
    // Stands in for the system browser. Returning true reports the page as opened, and the
    // addresses are collected in tap order.
    world->urlOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    Tap("PrivacyLink");
    Tap("AgreementLink");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "file://" + fs::absolute(dir).lexically_normal().string() + "/privacy/privacy_qzvmrt.html")
        << "no server configured: the copy shipped with the game";
    // The file appears while the consent panel is already up and the very next tap uses it, so the
    // address is looked up per tap and not stored when the panel is made.
    Write("resources/Ad/PolicyServer.json", R"({"address": "https://policy.example.org"})");
    Tap("AgreementLink");
    EXPECT_EQ(opened.back(), "https://policy.example.org/privacy/user_agreement_qzvmrt.html");
    world->urlOpener = nullptr;
    Tap("PrivacyLink");
    EXPECT_TRUE(Logged("no system browser to open https://policy.example.org/privacy/privacy_qzvmrt.html"));
    // The page that the last tap opened in the game is put away before the decline button is
    // tapped.
    world->FindComponent<KRVPrivacyPolicy>()->ClosePanel();  // shown in the game instead
    Frames(1);
    Tap("BuTongYi");
    EXPECT_TRUE(world->quitRequested());
    // Declining must leave no key at all, so that the next start asks again.
    EXPECT_FALSE(world->prefs().HasKey("tongyi"));
}

TEST_F(Notices, WithoutABrowserTheConsentLinksShowThePagesInTheGame) {
    // The two pages get different texts, so a link that opens the wrong page is caught.
    Write("resources/Ad/Panels/Default/PrivacyPolicy.json", R"({"content": "The privacy policy"})");
    Write("resources/Ad/Panels/Default/UserAgreement.json", R"({"content": "The user agreement"})");
    StartAt(1920, 1080, Channel::NONE, true);
    world->urlOpener = nullptr;
    // The privacy link comes round again after the agreement, so a reused panel must not keep the
    // text of the page shown last.
    struct Case {
        const char* link;
        const char* text;
    } cases[] = {{"PrivacyLink", "The privacy policy"}, {"AgreementLink", "The user agreement"},
                 {"PrivacyLink", "The privacy policy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        Tap(c.link);
        KRVPrivacyPolicy* shown = nullptr;
        // Both pages are KRVPrivacyPolicy panels, so the one active in the hierarchy is picked;
        // shown stays null if there is none.
        for (KRVPrivacyPolicy* p : world->FindComponents<KRVPrivacyPolicy>())
            if (p->sceneObject().activeInHierarchy()) shown = p;
        ASSERT_TRUE(shown) << "a panel shows the page";
        EXPECT_EQ(shown->content->text, c.text);
        shown->ClosePanel();
        Frames(1);
    }
    EXPECT_TRUE(world->Find("Consent")->activeInHierarchy()) << "the consent still waits for an answer";
}

TEST_F(Notices, EscapeOpensTheExitPanelWhoseYesSavesAndQuits) {
    StartAt(1920, 1080);
    // Set in memory only. The check at the end loads the file through a separate Preferences
    // object, so it passes only if the exit panel really saved.
    world->prefs().SetInt("Money", 1234);
    world->input().PressKey(Key::Escape);
    Frames(1);
    SceneObject* panel = world->Find("ExitPanel");
    ASSERT_TRUE(panel) << "without a channel dialog the game's own exit panel opens";
    Tap("ExitNo");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(world->quitRequested());
    // The first round used Escape and this one uses Back; ExitYes can be tapped only if this key
    // brought the hidden panel up again.
    world->input().PressKey(Key::Back);
    Frames(1);
    Tap("ExitYes");
    EXPECT_TRUE(world->quitRequested());
    Preferences onDisk(config.dataDir / "prefs.json");
    onDisk.Load();
    EXPECT_EQ(onDisk.GetInt("Money", 0), 1234) << "what the player changed was saved before quitting";
}

TEST_F(Notices, WithAChannelDialogTheBackKeyLeavesTheExitPanelAlone) {
    // Start is used here instead of StartAt because this case needs the Java side, which records
    // the onQuitGame call.
    Start(Channel::OPPO);
    Frames(1);
    world->input().PressKey(Key::Escape);
    Frames(1);
    EXPECT_EQ(CallCount("onQuitGame"), 1u);
    EXPECT_EQ(world->Find("ExitPanel"), nullptr);
}

/// Counts the touches a 3D control reads through the control hit test, as pedals do.
class PedalProbe : public Component {
    GW_COMPONENT(PedalProbe)
public:
    Camera* ControlsCam = nullptr;
    int presses = 0;
    void OnUpdate() override {
        // Only the Began phase counts, so a finger held over several frames is one press. The hit
        // has to be the collider on this same object, so the probe needs one beside it.
        for (const Touch& t : world().input().touches())
            if (t.phase == TouchPhase::Began && ControlHitTest::Hit(ControlsCam, t) == sceneObject().GetComponent<Collider>())
                ++presses;
    }
};
GW_REGISTER(PedalProbe) {}

TEST_F(Notices, AnInterfaceButtonOverAPedalTakesTheTouchAlone) {
    StartAt(1920, 1080);
    SceneObject& cam = world->CreateObject("ControlsCam");
    auto& camera = cam.AddComponent<Camera>();
    camera.orthographic = true;
    SceneObject& pedal = world->CreateObject("GasPedal");
    pedal.transform().setPosition({0, 0, 3});
    // Centred in front of the camera and 4 units wide and high, so the middle of the screen falls
    // well inside it.
    pedal.AddComponent<BoxCollider>().size = {4, 4, 0.2f};
    auto& probe = pedal.AddComponent<PedalProbe>();
    probe.ControlsCam = &camera;
    SceneObject& canvas = world->CreateObject("Menu");
    canvas.AddComponent<Canvas>();
    SceneObject& button = world->CreateObject("Over", &canvas.transform());
    button.AddComponent<UiRect>();
    button.AddComponent<UiImage>();
    int clicks = 0;
    button.AddComponent<UiButton>().AddClickHandler([&] { ++clicks; });
    Frames(1);
    Vector2 centre{960, 540};  // both the pedal and the button are in the middle of the screen
    world->input().TouchBegan(0, centre);
    Frames(1);
    world->input().TouchEnded(0, centre);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe.presses, 0) << "the pedal under the button felt nothing";
    // The same touch again with only the button gone. A press now proves that the zero above came
    // from the shielding and not from a pedal out of reach.
    button.SetActive(false);
    world->input().TouchBegan(0, centre);
    Frames(1);
    world->input().TouchEnded(0, centre);
    Frames(1);
    EXPECT_EQ(probe.presses, 1) << "without the button the pedal is pressed";
}

TEST_F(Notices, PlaceholderAdViewsShowAPictureFromTheFirstFourAndReportTheirClose) {
    StartAt(1920, 1080);
    SceneObject* made = world->scenes().InstanceTemplate("KRVTestAds");
    ASSERT_TRUE(made);
    auto& ads = *made->GetComponent<KRVTestAds>();
    ads.ads.push_back("UI/Sprites/NeverShown");
    // Were the added picture drawn evenly along with four others, forty draws would miss it with a
    // chance of 0.8^40, about once in 7500 runs.
    for (int i = 0; i < 40; ++i) {
        ads.ShowNativeBanner();
        EXPECT_NE(ads.nativeBanner->GetComponent<UiImage>()->sprite, "UI/Sprites/NeverShown");
    }
    UiRect& banner = *ads.nativeBanner->GetComponent<UiRect>();
    EXPECT_EQ(banner.size().x, KRVTestAds::kBannerWidth);
    EXPECT_EQ(banner.anchorMin.y, 0) << "at the bottom centre";
    ads.CloseNativeBanner();
    EXPECT_FALSE(ads.nativeBanner->activeSelf());

    bool closed = false;
    // The handler is stored under the unit's number, and the view is opened with that same number,
    // so closing it has to find exactly this entry.
    manager->nativeInterstitialCloseDict[77] = [&] { closed = true; };
    ads.ShowNativeInterstitial(77);
    EXPECT_TRUE(ads.nativeInterstitial->activeSelf());
    Tap("CloseNativeInterstitial");
    EXPECT_FALSE(ads.nativeInterstitial->activeSelf());
    EXPECT_TRUE(closed) << "the ad manager heard the close of unit 77";
}

} // namespace
} // namespace adtest
} // namespace gw

namespace gw {
namespace {

namespace fs = std::filesystem;

/// The shipped main menu, headless, from a fresh data folder: the player agrees to the terms,
/// then opens and closes the privacy panel twice from the menu's button.
TEST(ShippedNotices, FirstStartConsentThenThePrivacyPanelTwice) {
    // The process id keeps runs going on at the same time apart. The folder is emptied first
    // because a leftover prefs.json would make this something other than a first start.
    fs::path data = fs::temp_directory_path() / ("gw-notices-" + std::to_string(::getpid()));
    fs::remove_all(data);
    WorldConfig cfg;
    cfg.contentDir = fs::path(GW_SOURCE_DIR) / "content";
    cfg.dataDir = data;
    World world(cfg);
    ASSERT_TRUE(world.scenes().LoadBuildList());
    ASSERT_TRUE(world.scenes().LoadSceneNow("MainMenu"));
    // Does the same as the fixture's Tap for a world on the stack. The asserts leave only the
    // lambda, so the test itself goes on after a failed tap.
    auto tap = [&](const char* name) {
        SceneObject* o = world.Find(name);
        ASSERT_TRUE(o) << name << " is not up";
        std::optional<Vector2> at = world.screenPointOf(*o);
        ASSERT_TRUE(at) << name;
        world.input().TouchBegan(0, *at);
        world.Step(adtest::kFrame);
        world.input().TouchEnded(0, *at);
        world.Step(adtest::kFrame);
    };
    world.RunFrames(10, adtest::kFrame);
    ASSERT_TRUE(world.Find("Consent")) << "a first start asks for consent";
    tap("PrivacyButton");  // under the consent panel: shielded
    EXPECT_EQ(world.Find("PrivacyPolicy"), nullptr);
    // A missing key reads as 0, so both an absent and an unagreed value pass; only 1 means
    // agreement.
    EXPECT_NE(world.prefs().GetInt("tongyi", 0), 1) << "not agreed yet";
    tap("TongYi");
    EXPECT_EQ(world.prefs().GetInt("tongyi", 0), 1) << "agreed by the button";
    EXPECT_EQ(world.Find("Consent"), nullptr);

    SceneObject* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        tap("PrivacyButton");
        SceneObject* panel = world.Find("PrivacyPolicy");
        ASSERT_TRUE(panel) << "round " << round;
        if (round == 0) first = panel;
        EXPECT_EQ(panel, first) << "the second time reuses the panel";
        tap("PrivacyClose");
        // Find passes over hidden objects, so null means closed and not destroyed; the count after
        // the loop still includes the panel.
        EXPECT_EQ(world.Find("PrivacyPolicy"), nullptr) << "closed, round " << round;
    }
    EXPECT_EQ(world.FindComponents<KRVPrivacyPolicy>(true).size(), 1u);
    Preferences onDisk(data / "prefs.json");
    onDisk.Load();
    EXPECT_EQ(onDisk.GetInt("tongyi", 0), 1) << "the consent is on disk";
    fs::remove_all(data);
}

/// A run opened straight in a level (scripted play, a level's address) has the game's one ad
/// manager from the level's own scene: its ad requests reach the gateway with no error, the
/// level plays without the consent panel over it, and the panel asks at the main menu.
TEST(ShippedNotices, ARunOpenedInALevelHasItsAdManagerAndIsAskedForConsentAtTheMainMenu) {
    fs::path data = fs::temp_directory_path() / ("gw-notices-level-" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::vector<std::string> problems;
    // The sink keeps every line that is not "info" and holds problems by reference, so it has to
    // be taken out before that vector goes.
    Log::SetQuiet(true);
    Log::SetSink([&](std::string_view level, std::string_view line) {
        if (level != "info") problems.emplace_back(line);
    });
    {
        // The inner block ends the world while the sink and its vector still exist, so lines
        // logged during its destruction have somewhere to go.
        WorldConfig cfg;
        cfg.contentDir = fs::path(GW_SOURCE_DIR) / "content";
        cfg.dataDir = data;
        World world(cfg);
        ASSERT_TRUE(world.scenes().LoadBuildList());
        ASSERT_TRUE(world.scenes().LoadSceneNow("Level1"));
        world.RunFrames(10, adtest::kFrame);
        ASSERT_NE(KRVAdManager::KRVVantuAdManager::Instance(), nullptr);
        EXPECT_EQ(world.Find("Consent"), nullptr) << "the level is played, not covered";
        KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("full").CallAds("ads");  // as the pause button asks
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        // Remembered before the load, so that a manager replaced by the menu's copy would be
        // noticed.
        KRVAdManager::KRVVantuAdManager* manager = KRVAdManager::KRVVantuAdManager::Instance();
        world.scenes().LoadScene("MainMenu");
        world.RunFrames(10, adtest::kFrame);
        EXPECT_EQ(KRVAdManager::KRVVantuAdManager::Instance(), manager) << "the main menu's own copy removed itself";
        EXPECT_TRUE(world.Find("Consent")) << "asked where a player's run begins";
    }
    Log::SetSink({});
    Log::SetQuiet(false);
    fs::remove_all(data);
}

} // namespace
} // namespace gw
