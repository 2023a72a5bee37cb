// The main menu's play button: a press through the controls camera loads the saved level
// once the button's press animation has played.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/PrefKeys.h"
#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "shell/MainMenu6.h"

namespace gw {

namespace {

namespace fs = std::filesystem;

// Presses the main menu's play button through simulated touches and watches which scene becomes
// active. A touch that begins on the button shows the loading sign and schedules the load by name,
// and the scene changes only after further frames have run. The fixture builds a small menu with
// two empty levels to test the saved level, the reach of the press and the touch phases. The last
// test loads the menu from the content folder and goes through its consent panel first.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kControlsLayer = 5;

// Names a folder after the process and the running test, so neither files nor saved preferences
// pass from one test to another. It needs a test in progress, since it reads the current test's
// name.
fs::path UniqueDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::temp_directory_path() / ("gw-mainmenu-" + std::to_string(::getpid()) + "-" + info->name());
}

WorldConfig ContentWithTwoLevels(const fs::path& dir) {
    fs::create_directories(dir / "content" / "scenes");
    for (const char* name : {"Level31", "Level5"})
        std::ofstream(dir / "content" / "scenes" / (std::string(name) + ".json")) << R"({"objects": []})";
    WorldConfig cfg;
    cfg.contentDir = dir / "content";
    cfg.dataDir = dir / "data";
    cfg.screenWidth = 1000;
    cfg.screenHeight = 500;
    return cfg;
}

/// A menu scene built in code: an orthographic controls camera at the origin looking along
/// +Z, the play button 3 units in front of it on the controls layer, a hidden loading sign.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.scenes().SetBuildList({{5, "Level5"}, {31, "Level31"}});
        SceneObject& cam = world.CreateObject("ControlsCamera");
        camera = &cam.AddComponent<Camera>();
        camera->orthographic = true;
        // The mask holds one bit per layer: layer 5 is bit value 32, so this camera covers the
        // button's layer alone.
        camera->cullingMask = 1u << kControlsLayer;
        // Switched on once complete: the press preset is applied when the animation is created.
        button = &world.CreateObject("PlayButton", nullptr, false);
        button->setLayer(kControlsLayer);
        button->transform().setPosition({0, 0, 3});
        button->AddComponent<BoxCollider>().size = {2, 1, 0.2f};
        Animation& press = button->AddComponent<Animation>();
        press.preset = "press";
        loading = &world.CreateObject("Loading", nullptr, false);
        // Kept off until the camera, collider, animation and sign are assigned, so the menu does
        // not become active with empty references.
        SceneObject& root = world.CreateObject("MainMenu", nullptr, false);
        menu = &root.AddComponent<MainMenu6>();
        menu->ControlsCam = camera;
        menu->PlayButtColl = button->GetComponent<BoxCollider>();
        menu->PlayButtAnimation = &press;
        menu->LevelLoadingIndicator = loading;
        button->SetActive(true);
        root.SetActive(true);
        // One frame passes before a test sends its first touch.
        world.Step(kFrame);
    }
    void TearDown() override { fs::remove_all(dir); }

    Vector2 ButtonOnScreen() { return *world.screenPointOf(*button); }
    // Beginning and end get a frame each, so the menu can see the began phase before the finger
    // lifts.
    void Tap(Vector2 at) {
        world.input().TouchBegan(0, at);
        world.Step(kFrame);
        world.input().TouchEnded(0, at);
        world.Step(kFrame);
    }
    // Runs whole frames until the time is reached. For 0.3 s that is about 18 frames, enough to
    // pass the press animation's 0.25 s.
    void RunSeconds(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.Step(kFrame);
    }
    const std::string& scene() { return world.scenes().activeSceneName(); }

    // Must stay declared before world: members are initialized in this order, and world's
    // initializer writes the level files into this folder.
    fs::path dir = UniqueDir();
    World world{ContentWithTwoLevels(dir)};
    Camera* camera = nullptr;
    SceneObject* button = nullptr;
    SceneObject* loading = nullptr;
    MainMenu6* menu = nullptr;
};

TEST_F(MainMenuTest, PlayWithNoSavedLevelLoadsBuildIndex31AfterThePressAnimation) {
    ASSERT_FALSE(world.prefs().HasKey(PrefKeys::SavedLevel));
    Tap(ButtonOnScreen());
    EXPECT_TRUE(loading->activeSelf()) << "the loading sign shows at once";
    EXPECT_TRUE(scene().empty()) << "the load waits for the press animation (0.25 s)";
    RunSeconds(0.3f);
    EXPECT_EQ(scene(), "Level31");
}

TEST_F(MainMenuTest, PlayLoadsTheSavedBuildIndex) {
    // Set before the tap, so the saved index 5 is there when the menu picks the level, in place of
    // the default 31.
    world.prefs().SetInt(PrefKeys::SavedLevel, 5);
    Tap(ButtonOnScreen());
    RunSeconds(0.3f);
    EXPECT_EQ(scene(), "Level5");
}

TEST_F(MainMenuTest, OnlyAPressThatBeginsOnTheButtonWithinTenUnitsActs) {
    // A finger that touches down beside the button and slides onto it presses nothing.
    Vector2 beside = ButtonOnScreen() + Vector2{300, 0};
    world.input().TouchBegan(0, beside);
    world.Step(kFrame);
    world.input().TouchMoved(0, ButtonOnScreen());
    world.Step(kFrame);
    world.input().TouchEnded(0, ButtonOnScreen());
    // The first of these frames handles the lift. Half a second is twice the animation's length,
    // so a load scheduled by mistake would have shown up.
    RunSeconds(0.5f);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(scene().empty());

    // The same button 12 units away is out of the hit test's reach.
    button->transform().setPosition({0, 0, 12});
    // An orthographic camera shows the button at the same pixel whatever its depth, so only the
    // distance differs from a tap that works: 12 units against 3, with a reach of 10.
    Tap(ButtonOnScreen());
    RunSeconds(0.5f);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(scene().empty());
}

TEST_F(MainMenuTest, HoldingTheButtonDoesNotPressItAgain) {
    world.input().TouchBegan(0, ButtonOnScreen());
    world.Step(kFrame);
    ASSERT_TRUE(menu->IsCallPending("LoadSavedLevel")) << "the press schedules the load";
    // With the first call removed, a pending call after the next frame could only come from a
    // second press.
    menu->CancelCalls("LoadSavedLevel");
    world.Step(kFrame);  // the finger stays down: stationary
    EXPECT_FALSE(menu->IsCallPending("LoadSavedLevel")) << "only the began phase acts";
}

TEST(MainMenuContent, TheShippedMenusPlayButtonOpensTheFreeModeOnceTheTermsAreAccepted) {
    fs::path dir = UniqueDir();
    WorldConfig cfg;
    cfg.contentDir = fs::path(GW_SOURCE_DIR) / "content";
    // A folder of its own starts without preferences, so the terms count as not yet accepted and
    // no level is saved.
    cfg.dataDir = dir;
    World world(cfg);
    std::string why;
    ASSERT_TRUE(world.scenes().LoadBuildList(&why)) << why;
    ASSERT_TRUE(world.scenes().LoadSceneNow("MainMenu", &why)) << why;
    world.Step(kFrame);
    SceneObject* play = world.Find("PlayButton");
    ASSERT_TRUE(play);
    auto at = world.screenPointOf(*play);
    ASSERT_TRUE(at) << "the controls camera shows the play button";
    auto tap = [&](Vector2 p) {
        world.input().TouchBegan(0, p);
        world.Step(kFrame);
        world.input().TouchEnded(0, p);
        world.Step(kFrame);
    };
    // A first start shows the consent panel over the menu: it takes the tap.
    tap(*at);
    // A second of frames gives a wrongly accepted press time to change the scene.
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    EXPECT_EQ(world.scenes().activeSceneName(), "MainMenu") << "the play button under the consent panel is not pressed";
    SceneObject* agree = world.Find("TongYi");
    ASSERT_TRUE(agree) << "the consent panel is up";
    tap(*world.screenPointOf(*agree));
    EXPECT_EQ(world.prefs().GetInt("tongyi", 0), 1);
    // The same point as the first tap. Only the accepted terms differ, which shows that the panel
    // was what held the press back.
    tap(*at);
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    EXPECT_EQ(world.scenes().activeSceneName(), "FreeMode") << "build index 31 is the free mode";
    EXPECT_EQ(world.scenes().activeBuildIndex(), PrefValues::DefaultSavedLevel);
    fs::remove_all(dir);
}

} // namespace

} // namespace gw
