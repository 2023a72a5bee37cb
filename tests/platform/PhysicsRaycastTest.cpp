// Ray casts against colliders built in code.
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace gw {
namespace {

// Casts start at the origin and run along +z, so a box of depth d centred at z has its near face
// at z - d / 2.
class PhysicsRaycast : public PhysicsFixture {
protected:
    // Returns an empty optional when nothing is hit. It doesn't step the world: transform and
    // shape edits made after a frame's first cast need SyncTransforms or a new frame before a
    // later cast sees them.
    std::optional<RaycastHit> CastForward(float maxDistance, uint32_t mask = kDefaultRaycastLayers) {
        return physics.Raycast(Ray({0, 0, 0}, Vector3::forward()), maxDistance, mask);
    }
};

TEST_F(PhysicsRaycast, NearestHitWinsWithPointNormalAndDistance) {
    // Far is made first, so a cast that simply took the first collider created would fail here.
    Box("Far", {0, 0, 8});
    SceneObject& near = Box("Near", {0, 0, 4});
    auto hit = CastForward(20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near.GetComponent<Collider>());
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f) << "the near face of the 1 m cube";
    EXPECT_NEAR(hit->point.z, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f) << "the face points back at the ray";
}

TEST_F(PhysicsRaycast, MaximumDistanceOfTenUnits) {
    // A face at 9.95 is in reach of a 10-unit cast, one at 10.05 is not.
    struct Row { float faceZ; bool hit; };
    for (Row r : {Row{9.95f, true}, Row{10.05f, false}}) {
        // A fresh world for each row: the box at 9.95 from the first row would otherwise still be
        // hit in the second.
        World w;
        auto& p = w.system<PhysicsWorld>();
        SceneObject& o = w.CreateObject("Target");
        // The box has its default size of 1 m, so its centre goes half a metre behind the wanted
        // face.
        o.transform().setPosition({0, 0, r.faceZ + 0.5f});
        o.AddComponent<BoxCollider>();
        EXPECT_EQ(p.Raycast(Ray({0, 0, 0}, Vector3::forward()), 10).has_value(), r.hit) << "face at " << r.faceZ;
    }
}

TEST_F(PhysicsRaycast, LayerTwoIsNeverHitByDefault) {
    SceneObject& carried = Box("Carried", {0, 0, 3});
    carried.setLayer(2);
    SceneObject& behind = Box("Behind", {0, 0, 6});
    auto hit = CastForward(10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, behind.GetComponent<Collider>()) << "the ray passes through layer 2";
    // Back on layer 0 it blocks again, without waiting for a physics step.
    carried.setLayer(0);
    EXPECT_EQ(CastForward(10)->collider, carried.GetComponent<Collider>());
    // An explicit mask may select layer 2 alone.
    carried.setLayer(2);
    // Bit n of the mask selects layer n, so this mask leaves out the default layer that Behind is
    // on.
    EXPECT_EQ(CastForward(10, 1u << 2)->collider, carried.GetComponent<Collider>());
    EXPECT_FALSE(CastForward(10, 1u << 5)) << "no collider on layer 5";
}

TEST_F(PhysicsRaycast, LayerTwoChildOfABodyIsSkippedButItsBodyIsNot) {
    // A load carried by a hook: its collider joins the hook's body and sits on layer 2.
    SceneObject& hook = Box("Hook", {0, 0, 6});
    Body(hook, 1, true);
    // Placed in world space although it has a parent, so the load stands at z = 3, between the
    // ray's start and the hook.
    SceneObject& load = Box("Load", {0, 0, 3}, Vector3::one(), false, &hook.transform());
    load.setLayer(2);
    Step();
    // Without this the test could pass with two separate bodies and prove nothing about a shared
    // one. The mask has to be applied to each collider, not to the body as a whole.
    ASSERT_EQ(load.GetComponent<Collider>()->attachedRigidBody(), hook.GetComponent<RigidBody>());
    EXPECT_EQ(CastForward(10)->collider, hook.GetComponent<Collider>());
}

TEST_F(PhysicsRaycast, TriggersAreHit) {
    SceneObject& zone = Box("Zone", {0, 0, 5}, {2, 2, 2}, true);
    auto hit = CastForward(10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, zone.GetComponent<Collider>());
    // The zone is 2 m deep around z = 5, so its near face is at 4.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
}

TEST_F(PhysicsRaycast, ARayStartingInsideAColliderDoesNotHitIt) {
    // Spans -1 to 1 around the ray's start. Triggers do get hit, as the test above shows, so it is
    // the start inside that rules this one out, its far face at z = 1 included.
    Box("Around", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& ahead = Box("Ahead", {0, 0, 5});
    auto hit = CastForward(10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ahead.GetComponent<Collider>());
}

// Covers both switches, the object's and the collider's own. Each takes effect on the very next
// cast, with no step or sync between.
TEST_F(PhysicsRaycast, SwitchedOffCollidersAreNotHit) {
    SceneObject& wall = Box("Wall", {0, 0, 3});
    wall.SetActive(false);
    EXPECT_FALSE(CastForward(10));
    wall.SetActive(true);
    EXPECT_TRUE(CastForward(10));
    // The object is on again by now, so only the component's own switch can hide the wall.
    wall.GetComponent<Collider>()->setEnabled(false);
    EXPECT_FALSE(CastForward(10));
}

TEST_F(PhysicsRaycast, MovedAndResizedCollidersAreSeenInTheNextFrame) {
    SceneObject& pedal = Box("Pedal", {0, 3, 3});
    EXPECT_FALSE(CastForward(10));
    pedal.transform().setPosition({0, 0, 3});
    // The cast above was this frame's first, so the move has to be brought over explicitly.
    physics.SyncTransforms();
    EXPECT_TRUE(CastForward(10)) << "moved onto the ray";
    // Scaled down so the ray passes beside it; the next frame's first cast notices.
    pedal.transform().setPosition({0.4f, 0, 3});
    pedal.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    // A step of zero time starts a new frame without simulating any motion.
    world.Step(0);
    EXPECT_FALSE(CastForward(10)) << "a 0.5 m box at x = 0.4 spans 0.15 to 0.65";
    // Written straight to the field, with no setter that could announce the change; the next frame
    // has to notice it.
    pedal.GetComponent<BoxCollider>()->size = {2, 1, 1};
    world.Step(0);
    EXPECT_TRUE(CastForward(10)) << "widened to 1 m after scale: spans -0.1 to 0.9";
}

TEST_F(PhysicsRaycast, OtherShapesAndTheGroundMesh) {
    SceneObject& ball = world.CreateObject("Ball");
    ball.transform().setPosition({0, 0, 5});
    ball.AddComponent<SphereCollider>().radius = 1;
    // 5 m to the centre less the radius of 1.
    EXPECT_NEAR(CastForward(10)->distance, 4.0f, 1e-3f);
    ball.SetActive(false);
    world.Step(0);  // edits made after the first cast of a frame are seen in the next frame

    SceneObject& post = world.CreateObject("Post");
    post.transform().setPosition({0, 0, 5});
    auto& capsule = post.AddComponent<CapsuleCollider>();
    capsule.radius = 0.25f;
    capsule.height = 3;
    // Upright, the capsule shows the ray its side: 5 - 0.25 = 4.75.
    EXPECT_NEAR(CastForward(10)->distance, 4.75f, 0.01f) << "curved surfaces are cast to within a centimetre";
    // Lying along z, the cap is 1.5 m from the centre.
    capsule.direction = 2;
    world.Step(0);
    // The height of 3 includes both caps, so the capsule reaches 1.5 m towards the ray: 5 - 1.5 =
    // 3.5.
    EXPECT_NEAR(CastForward(10)->distance, 3.5f, 0.01f);
    post.SetActive(false);

    // A ground quad of two triangles at y = -1, hit from above; a scaled copy is wider.
    SceneObject& ground = world.CreateObject("Ground");
    ground.transform().setPosition({0, -1, 0});
    // Every three points form one triangle. Both are wound so that (b - a) x (c - a) points up,
    // matching the normal expected below.
    ground.AddComponent<MeshCollider>().triangles = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1},
                                                     {-1, 0, -1}, {1, 0, 1}, {1, 0, -1}};
    world.Step(0);
    // x = z = 0.5 lies on the diagonal the two triangles share, so the seam must not let the ray
    // through. From y = 5 down to -1 is 6 m.
    auto down = physics.Raycast(Ray({0.5f, 5, 0.5f}, Vector3::down()), 10);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->distance, 6.0f, 1e-3f);
    EXPECT_NEAR(down->normal.y, 1.0f, 1e-3f);
    // The quad ends at x = 1, so a ray at x = 3 passes it; scaled by 4 it reaches x = 4 and is
    // hit.
    EXPECT_FALSE(physics.Raycast(Ray({3, 5, 0}, Vector3::down()), 10));
    ground.transform().setLocalScale({4, 1, 4});
    world.Step(0);
    EXPECT_TRUE(physics.Raycast(Ray({3, 5, 0}, Vector3::down()), 10));
}

TEST_F(PhysicsRaycast, UnusableDistancesHitNothingAndInfinityReachesFar) {
    Box("Distant", {0, 0, 5000});
    EXPECT_FALSE(CastForward(0));
    EXPECT_FALSE(CastForward(-1));
    EXPECT_FALSE(CastForward(std::numeric_limits<float>::quiet_NaN()));
    auto hit = CastForward(std::numeric_limits<float>::infinity());
    ASSERT_TRUE(hit) << "an unlimited cast";
    // The near face is at 5000 - 0.5. The tolerance is wider than elsewhere because floats of this
    // size are about 0.0005 apart.
    EXPECT_NEAR(hit->distance, 4999.5f, 0.05f);
}

TEST_F(PhysicsRaycast, BoundsOfACollider) {
    SceneObject& o = Box("Crate", {1, 2, 3}, {2, 4, 6});
    o.GetComponent<BoxCollider>()->center = {0, 1, 0};
    o.transform().setLocalScale({2, 1, 1});
    world.Step(0);
    Bounds b = o.GetComponent<Collider>()->bounds();
    // The collider's centre offset adds to the position: y = 2 + 1 = 3. The extents are half the
    // scaled size, so x gives 2 * 2 / 2 = 2, while y and z are halved unscaled to 2 and 3.
    EXPECT_EQ(b.center, Vector3(1, 3, 3));
    EXPECT_EQ(b.extents, Vector3(2, 2, 3));
    EXPECT_EQ(b.min(), Vector3(-1, 1, 0));
    EXPECT_EQ(b.max(), Vector3(3, 5, 6));
    // Turned a quarter about y, the box's x and z extents swap.
    o.transform().setLocalScale({1, 1, 1});
    o.transform().setRotation(Quaternion::Euler(0, 90, 0));
    world.Step(0);
    b = o.GetComponent<Collider>()->bounds();
    // Size (2, 4, 6) has half sizes 1 and 3 in x and z, which trade places. The comparison is
    // approximate since a quarter turn isn't exact in floats.
    EXPECT_NEAR(b.extents.x, 3, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1, 1e-4f);
    o.SetActive(false);
    EXPECT_EQ(o.GetComponent<Collider>()->bounds().extents, Vector3::zero()) << "not simulated: empty";
}

} // namespace
} // namespace gw
