// The rope controller: the reel input becomes twice the reel velocity, the rope is set up to
// change its length with a kinematic reel, a looped rope is left alone, and the reel
// follows its target at the controller's acceleration and a fixed braking rate.
#include <gtest/gtest.h>

#include "machines/RopeController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Rope.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

class RopeControl : public ::testing::Test {
protected:
    /// A hook whose top hangs 3.1 m below a reel point, on a rope of 0.4 m links (2.9 m below
    /// the reel's lower end) with its controller.
    RopeController& Build(bool resizable = false, bool looped = false) {
        SceneObject& tip = world.CreateObject("BoomTip");
        tip.transform().setPosition({0, 10, 0});
        hook = &world.CreateObject("Hook");
        hook->transform().setPosition({0, 6.65f, 0});
        hook->AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        hook->AddComponent<RigidBody>().mass = 40;
        SceneObject& top = world.CreateObject("HookTop", &hook->transform());
        top.transform().setLocalPosition({0, 0.25f, 0});
        SceneObject& o = world.CreateObject("Hoist", nullptr, false);
        rope = &o.AddComponent<Rope>();
        rope->startPoint = &top.transform();
        rope->endPoint = &tip.transform();
        rope->resizable = resizable;
        rope->loopedSpline = looped;
        rope->maxLinkCount = 20;
        RopeController& c = o.AddComponent<RopeController>();
        c.minJointCount = 4;
        o.SetActive(true);
        return c;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) world.Step(0.02f);
    }

    World world;
    Rope* rope = nullptr;
    SceneObject* hook = nullptr;
};

TEST_F(RopeControl, TheReelInputIsHalfTheReelVelocity) {
    RopeController& c = Build();
    const struct {
        float input, velocity;
    } cases[] = {
        {0.5f, 1},    // multi-joint controller paying out
        {-0.5f, -1},  // and reeling in
        {-1, -2},     // its wind-up
        {1, 2},       // single-joint controller
        {0, 0},       // released
    };
    for (auto [input, velocity] : cases) {
        c.myrope(input);
        EXPECT_EQ(rope->reelVelocity, velocity) << input;
    }
}

TEST_F(RopeControl, LetsAFixedRopeGrowByOneLinkAndHoldsItsReel) {
    RopeController& c = Build();
    EXPECT_EQ(c.rope, rope);
    EXPECT_TRUE(rope->resizable);
    EXPECT_EQ(rope->minLinkCount, 4);
    EXPECT_EQ(rope->maxLinkCount, 1 + 7 + 1) << "built with 7 whole links below the reel, then one more allowed";
    EXPECT_EQ(rope->linkCount(), 9) << "rebuilt resizable: 2.9 m is 7 links and a quarter";
    EXPECT_NEAR(rope->length(), 2.9f, 1e-4f);
    EXPECT_TRUE(rope->linkBody(rope->linkCount() - 1).isKinematic()) << "the reel is held, not hanging";
    c.myrope(1);
    Run(5);
    EXPECT_EQ(rope->linkCount(), 9);
    EXPECT_NEAR(rope->length(), 3.2f, 1e-4f) << "stopped at the longest";
    EXPECT_EQ(rope->reelSpeed(), 0);
    EXPECT_FALSE(c.IsReeledIn());
    c.myrope(-1);
    Run(2);
    EXPECT_FALSE(c.IsReeledIn()) << "still coming in";
    Run(3);
    EXPECT_EQ(rope->linkCount(), 4) << "down to minJointCount";
    EXPECT_TRUE(c.IsReeledIn());
}

TEST_F(RopeControl, KeepsTheLevelDataLimitsOfAResizableRope) {
    Build(true);
    EXPECT_EQ(rope->maxLinkCount, 20);
    EXPECT_EQ(rope->minLinkCount, 4);
}

TEST_F(RopeControl, LeavesALoopedRopeAlone) {
    RopeController& c = Build(false, true);
    EXPECT_FALSE(c.enabled());
    EXPECT_FALSE(rope->resizable);
    EXPECT_FALSE(rope->linkBody(rope->linkCount() - 1).isKinematic());
}

TEST_F(RopeControl, TheReelSpeedsUpAtTheAccelerationAndBrakesAtNine) {
    RopeController& c = Build(true);
    c.acceleration = 2;
    c.dampening = 100;  // not used: the reel always brakes at 9 m/s²
    world.Step(0.02f);
    EXPECT_EQ(rope->velocityAcceleration, 2);
    EXPECT_EQ(rope->velocityDamping, 9);
    c.myrope(0.5f);
    Run(0.3f);
    EXPECT_NEAR(rope->reelSpeed(), 0.6f, 0.05f) << "2 m/s² for 0.3 s";
    Run(0.5f);
    EXPECT_EQ(rope->reelSpeed(), 1) << "at the target";
    c.myrope(0);
    Run(0.06f);
    EXPECT_NEAR(rope->reelSpeed(), 1 - 9 * 0.06f, 0.05f);
    Run(0.1f);
    EXPECT_EQ(rope->reelSpeed(), 0);
}

} // namespace
} // namespace gw
