// The hoist rope: a load hanging on it swings and settles, the rope keeps its length under a
// heavy load, pays out and reels in at its reel speed, stops at its link limits, never
// passes through itself, follows its reel point, and survives its bodies leaving.
#include <algorithm>
#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rope.h"
#include "platform/render/Renderer.h"

namespace gw {
namespace {

constexpr float kLink = 0.4f;

class RopeScene : public PhysicsFixture {
protected:
    /// A reel point at (0, 10, 0) and a box hook of `hookMass` kg whose top is `drop` metres
    /// below it (and `sideways` to the side), joined by a rope laid straight between them.
    /// Each call builds in its own place, `at` metres along x, so cases of a table share a world.
    Rope& Hang(float hookMass, float drop = 4, float sideways = 0, bool resizable = true, bool kinematicReel = true,
               float at = 0) {
        tip = &world.CreateObject("Tip");
        tip->transform().setPosition({at, 10, 0});
        hook = &Box("Hook", {at + sideways, 10 - drop - 0.25f, 0}, {0.5f, 0.5f, 0.5f});
        Body(*hook, hookMass);
        SceneObject& top = world.CreateObject("HookTop", &hook->transform());
        top.transform().setLocalPosition({0, 0.25f, 0});
        SceneObject& o = world.CreateObject("Hoist", nullptr, false);
        Rope& r = o.AddComponent<Rope>();
        r.startPoint = &top.transform();
        r.endPoint = &tip->transform();
        r.linkLength = kLink;
        r.resizable = resizable;
        r.minLinkCount = 3;
        r.maxLinkCount = 30;
        o.SetActive(true);
        if (kinematicReel) r.linkBody(r.linkCount() - 1).setKinematic(true);
        return r;
    }

    /// Reels at `velocity` for `steps`, reaching it and stopping almost at once.
    void ReelBriskly(Rope& r, float velocity, int steps) {
        r.velocityAcceleration = 50;
        r.velocityDamping = 50;
        r.reelVelocity = velocity;
        Step(steps);
    }

    /// Metres from the reel point down to the hook's top.
    float HookDrop() const { return 10 - (hook->transform().position().y + 0.25f); }

    /// The fastest link or hook speed, and whether every pose stayed finite, over `steps`.
    float RunWatching(Rope& r, int steps, bool& finite) {
        float fastest = 0;
        finite = true;
        for (int i = 0; i < steps; ++i) {
            Step();
            for (int k = 0; k < r.linkCount(); ++k) {
                Vector3 p = r.link(k).transform().position();
                finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
                fastest = std::max(fastest, r.linkBody(k).velocity().magnitude());
            }
        }
        return fastest;
    }

    SceneObject* tip = nullptr;
    SceneObject* hook = nullptr;
};

TEST_F(RopeScene, IsBuiltAlongItsPathWithALengthSetByIt) {
    Rope& r = Hang(20, 4);
    // 4 m below a reel of 0.4 m, whose lower half is below the point: 3.8 m below the reel.
    EXPECT_NEAR(r.length(), 3.8f, 1e-4f);
    EXPECT_EQ(r.linkCount(), 2 + 9) << "nine full links and one part out of the reel, plus the reel";
    EXPECT_EQ(r.link(r.linkCount() - 1).transform().position(), tip->transform().position()) << "the reel at its point";
    Rope& fixed = Hang(20, 4, 0, false, true, 10);
    EXPECT_EQ(fixed.length(), (fixed.linkCount() - 1) * kLink) << "a fixed rope has whole links only";
}

TEST_F(RopeScene, ARebuildTakesNewSizesForEveryLink) {
    Rope& r = Hang(20, 4);
    ReelBriskly(r, -2, 100);  // leaves spares of the old size
    r.linkLength = 0.6f;
    r.radius = 0.05f;
    r.reelVelocity = 0;
    r.Rebuild();
    ReelBriskly(r, 2, 75);  // pays out 3 m: the old spares come back
    ReelBriskly(r, 0, 200);
    ASSERT_GE(r.linkCount(), 2 + 5);
    for (int k = 0; k + 1 < r.linkCount(); ++k) {
        EXPECT_EQ(r.link(k).GetComponent<CapsuleCollider>()->height, 0.6f) << k;
        EXPECT_EQ(r.link(k).GetComponent<CapsuleCollider>()->radius, 0.05f) << k;
    }
    EXPECT_NEAR(HookDrop(), r.length() + 0.3f, 0.05f) << "hanging from links of the new length";
}

TEST_F(RopeScene, ALoadPulledAsideSwingsAndSettlesUnderTheReel) {
    Rope& r = Hang(50, 4, 1.5f);
    hook->GetComponent<RigidBody>()->drag = 0.5f;  // the air around a hook block and its load
    Step(50);
    EXPECT_LT(hook->transform().position().x, 1.0f) << "it swings back toward the middle";
    bool finite = false;
    float fastest = RunWatching(r, 1500, finite);
    ASSERT_TRUE(finite);
    EXPECT_LT(fastest, 8.0f) << "a 1.5 m swing on 4 m of rope stays near the pendulum's speed";
    EXPECT_NEAR(hook->transform().position().x, 0, 0.05f) << "settled under the reel";
    EXPECT_NEAR(hook->transform().position().z, 0, 0.05f);
    EXPECT_LT(hook->GetComponent<RigidBody>()->velocity().magnitude(), 0.05f);
}

TEST_F(RopeScene, HoldsItsLengthUnderLightAndHeavyLoads) {
    // Light links (2 kg) under loads up to 250 times their mass at the 0.02 s step.
    for (float mass : {20.0f, 500.0f}) {
        Rope& r = Hang(mass, 6, 0, true, true, mass);
        bool finite = false;
        RunWatching(r, 300, finite);
        ASSERT_TRUE(finite) << mass;
        EXPECT_NEAR(HookDrop(), r.length() + kLink / 2, 0.03f * r.length()) << mass << " kg: stretched under 3%";
    }
}

TEST_F(RopeScene, PaysOutAndReelsInAtItsReelSpeed) {
    // Speeding up at 1 m/s², braking at 9 m/s² once the target is 0.
    struct Case {
        float velocity;  ///< m/s, the target
        float seconds;   ///< held for
    } cases[] = {
        {1, 3},      // pays out: at speed after 1 s, then 2 s at 1 m/s
        {-2, 1.5f},  // reels in: released before it reaches 2 m/s
    };
    for (const Case& c : cases) {
        Rope& r = Hang(20, 6, 0, true, true, 10 * c.velocity);
        r.velocityAcceleration = 1;
        r.velocityDamping = 9;
        Step(100);
        float length0 = r.length(), drop0 = HookDrop();
        r.reelVelocity = c.velocity;
        Step(static_cast<int>(std::lround(c.seconds / 0.02f)));
        float peak = std::abs(r.reelSpeed());
        r.reelVelocity = 0;
        Step(50);
        EXPECT_EQ(r.reelSpeed(), 0) << c.velocity << ": braked to a stop";
        float expectedPeak = std::min(std::abs(c.velocity), c.seconds);
        EXPECT_NEAR(peak, expectedPeak, 0.03f) << c.velocity;
        float rampOut = expectedPeak * expectedPeak / 2;
        float steady = std::max(0.0f, c.seconds - expectedPeak) * expectedPeak;
        float braking = expectedPeak * expectedPeak / (2 * 9);
        float change = std::copysign(rampOut + steady + braking, c.velocity);
        EXPECT_NEAR(r.length() - length0, change, 0.03f) << c.velocity;
        Step(150);
        EXPECT_NEAR(HookDrop() - drop0, change, kLink) << c.velocity << ": the hook moves with the rope, within a link";
    }
}

TEST_F(RopeScene, StopsAtItsLinkLimits) {
    Rope& r = Hang(20, 2);
    ReelBriskly(r, -2, 150);
    EXPECT_EQ(r.linkCount(), 3);
    EXPECT_EQ(r.length(), kLink) << "fully in: one link below the reel";
    EXPECT_EQ(r.reelSpeed(), 0);
    EXPECT_TRUE(r.atShortest());
    EXPECT_FALSE(r.atLongest());
    ReelBriskly(r, 2, 400);
    EXPECT_EQ(r.linkCount(), 30);
    EXPECT_NEAR(r.length(), 29 * kLink, 1e-4f) << "fully out: 28 links and the newest below the reel";
    EXPECT_EQ(r.reelSpeed(), 0);
    EXPECT_TRUE(r.atLongest());
    EXPECT_FALSE(r.atShortest());
    bool finite = false;
    RunWatching(r, 200, finite);
    EXPECT_TRUE(finite);
    EXPECT_NEAR(HookDrop(), r.length() + kLink / 2, 0.03f * r.length());
}

TEST_F(RopeScene, LinksTakenInWaitOutOfSightAndOutOfTheSimulation) {
    Rope& r = Hang(20, 4);
    ReelBriskly(r, -2, 100);
    ASSERT_EQ(r.linkCount(), 3);
    Transform& holder = *r.link(0).transform().parent();
    auto spares = [&] {
        std::vector<SceneObject*> out;
        for (int i = 0; i < holder.childCount(); ++i) {
            SceneObject& l = holder.GetChild(i)->sceneObject();
            bool inUse = false;
            for (int k = 0; k < r.linkCount(); ++k) inUse = inUse || &r.link(k) == &l;
            if (!inUse) out.push_back(&l);
        }
        return out;
    };
    ASSERT_EQ(spares().size(), 8u) << "the links taken in are kept for paying out again";
    for (bool switchedBackOn : {false, true}) {
        if (switchedBackOn) {
            r.sceneObject().SetActive(false);
            r.sceneObject().SetActive(true);
        }
        std::vector<float> heights;
        for (SceneObject* l : spares()) heights.push_back(l->transform().position().y);
        Step(50);
        size_t i = 0;
        for (SceneObject* l : spares()) {
            EXPECT_EQ(l->transform().position().y, heights[i++]) << "not simulated: it does not fall";
            EXPECT_FALSE(l->GetComponent<Renderer>()->enabled()) << "not drawn";
            EXPECT_FALSE(physics.Raycast(l->transform().position() + Vector3(0, 5, 0), Vector3::down(), 10))
                << "out of ray casts";
        }
    }
    ReelBriskly(r, 2, 200);
    EXPECT_GT(r.linkCount(), 8) << "paid out again from the spares";
    EXPECT_TRUE(r.link(5).GetComponent<Renderer>()->enabled());
    EXPECT_EQ(r.link(5).layer(), 0);
    EXPECT_NEAR(HookDrop(), r.length() + kLink / 2, 0.05f * r.length());
}

TEST_F(RopeScene, AFixedRopeDoesNotReel) {
    Rope& r = Hang(20, 3, 0, false);
    float length0 = r.length();
    r.reelVelocity = 2;
    Step(50);
    EXPECT_EQ(r.reelSpeed(), 0);
    EXPECT_EQ(r.length(), length0);
}

TEST_F(RopeScene, NeverPassesThroughItself) {
    // A long rope between two points 0.5 m apart falls onto the ground in a heap.
    Ground();
    tip = &world.CreateObject("Tip");
    tip->transform().setPosition({0.5f, 0.6f, 0});
    SceneObject& anchor = world.CreateObject("Anchor");
    anchor.transform().setPosition({0, 0.6f, 0});
    SceneObject& o = world.CreateObject("Loose", nullptr, false);
    Rope& r = o.AddComponent<Rope>();
    r.startPoint = &anchor.transform();
    r.endPoint = &tip->transform();
    r.splinePoints = {{0, 4, 0}, {0.3f, 4.5f, 0.2f}, {0.5f, 4, 0}};
    r.linkLength = kLink;
    r.maxLinkCount = 40;
    o.SetActive(true);
    r.linkBody(r.linkCount() - 1).setKinematic(true);
    bool finite = false;
    RunWatching(r, 250, finite);
    ASSERT_TRUE(finite);
    // The core segments of links that are not neighbours stay a rope's width apart.
    auto segment = [&](int k, Vector3& a, Vector3& b) {
        Transform& t = r.link(k).transform();
        Vector3 half = t.rotation() * Vector3(0, kLink / 2 - r.radius, 0);
        a = t.position() - half;
        b = t.position() + half;
    };
    float closest = 1e9f;
    for (int i = 0; i + 1 < r.linkCount(); ++i)
        for (int j = i + 2; j + 1 < r.linkCount(); ++j) {
            Vector3 a0, a1, b0, b1;
            segment(i, a0, a1);
            segment(j, b0, b1);
            for (int s = 0; s <= 8; ++s)
                for (int u = 0; u <= 8; ++u)
                    closest = std::min(closest, Vector3::Distance(a0 + (a1 - a0) * (s / 8.0f), b0 + (b1 - b0) * (u / 8.0f)));
        }
    EXPECT_GT(closest, 1.6f * r.radius) << "links overlap: the rope passed through itself";
    for (int k = 0; k + 1 < r.linkCount(); ++k)
        EXPECT_GT(r.link(k).transform().position().y, r.radius * 0.5f) << "link " << k << " stays above the ground";
}

TEST_F(RopeScene, TheKinematicReelFollowsItsPointAndTheLoadFollows) {
    Rope& r = Hang(50, 3);
    hook->GetComponent<RigidBody>()->drag = 0.5f;
    Step(50);
    for (int i = 1; i <= 100; ++i) {  // the boom swings 2 m aside at 1 m/s
        tip->transform().setPosition({0.02f * i, 10, 0});
        Step(1);
    }
    Step(1);
    EXPECT_EQ(r.link(r.linkCount() - 1).transform().position(), Vector3(2, 10, 0));
    Step(1500);
    EXPECT_NEAR(hook->transform().position().x, 2, 0.05f) << "the load settles under the moved reel";
}

TEST_F(RopeScene, RebuiltAfterItsPointJumpedItHangsStillFromTheNewPlace) {
    // A boom set to a stored pose: the reel point jumps 5 m up and aside, the hook is put
    // under it by hand and the rope laid anew. The reel must not travel the jump.
    Rope& r = Hang(60, 1);
    hook->GetComponent<RigidBody>()->drag = 0.5f;
    Step(50);
    tip->transform().setPosition({2, 15, 0});
    hook->transform().setPosition({2, 15 - 1 - 0.25f, 0});
    hook->GetComponent<RigidBody>()->setVelocity(Vector3::zero());
    r.Rebuild();
    bool finite = false;
    float fastest = RunWatching(r, 100, finite);
    ASSERT_TRUE(finite);
    EXPECT_LT(fastest, 1.5f) << "no link or the hook flung by a travelling reel";
    EXPECT_NEAR(hook->transform().position().x, 2, 0.05f);
    EXPECT_LT(hook->transform().position().y, 14) << "hanging below the reel, not thrown over it";
}

TEST_F(RopeScene, KeepsTogetherWhenItsReelIsCarriedAtDrivingSpeed) {
    // A truck driving off at 10 m/s with its hook out, then stopping.
    Rope& r = Hang(60, 5);
    hook->GetComponent<RigidBody>()->drag = 0.5f;
    Step(50);
    bool finite = true;
    float fastest = 0;
    for (int i = 1; i <= 100; ++i) {
        tip->transform().setPosition({0, 10, 0.2f * i});
        bool ok = false;
        fastest = std::max(fastest, RunWatching(r, 1, ok));
        finite = finite && ok;
    }
    ASSERT_TRUE(finite);
    EXPECT_LT(fastest, 25.0f) << "no link flung off";
    bool ok = false;
    RunWatching(r, 1500, ok);
    EXPECT_NEAR(hook->transform().position().z, 20, 0.1f) << "the load came along and settled under the reel";
    EXPECT_NEAR(HookDrop(), r.length() + kLink / 2, 0.03f * r.length());
}

TEST_F(RopeScene, ADynamicReelHangsFromItsPoint) {
    Rope& r = Hang(20, 3, 0, true, false);
    Step(200);
    EXPECT_NEAR(Vector3::Distance(r.link(r.linkCount() - 1).transform().position(), tip->transform().position()), 0,
                0.02f);
    EXPECT_NEAR(HookDrop(), r.length() + kLink / 2, 0.05f);
}

TEST_F(RopeScene, LetsGoWhenABodyLeavesAndJoinsAgainWhenItComesBack) {
    Rope& r = Hang(20, 3);
    Step(20);
    hook->SetActive(false);  // the hook's body leaves while jointed to the rope
    Step(20);
    hook->transform().setPosition({0, 10 - 3 - 0.25f, 0});
    hook->SetActive(true);
    Step(200);
    EXPECT_NEAR(HookDrop(), r.length() + kLink / 2, 0.05f) << "hanging from the rope again";
    r.sceneObject().SetActive(false);
    EXPECT_FALSE(r.link(0).activeInHierarchy()) << "the links go with the rope";
    float y0 = hook->transform().position().y;
    Step(50);
    EXPECT_LT(hook->transform().position().y, y0 - 4) << "the hook falls free: 4.9 m in a second";
    r.sceneObject().SetActive(true);
    EXPECT_TRUE(r.link(0).activeInHierarchy());
    Step(5);
    world.Destroy(r.sceneObject());
    Step(1);
    EXPECT_EQ(world.Find("Hoist rope"), nullptr) << "the links are destroyed with the rope";
}

TEST_F(RopeScene, ASceneUnloadFreesTheRopeAndItsLinksInEitherOrder) {
    // Roots are deleted in creation order. The first rope's object comes before its links'
    // holder; the second rope is moved under a root made after its holder.
    Hang(20, 3);
    Rope& second = Hang(20, 3, 0, true, true, 5);
    SceneObject& laterRoot = world.CreateObject("Later");
    second.transform().SetParent(&laterRoot.transform());
    Step(5);
    world.UnloadSceneObjects();
    Step(2);
    EXPECT_TRUE(world.objects().empty());
}

} // namespace
} // namespace gw
