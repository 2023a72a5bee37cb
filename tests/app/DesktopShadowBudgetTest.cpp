// The shadow map's size and redraw rate against the renderer's speed. Built only with the
// desktop front end.
#include <gtest/gtest.h>

#include "platform/desktop/ShadowBudget.h"
#include "platform/desktop/ShadowMap.h"

namespace gw {
namespace {

void Feed(ShadowBudget& budget, double frameSeconds, double forSeconds) {
    for (double t = 0; t < forSeconds; t += frameSeconds) budget.FrameTook(frameSeconds);
}

TEST(ShadowBudget, SlowFramesStepDownOncePerSecondAndFastOnesStepBackUp) {
    constexpr int kFull = ShadowMap::kFullSize, kHalf = ShadowMap::kFullSize / 2;
    ShadowBudget budget(true);
    struct Stage {
        double frame, seconds;
        int size, interval;
    } stages[] = {
        {1.0 / 120, 3, kFull, 1},  // quick: full quality
        {1.0 / 20, 0.5, kHalf, 1}, // slow: half the size once the mean has risen
        {1.0 / 20, 0.4, kHalf, 1}, // under a second since that step: no other yet
        {1.0 / 20, 0.7, kHalf, 2}, // still slow: every other frame
        {1.0 / 20, 5.0, kHalf, 2}, // nothing lower
        {1.0 / 60, 5.0, kHalf, 2}, // between the thresholds: kept, no flapping
        {1.0 / 120, 0.8, kHalf, 1}, // quick again: one step up at once, the next a second later
        {1.0 / 120, 1.2, kFull, 1},
    };
    for (const Stage& s : stages) {
        Feed(budget, s.frame, s.seconds);
        SCOPED_TRACE(testing::Message() << s.frame << " s frames for " << s.seconds << " s");
        EXPECT_EQ(budget.plan().size, s.size);
        EXPECT_EQ(budget.plan().interval, s.interval);
    }
}

TEST(ShadowBudget, EveryOtherFrameIsDueAtTheLowestStepAndEveryFrameWhenFixed) {
    ShadowBudget slow(true), fixed(false);
    Feed(slow, 1.0 / 10, 5);
    Feed(fixed, 1.0 / 10, 5);
    EXPECT_EQ(fixed.plan().size, ShadowMap::kFullSize) << "screenshots keep full quality however slow";
    int slowDue = 0, fixedDue = 0;
    for (int f = 0; f < 10; ++f) {
        slowDue += slow.DueThisFrame();
        fixedDue += fixed.DueThisFrame();
    }
    EXPECT_EQ(slowDue, 5);
    EXPECT_EQ(fixedDue, 10);
}

} // namespace
} // namespace gw
