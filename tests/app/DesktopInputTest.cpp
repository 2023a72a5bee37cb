// The desktop's input translation: SDL events in, the fingers, pointer, keys and tilt the
// game reads each frame out. Built only with the desktop front end.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop/InputTranslator.h"
#include "platform/scene/Resources.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

/// What the game saw of one finger in one frame.
struct Seen {
    TouchPhase phase;
    Vector2 position;
};

/// A 1000 x 500 pixel screen in a 500 x 250 unit window (a high-DPI display).
constexpr ScreenMapping kScreen{500, 250, 1000, 500};

// Runs the translator against a real World but without cameras: tests say where a control is by
// its name in onScreen. Events go in through the helpers, and Frame then shows what the game would
// read.
class DesktopInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The map is searched at each call, so a test can place controls after SetUp has run. An
        // object that exists but has no entry counts as not being on screen.
        world.screenPointOf = [this](SceneObject& o) -> std::optional<Vector2> {
            auto it = onScreen.find(o.name());
            if (it == onScreen.end()) return std::nullopt;
            return it->second;
        };
        std::string why;
        input = InputTranslator::Create(world, kScreen, Bindings(), &why);
        ASSERT_TRUE(input) << why;
    }

    static KeyBindings Bindings() {
        KeyBindings b;
        // Two keys for one hold: either presses the pedal, and the finger stays down until both
        // are up.
        b.holds.push_back({{"Up", "W"}, {{"GasPedal", {}}}});
        // The targets are tried in order and the first one on screen is pressed. The thumb is then
        // dragged by (-160, 0), while the wheel is circled at 360 degrees a second, 50 pixels from
        // its centre; the negative sign means counter-clockwise. Left is also a tilt key below, so
        // one key can do both.
        b.holds.push_back({{"Left"}, {{"SteerLeftButton", {}}, {"JoystickThumb", {-160, 0}}, {"Wheel", {}, -360, 50}}});
        b.tiltLeft = {"Q", "Left"};
        b.tiltRight = {"E"};
        b.back = {"Escape"};
        b.tilt = 0.5f;
        return b;
    }

    // Takes window units with y pointing down, as SDL reports the mouse. On kScreen the game sees
    // x * 2 and 500 - y * 2.
    void Mouse(Uint8 button, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        input->Handle(e);
    }
    void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        input->Handle(e);
    }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        input->Handle(e);
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, with y pointing down. The
    // touch device is the same for each call, so only the finger id tells two fingers apart.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input->Handle(e);
    }

    /// Runs one frame as the desktop loop does and returns the touches the game read in it.
    std::map<int, Seen> Frame() {
        std::map<int, Seen> seen;
        // The game's view is copied before the world steps, as the step and AfterFrame move the
        // touches on to their next phase. Keyed by finger id, the map's size is the number of
        // fingers.
        for (const Touch& t : world.input().touches()) seen[t.fingerId] = {t.phase, t.position};
        pressedPointer = world.input().pointerPressedThisFrame();
        back = world.input().backPressedThisFrame();
        world.Step(1.0f / 60.0f);
        // Comes after the step, when the game has read this frame's touches: a lift held back
        // because its press was new can now be passed on for the next frame.
        input->AfterFrame();
        return seen;
    }

    World world;
    // Declared after world so that it is destroyed first, as it was created on that world.
    std::unique_ptr<InputTranslator> input;
    std::map<std::string, Vector2> onScreen;
    bool pressedPointer = false;
    bool back = false;
};

TEST_F(DesktopInput, TheLeftButtonIsFingerZeroAndThePrimaryPointerInScreenPixels) {
    Mouse(SDL_BUTTON_LEFT, true, 100, 50);  // window units, from the top-left
    auto f1 = Frame();
    ASSERT_EQ(f1.size(), 1u);
    EXPECT_EQ(f1[0].phase, TouchPhase::Began);
    EXPECT_EQ(f1[0].position, Vector2(200, 400)) << "doubled for high DPI, y flipped to bottom-up";
    EXPECT_TRUE(pressedPointer);

    auto f2 = Frame();  // held still
    EXPECT_EQ(f2[0].phase, TouchPhase::Stationary);
    EXPECT_FALSE(pressedPointer);

    Motion(110, 50);
    auto f3 = Frame();
    EXPECT_EQ(f3[0].phase, TouchPhase::Moved);
    EXPECT_EQ(f3[0].position, Vector2(220, 400));

    Mouse(SDL_BUTTON_LEFT, false, 110, 50);
    // Every call to Frame runs a new frame, so the order of these lines matters: the lift is seen
    // in one frame, and in the next the finger is gone.
    EXPECT_EQ(Frame()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(world.input().pointerHeld());
}

TEST_F(DesktopInput, AClickWithinOneFrameIsAPressThenALift) {
    // Without holding the lift back, the game would only ever see "ended" and no button
    // would react to a quick click.
    Mouse(SDL_BUTTON_LEFT, true, 10, 10);
    Mouse(SDL_BUTTON_LEFT, false, 10, 10);
    EXPECT_EQ(Frame()[0].phase, TouchPhase::Began);
    EXPECT_EQ(Frame()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(DesktopInput, TheRightButtonIsASecondFingerThatStaysWhileTheLeftOneDrags) {
    // (100, 100) in window units becomes (200, 300) on the screen: 100 * 2 across, and 500 - 100 *
    // 2 up from the bottom.
    Mouse(SDL_BUTTON_RIGHT, true, 100, 100);
    Frame();
    Mouse(SDL_BUTTON_LEFT, true, 100, 100);
    Motion(200, 100);  // a pinch: only finger 0 follows the mouse
    auto f = Frame();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[1].position, Vector2(200, 300)) << "finger 1 stays where the right button went down";
    EXPECT_EQ(f[0].position, Vector2(400, 300));
    Mouse(SDL_BUTTON_LEFT, false, 200, 100);
    Frame();
    Motion(150, 100);  // with the left button up, finger 1 follows again
    EXPECT_EQ(Frame()[1].position, Vector2(300, 300));
}

TEST_F(DesktopInput, TouchScreenFingersKeepTheirOwnIdsAndTheScreensPositions) {
    // On the 1000 x 500 screen (0.25, 0.25) lands at x 250 and y 500 - 125 = 375, and (0.75, 0.5)
    // at (750, 250).
    Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 1002, 0.75f, 0.5f);
    auto f1 = Frame();
    ASSERT_EQ(f1.size(), 2u);
    std::vector<int> ids;
    // The map is ordered by id, so ids[0] is the lower one. The checks below expect it to belong
    // to the finger that went down first.
    for (auto& [id, s] : f1) ids.push_back(id);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(f1[ids[0]].position, Vector2(250, 375));
    EXPECT_EQ(f1[ids[1]].position, Vector2(750, 250));
    Finger(SDL_FINGERUP, 1001, 0.25f, 0.25f);
    auto f2 = Frame();
    EXPECT_EQ(f2[ids[0]].phase, TouchPhase::Ended);
    EXPECT_EQ(f2[ids[1]].phase, TouchPhase::Stationary);
}

TEST_F(DesktopInput, KeyHintsGoWhileTouchPlaysAndComeBackAtAKey) {
    EXPECT_TRUE(world.input().keyHintsShown()) << "a desktop starts with its keys shown";
    Mouse(SDL_BUTTON_LEFT, true, 100, 100);
    Mouse(SDL_BUTTON_LEFT, false, 100, 100);
    Frame();
    EXPECT_TRUE(world.input().keyHintsShown()) << "the mouse is no touch screen";
    Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f);
    Frame();
    EXPECT_FALSE(world.input().keyHintsShown()) << "a finger on the touch screen";
    // P is in none of this fixture's bindings: any key press outside text entry brings the hints
    // back, not just one that works a control. The flag changes as the event is handled, so no
    // frame is needed before the check.
    Key(SDLK_p, true);
    Key(SDLK_p, false);
    EXPECT_TRUE(world.input().keyHintsShown()) << "a key pressed";
    Finger(SDL_FINGERUP, 1001, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(world.input().keyHintsShown()) << "a finger lifted changes nothing";
    // The hints are showing again by now, so they are hidden by hand; otherwise the check below
    // could not tell whether the typed key had left them alone.
    world.input().SetKeyHintsShown(false);
    world.input().SetTextInputWanted(true);
    Key(SDLK_a, true);
    EXPECT_FALSE(world.input().keyHintsShown()) << "typing a name (on a phone's keyboard too) is no key play";
}

TEST_F(DesktopInput, AFingerTheSystemTakesIsCanceledAndNeverLifted) {
    // The browser or the system may take a touch for a gesture of its own (the web front end
    // passes touchcancel on): the game sees it canceled, never ended, so nothing under it
    // reacts as to a tap; the id is free again.
    using Change = InputTranslator::FingerChange;
    // The pair 3, 1 identifies the touch, and the cancel and the late lift must repeat it to mean
    // the same one.
    input->ScreenFinger(3, 1, Change::Down, {100, 100});
    auto f1 = Frame();
    ASSERT_EQ(f1.size(), 1u);
    const int id = f1.begin()->first;
    EXPECT_EQ(f1.begin()->second.phase, TouchPhase::Began);
    input->ScreenFinger(3, 1, Change::Cancel, {100, 100});
    auto f2 = Frame();
    ASSERT_EQ(f2.size(), 1u);
    EXPECT_EQ(f2[id].phase, TouchPhase::Canceled);
    EXPECT_TRUE(Frame().empty());
    input->ScreenFinger(3, 1, Change::Up, {100, 100});  // a late lift of the taken touch: nothing
    EXPECT_TRUE(Frame().empty());
    input->ScreenFinger(3, 2, Change::Down, {50, 50});
    EXPECT_EQ(Frame().count(id), 1u) << "the canceled finger's id is taken by the next touch";
}

TEST_F(DesktopInput, ABoundKeyHoldsTheControlAsAFingerUntilReleased) {
    // A control needs both this screen point and an object of that name in the world before a key
    // can press it.
    onScreen["GasPedal"] = {900, 80};
    world.CreateObject("GasPedal");
    Key(SDLK_UP, true);
    auto f1 = Frame();
    ASSERT_EQ(f1.size(), 1u);
    auto [finger, seen] = *f1.begin();
    EXPECT_EQ(seen.phase, TouchPhase::Began);
    EXPECT_EQ(seen.position, Vector2(900, 80));
    // W goes down before Up is released, so the binding is held without a gap and its finger is
    // neither lifted nor put down again.
    Key(SDLK_w, true);  // a second key of the same binding
    Key(SDLK_UP, false);
    EXPECT_EQ(Frame()[finger].phase, TouchPhase::Stationary) << "W still holds it";
    Key(SDLK_w, false);
    EXPECT_EQ(Frame()[finger].phase, TouchPhase::Ended);
}

TEST_F(DesktopInput, AKeyLetGoAndAnotherPressedInOneFrameAreTwoFingers) {
    // Gas off and brake on at once: the brake's finger must not be the gas's, lifted and put
    // down again in the same frame, or the game sees one finger and the brake is lost.
    KeyBindings b = Bindings();
    b.holds.push_back({{"Down"}, {{"BrakePedal", {}}}});
    std::string why;
    // The bindings are handed over at creation, so adding the brake takes a new translator, which
    // replaces the one from SetUp.
    input = InputTranslator::Create(world, kScreen, b, &why);
    ASSERT_TRUE(input) << why;
    onScreen["GasPedal"] = {900, 80};
    onScreen["BrakePedal"] = {700, 80};
    world.CreateObject("GasPedal");
    world.CreateObject("BrakePedal");
    Key(SDLK_UP, true);
    auto f1 = Frame();
    ASSERT_EQ(f1.size(), 1u);
    int gas = f1.begin()->first;
    // Takes the gas finger past its first frame, so that the release below is not a lift held back
    // behind a new press.
    Frame();
    // Both events arrive before the next Frame, so the game must see the gas end and the brake
    // begin in the same frame, under different ids.
    Key(SDLK_UP, false);
    Key(SDLK_DOWN, true);
    auto f2 = Frame();
    ASSERT_EQ(f2.size(), 2u);
    EXPECT_EQ(f2[gas].phase, TouchPhase::Ended);
    EXPECT_EQ(f2[gas].position, Vector2(900, 80));
    auto brake = std::find_if(f2.begin(), f2.end(), [gas](const auto& e) { return e.first != gas; });
    ASSERT_NE(brake, f2.end());
    EXPECT_EQ(brake->second.phase, TouchPhase::Began);
    EXPECT_EQ(brake->second.position, Vector2(700, 80));
    EXPECT_EQ(Frame()[brake->first].phase, TouchPhase::Stationary) << "the brake stays held";
    // The gas's id is free again for a finger after that frame.
    Key(SDLK_UP, true);
    EXPECT_EQ(Frame()[gas].phase, TouchPhase::Began);
}

TEST_F(DesktopInput, AKeyPressesTheFirstTargetOnScreenAndDragsAThumb) {
    onScreen["JoystickThumb"] = {500, 100};
    world.CreateObject("JoystickThumb");
    // SteerLeftButton comes first in the binding's list, but it has no entry in onScreen, so the
    // key passes over it to JoystickThumb.
    world.CreateObject("SteerLeftButton");  // exists but no camera shows it
    Key(SDLK_LEFT, true);
    auto f1 = Frame();
    ASSERT_EQ(f1.size(), 1u);
    int finger = f1.begin()->first;
    EXPECT_EQ(f1[finger].position, Vector2(500, 100));
    // The drag starts one frame after the press, so the game first sees a finger begin on the
    // thumb itself. It then moves to 500 - 160 = 340.
    auto f2 = Frame();
    EXPECT_EQ(f2[finger].phase, TouchPhase::Moved);
    EXPECT_EQ(f2[finger].position, Vector2(340, 100));
    Key(SDLK_LEFT, false);
    EXPECT_EQ(Frame()[finger].phase, TouchPhase::Ended);
}

TEST_F(DesktopInput, AKeyCirclesAWheelAndTiltsAsWell) {
    onScreen["Wheel"] = {300, 200};
    world.CreateObject("Wheel");
    Key(SDLK_LEFT, true);
    // Read before any Frame: the tilt is set while the key event is handled.
    EXPECT_FLOAT_EQ(world.input().acceleration().x, -0.5f) << "Left also tilts, for the tilt control";
    auto f1 = Frame();
    ASSERT_EQ(f1.size(), 1u);
    int finger = f1.begin()->first;
    // The wheel's centre is (300, 200) and the radius is 50, so the finger starts at y 200 + 50 =
    // 250.
    EXPECT_EQ(f1[finger].position, Vector2(300, 250)) << "down on top of the wheel";
    // A quarter of a second at 360 degrees a second: a quarter turn counter-clockwise.
    for (int i = 0; i < 14; ++i) Frame();
    // The finger went down in the first frame and has moved in the 15 since: 15 / 60 s * 360 = 90
    // degrees, from the top (300, 250) to the left side (250, 200).
    auto f = Frame();
    EXPECT_EQ(f[finger].phase, TouchPhase::Moved);
    EXPECT_NEAR(f[finger].position.x, 250, 0.5f);
    EXPECT_NEAR(f[finger].position.y, 200, 0.5f);
    Key(SDLK_LEFT, false);
    EXPECT_EQ(Frame()[finger].phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(world.input().acceleration().x, 0.0f);
}

TEST_F(DesktopInput, ScriptsPressKeysByTheirBindingNames) {
    onScreen["GasPedal"] = {900, 80};
    world.CreateObject("GasPedal");
    std::string why;
    ASSERT_TRUE(input->HoldKey("W", true, &why)) << why;
    auto f1 = Frame();
    ASSERT_EQ(f1.size(), 1u);
    EXPECT_EQ(f1.begin()->second.position, Vector2(900, 80));
    ASSERT_TRUE(input->HoldKey("W", false, &why));
    EXPECT_EQ(Frame().begin()->second.phase, TouchPhase::Ended);
    // HoldKey reports a name it doesn't know by returning false and quoting the name in why.
    EXPECT_FALSE(input->HoldKey("Warp", true, &why));
    EXPECT_NE(why.find("\"Warp\""), std::string::npos) << why;
}

TEST_F(DesktopInput, AKeyWithNoControlOnScreenDoesNothing) {
    // No GasPedal exists in this world, so the press creates no finger and the release has none to
    // lift.
    Key(SDLK_UP, true);
    EXPECT_TRUE(Frame().empty());
    Key(SDLK_UP, false);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(DesktopInput, TiltKeysSetTheSidewaysAccelerationAndEscapeIsTheBackKey) {
    Key(SDLK_e, true);
    EXPECT_FLOAT_EQ(world.input().acceleration().x, 0.5f);
    // The two sides add up, 0.5 - 0.5 = 0, rather than the last key winning. Releasing E then
    // leaves Q's -0.5, as Q is still down.
    Key(SDLK_q, true);
    EXPECT_FLOAT_EQ(world.input().acceleration().x, 0.0f) << "both tilt keys cancel out";
    Key(SDLK_e, false);
    EXPECT_FLOAT_EQ(world.input().acceleration().x, -0.5f);
    Key(SDLK_q, false);
    EXPECT_FLOAT_EQ(world.input().acceleration().x, 0.0f);

    Key(SDLK_ESCAPE, true);
    Frame();
    EXPECT_TRUE(back);
    // Escape has not been released, yet back is already false: the press counts for a single
    // frame, however long the key is held.
    Frame();
    EXPECT_FALSE(back);
}

TEST_F(DesktopInput, LosingFocusCancelsEveryFinger) {
    onScreen["GasPedal"] = {900, 80};
    world.CreateObject("GasPedal");
    // One finger from the mouse and one from a key, so the cancel is checked for both sources.
    Mouse(SDL_BUTTON_LEFT, true, 10, 10);
    Key(SDLK_UP, true);
    Frame();
    input->CancelAll();
    auto f = Frame();
    ASSERT_EQ(f.size(), 2u);
    for (auto& [id, s] : f) EXPECT_EQ(s.phase, TouchPhase::Canceled) << "finger " << id;
    Key(SDLK_UP, false);  // the key's lift after the cancel changes nothing
    Mouse(SDL_BUTTON_LEFT, false, 10, 10);
    EXPECT_TRUE(Frame().empty());
}

TEST(DesktopKeyBindings, TheShippedBindingsLoadAndNameOnlyKnownKeys) {
    Resources resources(std::filesystem::path(GW_SOURCE_DIR) / "content" / "resources");
    std::string why;
    auto bindings = resources.Load<KeyBindings>(KeyBindings::kAsset, &why);
    ASSERT_TRUE(bindings) << why;
    EXPECT_FALSE(bindings->holds.empty());
    World world;
    // The world is empty, so creation doesn't need the bound controls to exist; they are looked up
    // when a key is pressed. What this checks is that every key name is known.
    EXPECT_TRUE(InputTranslator::Create(world, kScreen, *bindings, &why)) << why;
}

TEST(DesktopKeyBindings, AnUnknownKeyNameIsAnErrorNamingIt) {
    KeyBindings b;
    // Up is a valid name and Warp is not: a single unknown key refuses the whole set of bindings.
    b.holds.push_back({{"Up", "Warp"}, {{"GasPedal", {}}}});
    World world;
    std::string why;
    EXPECT_FALSE(InputTranslator::Create(world, kScreen, b, &why));
    EXPECT_NE(why.find("\"Warp\""), std::string::npos) << why;
    // Names with the Pad: prefix are checked at creation as well, and the message must quote the
    // full name, prefix included.
    b.holds[0].keys = {"Pad:nosuchbutton"};
    EXPECT_FALSE(InputTranslator::Create(world, kScreen, b, &why));
    EXPECT_NE(why.find("Pad:nosuchbutton"), std::string::npos) << why;
}

} // namespace

} // namespace gw
