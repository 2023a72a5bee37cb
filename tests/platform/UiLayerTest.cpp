// The screen-space interface layer: the canvas scaler, element layout, hit tests with masks,
// buttons, scroll views and the touches the layer claims from the game.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiMask.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSystem.h"

namespace gw {
namespace {

// Drives the interface layer as a player would: elements are built in code, touches, pointer
// presses and wheel turns are fed to the world's input, and a step of one frame lets the layer
// react. The interface takes its share of the input before the probe's update runs, so the probe
// records just what is left for the game. Positions are worked out in canvas units and turned into
// screen pixels through the UI system, which is also asked directly for hits. An input call has no
// effect on the checks until the next step.
constexpr float kFrame = 1.0f / 60;

/// What the game's own callbacks see of the input in a frame.
class InputProbe : public Component {
    GW_COMPONENT(InputProbe)
public:
    // A count that no frame can report, so a probe that has not run yet differs from one that saw
    // no touches.
    int touches = -1;
    bool pointerPressed = false;
    void OnUpdate() override {
        touches = world().input().touchCount();
        pointerPressed = world().input().pointerPressedThisFrame();
    }
};
GW_REGISTER(InputProbe) {}

class UiLayer : public ::testing::Test {
protected:
    // The default screen gives a scale of 1280 / 1920 = 2/3, so the canvas measures 1920 by 1080
    // units in the fixture's tests.
    explicit UiLayer(int width = 1280, int height = 720) : world(WorldConfig{{}, {}, width, height, "en"}) {
        canvas = &world.CreateObject("Canvas").AddComponent<Canvas>();
        probe = &world.CreateObject("Game").AddComponent<InputProbe>();
    }
    /// An element under parent (the canvas when null) at fixed anchors and offsets.
    UiRect& Element(const char* name, Vector2 anchor, Vector2 offsetMin, Vector2 offsetMax, SceneObject* parent = nullptr) {
        SceneObject& o = world.CreateObject(name, parent ? &parent->transform() : &canvas->transform());
        auto& r = o.AddComponent<UiRect>();
        // With both anchors on one point the offsets alone give the size: {-100, -50} to {100, 50}
        // is 200 by 100 units around the anchor. Tests that need a stretched element move
        // anchorMax afterwards.
        r.anchorMin = r.anchorMax = anchor;
        r.offsetMin = offsetMin;
        r.offsetMax = offsetMax;
        return r;
    }
    // Adds the image that hit tests report and a handler that counts into the caller's variable.
    // The handler keeps the pointer, so the counter has to outlive the clicks.
    UiButton& Button(UiRect& r, int* clicks) {
        r.sceneObject().AddComponent<UiImage>();
        auto& b = r.sceneObject().AddComponent<UiButton>();
        b.AddClickHandler([clicks] { ++*clicks; });
        return b;
    }
    Vector2 OnScreen(UiRect& r) { return *world.system<UiSystem>().ScreenPointOf(r.sceneObject()); }

    World world;
    Canvas* canvas;
    InputProbe* probe;
};

// For 2400 by 1080 at match 0.2 the width ratio is 1.25 and the height ratio 1, whose logarithm
// adds nothing. The factor is 2 to the power 0.8 × log2(1.25), about 1.195, which leaves a canvas
// about 2008 units wide.
TEST(CanvasScaler, WidthOrHeightMatchBlendsInLogSpaceAndClampsBelowZero) {
    struct Case {
        int width, height;
        float match, factor;
        const char* why;
    } cases[] = {
        {1920, 1080, 0, 1, "the reference screen"},
        {1280, 720, 0, 2.0f / 3, "width match: 1280 / 1920"},
        {1280, 720, -0.5f, 2.0f / 3, "a match below 0 follows the width"},
        {2400, 1080, 0.2f, std::exp2(0.8f * std::log2(2400.0f / 1920)), "0.8 of the width ratio, 0.2 of the height's (1)"},
        {2400, 1080, 1, 1, "height match: 1080 / 1080"},
    };
    for (const Case& c : cases) {
        World world(WorldConfig{{}, {}, c.width, c.height, "en"});
        auto& canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.factor, 1e-5f) << c.why;
        EXPECT_NEAR(canvas.size().x, float(c.width) / c.factor, 1e-2f) << c.why;
    }
}

TEST_F(UiLayer, ElementsSitInTheirParentAndScaleAboutTheirPivot) {
    // Canvas 1920 × 1080 on a 1280 × 720 screen.
    UiRect& panel = Element("Panel", {0.5f, 0.5f}, {-400, -200}, {400, 200});
    UiRect& inset = Element("Inset", {0, 0}, {10, 20}, {-30, -40}, &panel.sceneObject());
    // Anchors on opposite corners stretch the element over its parent, so the offsets act as
    // margins: left edge 560 + 10 = 570, top edge 740 - 40 = 700.
    inset.anchorMax = {1, 1};
    Rect r = inset.CanvasRect();
    EXPECT_FLOAT_EQ(r.x, 960 - 400 + 10);
    EXPECT_FLOAT_EQ(r.yMax(), 540 + 200 - 40);
    // Doubling about the centre moves the panel's left edge from 560 to 160, and the margin of 10
    // doubles as well, so the inset starts at 180. The z scale of 0 must not cost the element its
    // screen point, which the last check asks for.
    panel.transform().setLocalScale({2, 2, 0});
    r = inset.CanvasRect();
    EXPECT_FLOAT_EQ(r.x, 960 - 800 + 20) << "the child scales with its parent, about the parent's centre";
    EXPECT_FLOAT_EQ(r.width, 2 * (800 - 40));
    EXPECT_FLOAT_EQ(inset.CanvasScale().x, 2);
    ASSERT_TRUE(world.system<UiSystem>().ScreenPointOf(inset.sceneObject()));
}

TEST_F(UiLayer, AButtonClicksWhenTheFingerLiftsOnItAndTheGameNeverSeesTheTouch) {
    int clicks = 0;
    UiRect& r = Element("Ok", {0.5f, 0.5f}, {-100, -50}, {100, 50});
    UiButton& button = Button(r, &clicks);
    Vector2 at = OnScreen(r);
    world.input().TouchBegan(3, at);
    world.Step(kFrame);
    EXPECT_EQ(probe->touches, 0) << "claimed by the interface";
    EXPECT_FALSE(probe->pointerPressed) << "the pointer press went to the interface too";
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(clicks, 0) << "a click waits for the lift";
    world.input().TouchEnded(3, at);
    world.Step(kFrame);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.pressed());

    // Lifted off the button: no click. A touch elsewhere stays the game's.
    world.input().TouchBegan(3, at);
    world.Step(kFrame);
    // The button covers roughly x 573 to 707 and y 327 to 393 in pixels, so this corner is well
    // outside it.
    world.input().TouchEnded(3, {1, 1});
    world.Step(kFrame);
    EXPECT_EQ(clicks, 1);
    world.input().TouchBegan(4, {1, 1});
    world.Step(kFrame);
    EXPECT_EQ(probe->touches, 1);
    EXPECT_TRUE(probe->pointerPressed);
}

TEST_F(UiLayer, APointerPressThatIsNoTouchClicksAtOnce) {
    int clicks = 0;
    UiRect& r = Element("Ok", {0.5f, 0.5f}, {-100, -50}, {100, 50});
    Button(r, &clicks);
    world.input().PointerDown(OnScreen(r));
    world.Step(kFrame);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(probe->pointerPressed);
}

TEST_F(UiLayer, TheTopmostTargetTakesTheTouchAndMasksClipWhatScrolledOut) {
    int under = 0, over = 0;
    UiRect& a = Element("Under", {0.5f, 0.5f}, {-100, -100}, {100, 100});
    Button(a, &under);
    UiRect& view = Element("View", {0.5f, 0.5f}, {-200, -100}, {200, 100});
    view.sceneObject().AddComponent<UiImage>();
    view.sceneObject().AddComponent<UiMask>();
    auto& scroll = view.sceneObject().AddComponent<UiScrollView>();
    // Hangs from the view's top edge and is 600 units high. The view is 200 high, which leaves 600
    // - 200 = 400 units to scroll.
    UiRect& content = Element("Content", {0, 1}, {0, -600}, {0, 0}, &view.sceneObject());
    content.anchorMax = {1, 1};
    scroll.content = &content;
    UiRect& track = Element("Track", {1, 0}, {-10, 0}, {0, 0}, &view.sceneObject());
    track.anchorMax = {1, 1};
    UiRect& handle = Element("Handle", {0, 0}, {0, 0}, {0, 0}, &track.sceneObject());
    handle.anchorMax = {1, 1};
    scroll.handle = &handle;
    // Sits 10 units above the content's bottom. Unscrolled it spans y 50 to 100 on the canvas
    // while the view starts at 440; scrolled by 400 it spans 450 to 500 and is inside.
    UiRect& b = Element("LowButton", {0.5f, 0}, {-50, 10}, {50, 60}, &content.sceneObject());
    Button(b, &over);
    Vector2 centre = OnScreen(view);
    EXPECT_EQ(world.system<UiSystem>().HitTest(centre), view.sceneObject().GetComponent<UiImage>())
        << "the later element draws on top and takes the touch";
    // The low button lies 400 units below the view's bottom: masked out, not pressable.
    EXPECT_EQ(world.system<UiSystem>().HitTest(OnScreen(b)), nullptr);
    EXPECT_FLOAT_EQ(scroll.scrollRange(), 400);

    // Dragging up by 1000 screen pixels scrolls to the end of the range, not beyond.
    world.input().TouchBegan(0, centre);
    world.Step(kFrame);
    // At a scale of 2/3 this drag is worth 1500 canvas units, far more than the range of 400.
    world.input().TouchMoved(0, centre + Vector2{0, 1000});
    world.Step(kFrame);
    world.input().TouchEnded(0, centre + Vector2{0, 1000});
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(scroll.scrollPosition, 400);
    // The handle's anchors mirror the visible part, measured from the top: 1 - 400 / 600 = 1/3 for
    // the upper end and 1 - (400 + 200) / 600 = 0 for the lower.
    EXPECT_NEAR(handle.anchorMax.y, 1.0f / 3, 1e-5f) << "the view shows the last third of the content";
    EXPECT_NEAR(handle.anchorMin.y, 0, 1e-5f);
    EXPECT_EQ(under, 0) << "the view above it took the touch";
    // The wheel turned away from the reader scrolls back up, two notches of 80 units.
    world.input().PointerMove(centre);
    world.input().Scroll(2);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(scroll.scrollPosition, 400 - 160);
    world.input().Scroll(-2);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(scroll.scrollPosition, 400);
    world.input().TouchBegan(0, OnScreen(b));
    world.Step(kFrame);
    world.input().TouchEnded(0, OnScreen(b));
    world.Step(kFrame);
    EXPECT_EQ(over, 1) << "scrolled into view, the button works";
}

TEST_F(UiLayer, ASwitchedOffElementIsNeitherHitNorDrawn) {
    int clicks = 0;
    UiRect& r = Element("Ok", {0.5f, 0.5f}, {-100, -50}, {100, 50});
    Button(r, &clicks);
    // Taken while the button is still on, so the touch lands where it used to be.
    Vector2 at = OnScreen(r);
    r.sceneObject().SetActive(false);
    int visited = 0;
    world.system<UiSystem>().ForEachElement(*canvas, [&](UiRect&, const Rect&) { ++visited; });
    EXPECT_EQ(visited, 0);
    world.input().TouchBegan(0, at);
    world.Step(kFrame);
    EXPECT_EQ(probe->touches, 1) << "nothing of the interface is there";
}

} // namespace
} // namespace gw
