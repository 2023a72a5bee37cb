// The shadow map's size and redraw rate and the world's resolution against the renderer's
// speed, and which cameras keep the window's resolution. Built only with the desktop front end.
#include <gtest/gtest.h>

#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/RenderBudget.h"
#include "platform/desktop/ShadowMap.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

constexpr int kFull = ShadowMap::kFullSize, kHalf = kFull / 2, kQuarter = kFull / 4;

void Feed(RenderBudget& budget, double frameSeconds, double forSeconds) {
    for (double t = 0; t < forSeconds; t += frameSeconds) budget.FrameTook(frameSeconds);
}

struct Stage {
    double frame, seconds;
    int size, interval;
    float scale;
};

void Expect(RenderBudget& budget, const Stage& s) {
    Feed(budget, s.frame, s.seconds);
    SCOPED_TRACE(testing::Message() << s.frame << " s frames for " << s.seconds << " s");
    EXPECT_EQ(budget.plan().shadowSize, s.size);
    EXPECT_EQ(budget.plan().shadowInterval, s.interval);
    EXPECT_EQ(budget.plan().sceneScale, s.scale);
}

TEST(RenderBudget, SlowFramesStepDownOncePerSecondAndFastOnesStepBackUp) {
    RenderBudget budget(true);
    const Stage stages[] = {
        {1.0 / 120, 3, kFull, 1, 1},       // quick: full quality
        {1.0 / 20, 0.5, kHalf, 1, 1},      // slow: half the map once the mean has risen
        {1.0 / 20, 0.4, kHalf, 1, 1},      // under a second since that step: no other yet
        {1.0 / 20, 0.7, kHalf, 2, 1},      // still slow: the map every other frame
        {1.0 / 20, 1.0, kHalf, 2, 0.75f},  // then the world at three quarters
        {1.0 / 20, 1.0, kQuarter, 2, 0.5f},
        {1.0 / 20, 1.0, kQuarter, 4, 0.5f},
        {1.0 / 20, 5.0, kQuarter, 4, 0.5f},  // nothing lower
        {1.0 / 60, 5.0, kQuarter, 4, 0.5f},  // between the thresholds: kept, no flapping
        {1.0 / 120, 0.8, kQuarter, 2, 0.5f}, // quick again: one step up at once, the next a second later
        {1.0 / 120, 1.2, kHalf, 2, 0.75f},
        {1.0 / 120, 3.5, kFull, 1, 1},
    };
    for (const Stage& s : stages) Expect(budget, s);
}

TEST(RenderBudget, ASoftwareRendererStartsAtHalfResolutionUnlessFixed) {
    RenderBudget software(true, true), fixedSoftware(false, true);
    Expect(software, {1.0 / 60, 0, kQuarter, 2, 0.5f});
    Expect(fixedSoftware, {1.0 / 10, 5, kFull, 1, 1});  // screenshots keep full quality however slow
    Expect(software, {1.0 / 120, 1.1, kHalf, 2, 0.75f});  // and a fast one still climbs
}

TEST(RenderBudget, ShadowsAreDueEveryFourthFrameAtTheLowestStepAndEveryFrameWhenFixed) {
    RenderBudget slow(true), fixed(false);
    Feed(slow, 1.0 / 10, 8);
    Feed(fixed, 1.0 / 10, 8);
    int slowDue = 0, fixedDue = 0;
    for (int f = 0; f < 12; ++f) {
        slowDue += slow.ShadowDueThisFrame();
        fixedDue += fixed.ShadowDueThisFrame();
    }
    EXPECT_EQ(slowDue, 3);
    EXPECT_EQ(fixedDue, 12);
}

TEST(RenderBudget, AFixedScaleKeepsTheWorldThereAndTheShadowsAtFullQuality) {
    RenderBudget budget = RenderBudget::FixedScale(0.5f);
    Expect(budget, {1.0 / 10, 5, kFull, 1, 0.5f});    // slow frames change nothing
    Expect(budget, {1.0 / 200, 5, kFull, 1, 0.5f});   // nor do fast ones
    EXPECT_TRUE(budget.ShadowDueThisFrame());
    EXPECT_TRUE(budget.ShadowDueThisFrame());
}

// Which cameras draw at the window's resolution while the world is scaled down: the run of
// orthographic depth-only cameras (controls, menus) at the end of the drawing order.
TEST(InterfaceCameras, AreTheTrailingOrthographicDepthOnlyCameras) {
    World world;
    auto camera = [&](bool orthographic, CameraClearFlags clear) {
        Camera& c = world.CreateObject("Camera").AddComponent<Camera>();
        c.orthographic = orthographic;
        c.clearFlags = clear;
        return &c;
    };
    Camera* chase = camera(false, CameraClearFlags::Sky);
    Camera* map = camera(true, CameraClearFlags::SolidColor);
    Camera* controls = camera(true, CameraClearFlags::DepthOnly);
    Camera* menus = camera(true, CameraClearFlags::DepthOnly);
    Camera* overWorld = camera(false, CameraClearFlags::DepthOnly);
    Camera* keepsDepth = camera(true, CameraClearFlags::Nothing);
    struct Case {
        std::vector<Camera*> order;
        size_t first;
        const char* why;
    };
    const Case cases[] = {
        {{chase, map, controls, menus}, 2, "the map clears colour: it is world"},
        {{chase, controls, map}, 3, "a world camera drawn last keeps everything before it in the world"},
        {{chase, controls, overWorld}, 3, "a perspective camera over the world is world"},
        {{chase, controls, keepsDepth}, 3, "a camera that keeps the depth below it stays with the world"},
        {{controls, menus}, 0, "nothing but interface"},
        {{}, 0, "no cameras"},
    };
    for (const Case& c : cases) EXPECT_EQ(GlRenderer::FirstInterfaceCamera(c.order), c.first) << c.why;
}

} // namespace
} // namespace gw
