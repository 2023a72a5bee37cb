// The broadphase's tree of resting proxies in a large scene: rebuilt balanced once Bullet has
// settled it, and still the tree every later pair search, move and removal goes through.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsScene.h"

namespace gw {

namespace {

constexpr int kSide = 30;  ///< crates per side of the yard: 900 resting colliders

class PhysicsRestingTree : public PhysicsFixture {
protected:
    /// A yard of crates in rows, made row by row: the order that builds the deepest tree by
    /// insertion.
    void SetUp() override {
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z)
                crates.push_back(&Box("C" + std::to_string(x) + "_" + std::to_string(z), Crate(x, z)));
    }
    static Vector3 Crate(int x, int z) { return {static_cast<float>(x) * 3, 0.5f, static_cast<float>(z) * 3}; }
    btDbvt& resting() {
        return static_cast<btDbvtBroadphase*>(physics.scene().bullet().getBroadphase())->m_sets[1];
    }
    /// Twice a balanced tree's depth: Bullet's tree over small groups is not strictly
    /// balanced, and the tree built by insertion from this yard is over four times as deep.
    int BalancedDepth() { return 2 * static_cast<int>(std::ceil(std::log2(resting().m_leaves))); }
    /// Enough steps for Bullet to move every proxy into the resting tree and stop refining it.
    void Settle() { Step(300); }

    std::vector<SceneObject*> crates;
};

} // namespace

TEST_F(PhysicsRestingTree, IsRebuiltBalancedAndStillFindsPairs) {
    Settle();
    ASSERT_EQ(resting().m_leaves, kSide * kSide);
    EXPECT_LE(btDbvt::maxdepth(resting().m_root), BalancedDepth());

    // A ball dropped on a crate in the middle of the yard lands on it.
    SceneObject& ball = world.CreateObject("Ball");
    ball.transform().setPosition(Crate(kSide / 2, kSide / 2) + Vector3(0, 3, 0));
    ball.AddComponent<SphereCollider>().radius = 0.25f;
    Body(ball);
    Step(120);
    EXPECT_NEAR(ball.transform().position().y, 1.25f, 0.05f);
}

TEST_F(PhysicsRestingTree, FollowsCratesRemovedMovedAndAdded) {
    Settle();
    // Removals and a move out of the rebuilt tree, then new crates: the tree is rebuilt for its
    // new size, and every step's bookkeeping check (the fixture's) passes throughout.
    for (int i = 0; i < 40; ++i) world.Destroy(*crates[static_cast<size_t>(i) * 7]);
    crates[5]->transform().setPosition({-10, 0.5f, -10});
    for (int i = 0; i < 100; ++i) Box("N" + std::to_string(i), {static_cast<float>(i) * 3, 0.5f, -6});
    Settle();
    ASSERT_EQ(resting().m_leaves, kSide * kSide - 40 + 100);
    EXPECT_LE(btDbvt::maxdepth(resting().m_root), BalancedDepth());

    // The moved crate is found where it now stands.
    SceneObject& ball = world.CreateObject("Ball");
    ball.transform().setPosition({-10, 3, -10});
    ball.AddComponent<SphereCollider>().radius = 0.25f;
    Body(ball);
    Step(120);
    EXPECT_NEAR(ball.transform().position().y, 1.25f, 0.05f);
}

} // namespace gw
