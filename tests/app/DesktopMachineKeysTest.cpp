// The shipped key bindings work the machines: in the yard a key holds an arm thumb and drags
// it beyond the dead zone, so a desktop player can work the arm without a touch screen; in
// Level5 two keys choose the mixer's pump and pour. Built only with the desktop front end.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <regex>
#include <fstream>
#include <cstdio>
#include <string>

#include "platform/desktop/InputTranslator.h"
#include "platform/desktop/KeyBindings.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/render/Camera.h"
#include "platform/prefs/Preferences.h"
#include "shell/TextEntryField.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

/// A scene run with the shipped key bindings on a screen of the parameter's size.
class DesktopKeys : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void Load(const std::string& scene) {
        auto [w, h] = GetParam();
        data = fs::temp_directory_path() / ("gw-machine-keys-" + std::to_string(::getpid()) + "-" + std::to_string(w));
        WorldConfig config;
        config.contentDir = fs::path(GW_SOURCE_DIR) / "content";
        config.dataDir = data;
        config.screenWidth = w;
        config.screenHeight = h;
        world = std::make_unique<World>(config);
        std::string why;
        ASSERT_TRUE(world->scenes().LoadSceneNow(scene, &why)) << why;
        Resources resources(config.contentDir / "resources");
        auto bindings = resources.Load<KeyBindings>(KeyBindings::kAsset, &why);
        ASSERT_TRUE(bindings) << why;
        input = InputTranslator::Create(*world, ScreenMapping{w, h, w, h}, *bindings, &why);
        ASSERT_TRUE(input) << why;
        Frames(2);
    }
    void TearDown() override {
        input.reset();
        world.reset();
        fs::remove_all(data);
    }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        input->Handle(e);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->Step(0.02f);
            input->AfterFrame();
        }
    }
    /// A key pressed for two frames, then released for two.
    void Press(SDL_Keycode key) {
        Key(key, true);
        Frames(2);
        Key(key, false);
        Frames(2);
    }
    float EulerX(const char* name) { return world->Find(name)->transform().localEulerAngles().x; }

    fs::path data;
    std::unique_ptr<World> world;
    std::unique_ptr<InputTranslator> input;
};

class MachineKeys : public DesktopKeys {
protected:
    void SetUp() override { Load("MachineYard"); }
};

class PumpKeys : public DesktopKeys {
protected:
    void SetUp() override { Load("Level5"); }
    bool Pouring(const char* stream) { return world->Find(stream)->GetComponent<ParticleEffect>()->isEmitting(); }
};

TEST_P(MachineKeys, IRaisesTheExcavatorsBoomAndTMovesItsBucket) {
    Key(SDLK_i, true);
    Frames(52);  // a frame to press, one to drag, then 50 steps of work
    Key(SDLK_i, false);
    Frames(2);
    EXPECT_NEAR(EulerX("Boom"), 325 - 10, 0.25f) << "the boom rose for 1 s";
    Key(SDLK_t, true);
    Frames(52);
    Key(SDLK_t, false);
    Frames(2);
    EXPECT_NEAR(EulerX("Bucket"), 40 - 10, 0.25f) << "up on the second bar opens the bucket";
    EXPECT_NEAR(EulerX("Boom"), 315, 0.25f) << "the boom held still";
}

TEST_P(MachineKeys, NSwitchesToTheNextMachineWhoseArmTheSameKeysWork) {
    Press(SDLK_n);
    Key(SDLK_i, true);
    Frames(52);
    Key(SDLK_i, false);
    Frames(2);
    EXPECT_NEAR(EulerX("LiftArms"), 10, 0.25f) << "the wheel loader's arms rose";
    EXPECT_NEAR(EulerX("Boom"), 325, 1e-3) << "the excavator is no longer worked";
}

class TowerCraneKeys : public DesktopKeys {
protected:
    void SetUp() override { Load("Level2"); }
};

TEST_P(TowerCraneKeys, JLSlewIKMoveTheTrolleyAndTGTheHook) {
    Press(SDLK_RETURN);  // the level start menu's play button
    Frames(60);
    Press(SDLK_RETURN);  // the first briefing's OK: the crane is worked
    Frames(30);
    ASSERT_TRUE(world->Find("SlewTrolleyThumb")) << "the slew / trolley pad shows";
    auto hold = [&](SDL_Keycode key) {
        Key(key, true);
        Frames(52);
        Key(key, false);
        Frames(5);
    };
    Transform& slewing = world->Find("Slewing")->transform();
    Transform& trolley = world->Find("Trolley")->transform();
    Transform& hook = world->Find("HookBlock")->transform();
    const float yaw = slewing.eulerAngles().y;
    hold(SDLK_l);
    EXPECT_GT(std::abs(std::remainder(slewing.eulerAngles().y - yaw, 360.0f)), 2.0f) << "L slewed the jib";
    const Vector3 along = trolley.localPosition();
    hold(SDLK_i);
    EXPECT_GT((trolley.localPosition() - along).magnitude(), 0.3f) << "I ran the trolley";
    const float height = hook.position().y;
    hold(SDLK_g);
    EXPECT_GT(std::abs(hook.position().y - height), 0.3f) << "G worked the hook";
}

TEST_P(PumpKeys, VPoursFromTheChosenPumpAndCChoosesTheOther) {
    Press(SDLK_RETURN);  // the level start menu's play button
    Frames(60);
    Press(SDLK_RETURN);  // the first briefing's OK: the mixer is driven
    Frames(30);
    ASSERT_TRUE(world->Find("PumpControls")) << "the pump panel shows while the mixer is driven";
    Press(SDLK_v);
    EXPECT_TRUE(Pouring("CementBoomStream"));
    Press(SDLK_c);
    Press(SDLK_v);
    EXPECT_TRUE(Pouring("CementTrayStream")) << "C chose the chute";
    Press(SDLK_v);
    EXPECT_FALSE(Pouring("CementTrayStream"));
    EXPECT_TRUE(Pouring("CementBoomStream")) << "V toggles only the chosen stream";
}

/// The names matching `pattern` (one capture group) that the content's templates and
/// scenes give their objects.
std::set<std::string> ContentObjectNames(const std::string& pattern) {
    const fs::path content = fs::path(GW_SOURCE_DIR) / "content";
    const std::regex name("\"name\": \"(" + pattern + ")\"");
    std::set<std::string> names;
    for (const char* folder : {"templates", "scenes"})
        for (const auto& entry : fs::directory_iterator(content / folder)) {
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator m(text.begin(), text.end(), name), end; m != end; ++m) names.insert((*m)[1]);
        }
    return names;
}

/// The control objects the shipped bindings press, all keys together or those of `key` alone.
std::set<std::string> BoundControls(const std::string& key = "") {
    Resources resources(fs::path(GW_SOURCE_DIR) / "content" / "resources");
    std::string why;
    auto bindings = resources.Load<KeyBindings>(KeyBindings::kAsset, &why);
    EXPECT_TRUE(bindings) << why;
    std::set<std::string> bound;
    if (!bindings) return bound;
    for (const KeyHold& hold : bindings->holds) {
        if (!key.empty() && std::find(hold.keys.begin(), hold.keys.end(), key) == hold.keys.end()) continue;
        for (const KeyTarget& target : hold.targets) bound.insert(target.object);
    }
    return bound;
}

// Every arm thumb of every machine a level or the yard builds has keys: a pad a desktop
// player cannot work (the tower crane's, once) is a level they cannot finish.
TEST(KeyBindingsCoverage, EveryMachinePadThumbHasAKey) {
    const std::set<std::string> bound = BoundControls();
    const std::set<std::string> thumbs = ContentObjectNames("[A-Za-z]+Thumb");
    ASSERT_GE(thumbs.size(), 10u);
    for (const std::string& thumb : thumbs) EXPECT_TRUE(bound.count(thumb)) << thumb << " has no key";
}

// Every task briefing's OK says "(ENTER)": Enter must close the briefings of a level with
// many tasks too (Level3's fourth to eleventh once stayed open).
TEST(KeyBindingsCoverage, EnterClosesEveryTaskBriefing) {
    const std::set<std::string> enter = BoundControls("Return");
    const std::set<std::string> buttons = ContentObjectNames("CloseBriefing[0-9]+");
    ASSERT_GE(buttons.size(), 11u);
    for (const std::string& button : buttons) EXPECT_TRUE(enter.count(button)) << button << " is not on Enter";
}

class TutorialKeys : public DesktopKeys {
protected:
    void SetUp() override { Load("FreeMode"); }  // a fresh data folder: the tutorial opens
    bool Active(const char* name) {
        SceneObject* o = world->Find(name);
        return o && o->activeInHierarchy();
    }
    /// A finger on the name field, where its camera shows it.
    void TapField() {
        const TextEntryField* field = world->Find("CompanyNameField")->GetComponent<TextEntryField>();
        ASSERT_TRUE(field && field->ControlsCam);
        const Vector3 at = field->ControlsCam->WorldToScreenPoint(field->transform().position());
        world->input().TouchBegan(0, {at.x, at.y});
        Frames(1);
        world->input().TouchEnded(0, {at.x, at.y});
        Frames(1);
    }
    void Type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        input->Handle(e);
        Frames(1);
    }
    const TextEntryField& Field() { return *world->Find("CompanyNameField")->GetComponent<TextEntryField>(); }
};

// The tutorial at the keyboard: Enter is NEXT; in the focused name field it confirms a name
// (stored, the field let go, the slide kept so the name can be read), and a blank one is
// not taken: the field keeps the focus. The next Enter is NEXT again.
TEST_P(TutorialKeys, EnterIsNextAndConfirmsATypedName) {
    ASSERT_TRUE(Active("TutorialSlide1"));
    Press(SDLK_RETURN);
    ASSERT_TRUE(Active("TutorialSlide2")) << "Enter did not press NEXT";

    TapField();
    ASSERT_TRUE(Field().focused);
    Type("   ");
    Press(SDLK_RETURN);
    EXPECT_TRUE(Field().focused) << "a blank name was confirmed";
    EXPECT_TRUE(Active("TutorialSlide2"));

    Type("Kestrel");
    Press(SDLK_KP_ENTER);
    EXPECT_FALSE(Field().focused) << "Enter did not confirm the name";
    EXPECT_FALSE(world->input().textInputWanted());
    EXPECT_NE(world->prefs().GetString("CompanyName", "").find("Kestrel"), std::string::npos) << "the name was not stored";
    EXPECT_TRUE(Active("TutorialSlide2")) << "confirming the name also left its slide";

    Press(SDLK_RETURN);
    EXPECT_TRUE(Active("TutorialSlide3"));
}

// The drag reaches beyond the dead zone and stays on the bar's collider from 4:3 to 1440p.
const auto kScreens = ::testing::Values(std::pair{960, 540}, std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 768},
                                        std::pair{2560, 1440});
INSTANTIATE_TEST_SUITE_P(Screens, MachineKeys, kScreens);
INSTANTIATE_TEST_SUITE_P(Screens, PumpKeys, kScreens);
INSTANTIATE_TEST_SUITE_P(Screens, TowerCraneKeys, kScreens);
INSTANTIATE_TEST_SUITE_P(Screens, TutorialKeys, ::testing::Values(std::pair{1280, 720}, std::pair{1024, 768}));

} // namespace
} // namespace gw
