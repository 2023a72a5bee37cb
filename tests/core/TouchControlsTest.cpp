// The touch-control conventions every on-screen control shares: the short ray of the hit
// test, the finger-slot rules, and the input flags the chase camera reads.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "core/MenuKit.h"
#include "core/VariableHolder6.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace gw {

/// A panel whose close button hides it on a press, or a button that counts its presses:
/// menus as MenuKit runs them.
class PressedMenu : public Component {
    GW_COMPONENT(PressedMenu)
public:
    Camera* cam = nullptr;
    Collider* button = nullptr;
    SceneObject* closes = nullptr;  ///< hidden by the press; nullptr: the press only counts
    int presses = 0;
    void OnUpdate() override {
        MenuKit::ForEachPress(world(), cam, [this](Collider& hit) {
            if (&hit != button) return false;
            ++presses;
            MenuKit::Show(closes, false);
            return true;
        });
    }
};

GW_REGISTER(PressedMenu) {}

namespace {

constexpr float kFrame = 0.02f;

/// An orthographic controls camera at the origin looking along +Z, and boxes in front of it.
class HitTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& o = world.CreateObject("ControlsCamera", nullptr, false);
        cam = &o.AddComponent<Camera>();
        cam->orthographic = true;
        cam->nearClipPlane = 0.01f;
        o.SetActive(true);
    }
    /// A 1 × 1 control facing the camera at x, its front face at `distance`.
    Collider* Box(const char* name, float distance, int layer = 0, float x = 0) {
        SceneObject& o = world.CreateObject(name, nullptr, false);
        o.setLayer(layer);
        o.transform().setPosition({x, 0, distance + 0.1f});
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {1, 1, 0.2f};
        box.isTrigger = true;
        o.SetActive(true);
        return &box;
    }
    Vector2 ScreenOf(const Collider* c) const {
        Vector3 p = cam->WorldToScreenPoint(c->transform().position());
        return {p.x, p.y};
    }
    Touch At(Vector2 p, TouchPhase phase = TouchPhase::Began) { return Touch{1, p, {}, phase}; }
    Vector2 Centre() const { return {world.screenWidth() / 2.0f, world.screenHeight() / 2.0f}; }

    World world;
    Camera* cam = nullptr;
};

TEST_F(HitTest, TheRayStopsAtTenUnits) {
    struct Row {
        float distance;  ///< of the front face from the camera
        bool hit;
    } rows[] = {{0.5f, true}, {5, true}, {9.9f, true}, {10.1f, false}, {40, false}};
    // The boxes stand at x = -6, -3, 0, 3 and 6. Being 1 wide and 3 apart, none covers another, so
    // each ray can meet only its own box.
    std::vector<Collider*> boxes;
    for (size_t i = 0; i < std::size(rows); ++i)
        boxes.push_back(Box("Control", rows[i].distance, 0, -6.0f + 3.0f * static_cast<float>(i)));
    world.Step(kFrame);
    // The rows at 9.9 and 10.1 bracket the limit, which is measured to the front face. The same
    // point is then tried without a limit, so a miss at 10.1 or 40 can't be blamed on a badly
    // placed box.
    for (size_t i = 0; i < std::size(rows); ++i) {
        Vector2 at = ScreenOf(boxes[i]);
        EXPECT_EQ(ControlHitTest::Hit(cam, At(at)), rows[i].hit ? boxes[i] : nullptr) << "front face at " << rows[i].distance;
        EXPECT_EQ(ControlHitTest::HitUnbounded(cam, at), boxes[i]) << "the ad buttons' ray has no limit";
    }
}

TEST_F(HitTest, LayerTwoIsSkippedAndTheNearestControlWins) {
    // All three boxes lie on the central ray with front faces at 2, 4 and 6. The layer 2 box is
    // the closest, so it would win if it were merely treated as another control, and would hide
    // the rest if it blocked the ray.
    Box("Ignored", 2, 2);
    Collider* near = Box("Near", 4);
    Box("Far", 6);
    world.Step(kFrame);
    EXPECT_EQ(ControlHitTest::Hit(cam, At(Centre())), near);
    EXPECT_EQ(ControlHitTest::Hit(cam, At({10, 10})), nullptr) << "nothing under a corner of the screen";
    EXPECT_EQ(ControlHitTest::Hit(nullptr, At(Centre())), nullptr) << "no camera, no control";
}

TEST_F(HitTest, ATouchThatBeginsBesideASmallControlPressesTheNearest) {
    // Two 1-unit controls (108 px on the 1080-pixel screen) 2 units apart, and a fingertip
    // of 144 px: a touch that begins within 72 px (0.67 units) of one presses it.
    Collider* left = Box("Left", 5, 0, -1.5f);
    Collider* right = Box("Right", 5, 0, 1.5f);
    world.input().SetFingertipPixels(144);
    world.Step(kFrame);
    const float unit = world.screenHeight() / 10.0f;
    struct Row {
        float x;  ///< world units right of the screen's centre
        TouchPhase phase;
        Collider* hit;
        const char* why;
    } rows[] = {
        {-1.5f, TouchPhase::Began, left, "on the left control"},
        {-0.5f, TouchPhase::Began, left, "0.5 units beside the left one's edge"},
        {0.4f, TouchPhase::Began, right, "nearer the right one's edge (0.6) than the left one's (1.4)"},
        {0.0f, TouchPhase::Began, nullptr, "a unit from both: more than half a fingertip"},
        {-0.5f, TouchPhase::Moved, nullptr, "a finger that moves there presses nothing"},
        {-0.5f, TouchPhase::Ended, nullptr, "nor one that lifts there"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ControlHitTest::Hit(cam, At({Centre().x + r.x * unit, Centre().y}, r.phase)), r.hit) << r.why;
    world.input().SetFingertipPixels(0);
    EXPECT_EQ(ControlHitTest::Hit(cam, At({Centre().x - 0.5f * unit, Centre().y})), nullptr)
        << "no fingertip (headless): exact hits only";
}

TEST_F(HitTest, ATapThatClosesAPanelIsUsedUpByIt) {
    // A panel's close button lies in front of another menu's button. Closing the panel
    // uncovers that button in the same frame; the tap must not press it too, whichever menu
    // looks at the touch first. With the panel already closed the tap reaches the button.
    struct Row {
        bool panelOpen;
        bool panelFirst;  ///< the panel's menu runs before the other one
        int behindPresses;
    } rows[] = {{true, true, 0}, {true, false, 0}, {false, true, 1}, {false, false, 1}};
    for (const Row& r : rows) {
        World w;
        SceneObject& camObject = w.CreateObject("ControlsCamera", nullptr, false);
        Camera& c = camObject.AddComponent<Camera>();
        c.orthographic = true;
        c.nearClipPlane = 0.01f;
        camObject.SetActive(true);
        auto box = [&](const char* name, float distance) -> SceneObject& {
            SceneObject& o = w.CreateObject(name);
            o.transform().setPosition({0, 0, distance + 0.1f});
            auto& b = o.AddComponent<BoxCollider>();
            b.size = {1, 1, 0.2f};
            b.isTrigger = true;
            return o;
        };
        SceneObject& close = box("PanelClose", 2);
        SceneObject& play = box("PlayButton", 4);
        auto menu = [&](SceneObject& button, SceneObject* closes) -> PressedMenu& {
            PressedMenu& m = w.CreateObject("Menu").AddComponent<PressedMenu>();
            m.cam = &c;
            m.button = button.GetComponent<Collider>();
            m.closes = closes;
            return m;
        };
        PressedMenu* panel = r.panelFirst ? &menu(close, &close) : nullptr;
        PressedMenu& behind = menu(play, nullptr);
        if (!panel) panel = &menu(close, &close);
        close.SetActive(r.panelOpen);
        w.Step(kFrame);
        w.input().TouchBegan(1, {w.screenWidth() / 2.0f, w.screenHeight() / 2.0f});
        w.Step(kFrame);
        w.Step(kFrame);
        EXPECT_EQ(panel->presses, r.panelOpen ? 1 : 0);
        EXPECT_FALSE(close.activeSelf());
        EXPECT_EQ(behind.presses, r.behindPresses) << "panel open " << r.panelOpen << ", first " << r.panelFirst;
    }
}

TEST(HeldControlRules, OnlyTheSlotsOwnFingerReleasesIt) {
    using P = TouchPhase;
    // A slot holds the id of the finger that owns the control, or -1 when free. Began is a press
    // but not tracking, and a finger that rests is neither tracked nor released, so the control
    // simply stays held.
    struct Row {
        int slot, finger;
        P phase;
        bool press, tracks, releases;
    } rows[] = {
        {3, 3, P::Began, true, false, false},
        {3, 3, P::Moved, false, true, false},
        {3, 3, P::Stationary, false, false, false},
        {3, 3, P::Ended, false, false, true},
        {3, 3, P::Canceled, false, false, true},
        {3, 4, P::Moved, false, false, false},   // another finger does not drive it
        {3, 4, P::Ended, false, false, false},   // nor release it
        {-1, 0, P::Ended, false, false, false},  // a free slot has nothing to release
    };
    for (const Row& r : rows) {
        Touch t{r.finger, {}, {}, r.phase};
        // The press test sees only the touch and not the slot, so whether the slot is already
        // taken is for the caller to check.
        EXPECT_EQ(HeldControl::IsPress(t), r.press) << static_cast<int>(r.phase);
        EXPECT_EQ(HeldControl::Tracks(r.slot, t), r.tracks) << r.slot << "/" << r.finger << " phase " << static_cast<int>(r.phase);
        EXPECT_EQ(HeldControl::Releases(r.slot, t), r.releases) << r.slot << "/" << r.finger << " phase " << static_cast<int>(r.phase);
    }
}

TEST(InputFlags, SomethingTouchedFollowsAtTheNextRecomputation) {
    World world;
    auto& flags = world.CreateObject("InputFlags").AddComponent<VariableHolder6>();
    // Each flag is raised alone, through a pointer to member, so one missing from the derived
    // value fails in its own pass.
    for (bool VariableHolder6::*flag : {&VariableHolder6::ControlsTouched, &VariableHolder6::PedalsTouched,
                                        &VariableHolder6::MenuOpen}) {
        flags.*flag = true;
        EXPECT_FALSE(flags.SomethingTouched) << "not before the frame";
        // The frame recomputes SomethingTouched from the flags; until then a reader still sees the
        // previous value.
        world.Step(kFrame);
        EXPECT_TRUE(flags.SomethingTouched);
        flags.ResetAllTouches();
        EXPECT_FALSE(flags.*flag);
        EXPECT_TRUE(flags.SomethingTouched) << "reset clears the three flags; the derived one follows later";
        // Recomputes directly, without a frame. It also leaves SomethingTouched false, which the
        // first check of the next pass relies on.
        flags.ManageCameraTouches();
        EXPECT_FALSE(flags.SomethingTouched);
    }
}

} // namespace
} // namespace gw
