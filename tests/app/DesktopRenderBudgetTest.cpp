// The shadow map's size and redraw rate and the world's resolution against the renderer's
// speed. Built only with the desktop front end.
#include <gtest/gtest.h>

#include "platform/desktop/RenderBudget.h"
#include "platform/desktop/ShadowMap.h"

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

} // namespace
} // namespace gw
