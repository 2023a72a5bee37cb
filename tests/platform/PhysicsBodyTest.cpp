// Rigid bodies: falling, resting, drag, kinematic moves, centre of mass, compound shapes,
// teleports and switching on and off.
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"

namespace gw {
namespace {

// Adds nothing to the fixture; it gives these tests their own suite name. The world, the physics
// system and the helpers Box, Body, Ground and Step come from PhysicsFixture.
class PhysicsBodies : public PhysicsFixture {};

TEST_F(PhysicsBodies, ADynamicBoxFallsAndRestsOnBoxOrMeshGround) {
    for (bool mesh : {false, true}) {
        // A world of its own for each kind of ground, so the box run leaves nothing behind for the
        // mesh run.
        World w;
        SceneObject& ground = w.CreateObject("Ground");
        if (mesh) {
            // Two triangles form a 100 × 100 square at y = 0, wound so that their normals point
            // up. The box ground has its top at -0.5 + 0.5 = 0 as well, so both runs share the
            // expected heights.
            ground.AddComponent<MeshCollider>().triangles = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50},
                                                             {-50, 0, -50}, {50, 0, 50}, {50, 0, -50}};
        } else {
            ground.transform().setPosition({0, -0.5f, 0});
            ground.AddComponent<BoxCollider>().size = {100, 1, 100};
        }
        SceneObject& crate = w.CreateObject("Crate");
        crate.transform().setPosition({0, 5, 0});
        crate.AddComponent<BoxCollider>();
        auto& rb = crate.AddComponent<RigidBody>();
        rb.mass = 20;
        // 25 steps of 0.02 s are 0.5 s; the crate has dropped about 1.23 m and is still well above
        // the ground.
        for (int i = 0; i < 25; ++i) w.Step(0.02f);
        // After 0.5 s of free fall: v = g t, dropped g t² / 2.
        EXPECT_NEAR(rb.velocity().y, -9.81f * 0.5f, 0.2f) << (mesh ? "mesh" : "box");
        EXPECT_NEAR(crate.transform().position().y, 5 - 0.5f * 9.81f * 0.25f, 0.15f);
        // Three more seconds. The fall of 4.5 m takes about 0.96 s in all, which leaves the crate
        // time to come to rest with its centre half a unit up.
        for (int i = 0; i < 150; ++i) w.Step(0.02f);
        EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f) << (mesh ? "mesh" : "box") << ": resting";
        EXPECT_NEAR(rb.velocity().magnitude(), 0, 0.05f);
        EXPECT_EQ(rb.position(), crate.transform().position());
    }
}

TEST_F(PhysicsBodies, LinearDragSlowsAFreeBody) {
    // Without gravity, drag d gives v' = v / (1 + d·dt) per step: 50 steps of d = 1 from 10 m/s.
    SceneObject& puck = Box("Puck", {0, 10, 0});
    auto& rb = Body(puck);
    // Leaves drag as the only thing that can change the velocity.
    rb.useGravity = false;
    rb.setVelocity({10, 0, 0});
    Step(50);
    EXPECT_NEAR(rb.velocity().x, 10, 1e-3f) << "no drag: no loss";
    rb.drag = 1;
    Step(50);
    // 1.02 to the power of 50 is about 2.69, so roughly 3.72 m/s are left.
    EXPECT_NEAR(rb.velocity().x, 10 / std::pow(1.02f, 50.0f), 0.01f);
    // The divisor is 1 + 150 · 0.02 = 4, so 3.72 m/s becomes about 0.93. A factor of 1 - d·dt
    // would be -2 and turn the puck round.
    rb.drag = 150;  // far beyond 1/dt: still slows smoothly, never reverses
    Step(1);
    EXPECT_GT(rb.velocity().x, 0);
    EXPECT_LT(rb.velocity().x, 1);
}

TEST_F(PhysicsBodies, KinematicMoveTargetsAreReachedAtTheNextStep) {
    SceneObject& car = Box("Car", {0, 0, 0});
    auto& rb = Body(car, 1, true);
    // On a kinematic body this only sets a target; body and transform keep their pose until the
    // next step.
    rb.MovePosition({0, 0, 2});
    rb.MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(rb.position(), Vector3(0, 0, 0)) << "not before the step";
    Step();
    EXPECT_EQ(rb.position(), Vector3(0, 0, 2));
    EXPECT_EQ(car.transform().position(), Vector3(0, 0, 2));
    EXPECT_EQ(car.transform().rotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(car.transform().eulerAngles().y, 90, 1e-3f);
    // A target is used up by the step that reaches it, so further steps move nothing.
    Step(5);
    EXPECT_EQ(car.transform().position(), Vector3(0, 0, 2)) << "a kinematic body stays put without targets";
}

TEST_F(PhysicsBodies, AKinematicBodyPushesADynamicOneWithoutBeingPushed) {
    Ground();
    SceneObject& ball = world.CreateObject("Ball");
    ball.transform().setPosition({0, 0.5f, 3});
    ball.AddComponent<SphereCollider>();
    auto& ballBody = Body(ball, 1);
    SceneObject& pusher = Box("Pusher", {0, 0.5f, 0}, {2, 1, 1});
    auto& pusherBody = Body(pusher, 1, true);
    for (int i = 1; i <= 100; ++i) {
        // Each target is absolute, not an offset from the last, so the pusher must end at z = 0.05
        // · 100 = 5 whatever the contact with the ball does.
        pusherBody.MovePosition({0, 0.5f, 0.05f * i});  // 2.5 m/s forward
        Step();
    }
    // The ball started at z = 3, so it can only have come this far by being pushed.
    EXPECT_GT(ball.transform().position().z, 5.4f) << "the ball was shoved ahead of the pusher";
    EXPECT_EQ(pusher.transform().position(), Vector3(0, 0.5f, 5)) << "the pusher kept its path exactly";
    EXPECT_GT(ballBody.velocity().z, 1.0f);
}

TEST_F(PhysicsBodies, ALowCentreOfMassKeepsATallBoxUpright) {
    // A 1 × 3 × 1 box tipped by 30 degrees falls over with its centre of mass at the middle,
    // and rights itself with it near the bottom face.
    for (float comY : {0.0f, -1.4f}) {
        World w;
        auto& p = w.system<PhysicsWorld>();
        (void)p;
        SceneObject& ground = w.CreateObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {100, 1, 100};
        SceneObject& post = w.CreateObject("Post");
        // Tilted by 30 degrees, the lowest corner lies 1.5 · cos 30° + 0.5 · sin 30° = 1.55 below
        // the centre. At a height of 1.6 the post starts just clear of the ground.
        post.transform().setPosition({0, 1.6f, 0});
        post.transform().setRotation(Quaternion::Euler(0, 0, 30));
        post.AddComponent<BoxCollider>().size = {1, 3, 1};
        auto& rb = post.AddComponent<RigidBody>();
        rb.mass = 10;
        // The post tips over once its centre of mass passes beyond the bottom edge. At mid-height
        // that takes atan(0.5 / 1.5), about 18 degrees, so 30 is too far. At -1.4, only 0.1 above
        // the bottom face, it takes about 79 degrees, so the post swings back.
        rb.setCenterOfMass({0, comY, 0});
        EXPECT_EQ(rb.centerOfMass(), Vector3(0, comY, 0));
        for (int i = 0; i < 250; ++i) w.Step(0.02f);
        float tilt = Vector3::Angle(post.transform().up(), Vector3::up());
        if (comY == 0) EXPECT_GT(tilt, 60) << "toppled";
        else EXPECT_LT(tilt, 5) << "righted itself";
    }
}

TEST_F(PhysicsBodies, ChildCollidersFormOneCompoundBody) {
    Ground();
    // A dumbbell: two end boxes on children of one body, a gap between them.
    SceneObject& bar = world.CreateObject("Bar");
    bar.transform().setPosition({0, 3, 0});
    // The bar carries the body but no collider of its own; its whole shape comes from the two
    // children.
    auto& rb = Body(bar, 5);
    Box("Left", {-2, 3, 0}, Vector3::one(), false, &bar.transform());
    Box("Right", {2, 3, 0}, Vector3::one(), false, &bar.transform());
    Step(200);
    // The children's centres are level with the bar's origin, so the bar rests at half a box
    // height.
    EXPECT_NEAR(bar.transform().position().y, 0.5f, 0.03f) << "resting on both end boxes";
    EXPECT_EQ(bar.transform().Find("Left")->sceneObject().GetComponent<Collider>()->attachedRigidBody(), &rb);
    // Nothing at the middle: a ray down through the gap reaches the ground.
    auto hit = physics.Raycast(Ray({0, 5, 0}, Vector3::down()), 10);
    // ASSERT, because the next line dereferences the hit.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->sceneObject().name(), "Ground");
    hit = physics.Raycast(Ray({2, 5, 0}, Vector3::down()), 10);
    EXPECT_EQ(hit->collider->sceneObject().name(), "Right");
}

TEST_F(PhysicsBodies, CollidersFollowReparentingBetweenBodiesAndTheScene) {
    SceneObject& hook = Box("Hook", {0, 5, 0});
    auto& hookBody = Body(hook, 1, true);
    SceneObject& load = Box("Load", {3, 0.5f, 0});
    Collider& loadCollider = *load.GetComponent<Collider>();
    EXPECT_EQ(loadCollider.attachedRigidBody(), nullptr) << "static at first";
    load.transform().SetParent(&hook.transform());
    // A world position, one unit below the hook; this offset is what the load must keep when the
    // hook moves.
    load.transform().setPosition({0, 4, 0});
    // The change of parent is checked only after a step, here and again when the load is let go.
    Step();
    EXPECT_EQ(loadCollider.attachedRigidBody(), &hookBody);
    hookBody.MovePosition({10, 5, 0});
    Step();
    // The load has no body of its own. The hook moved by 10 in x, and the load kept its place one
    // unit below.
    EXPECT_EQ(load.transform().position(), Vector3(10, 4, 0));
    // From above, the hook's box hides the load. The next ray runs level at y = 4, under the
    // hook's lower face at 4.5, so it can meet only the load.
    EXPECT_EQ(physics.Raycast(Ray({10, 10, 0}, Vector3::down()), 10)->collider, hook.GetComponent<Collider>());
    EXPECT_EQ(physics.Raycast(Ray({10, 4, -5}, Vector3::forward()), 10)->collider, &loadCollider)
        << "the load moved with the hook";
    load.transform().SetParent(nullptr);
    Step();
    EXPECT_EQ(loadCollider.attachedRigidBody(), nullptr) << "placed: static again";
    hookBody.MovePosition({20, 5, 0});
    Step();
    EXPECT_EQ(load.transform().position(), Vector3(10, 4, 0)) << "the load stays where it was placed";
    // The ray finds the load at its place, so the static collider was left there and did not
    // travel on with the hook.
    EXPECT_EQ(physics.Raycast(Ray({10, 4, -5}, Vector3::forward()), 10)->collider, &loadCollider);
}

TEST_F(PhysicsBodies, SettingTheTransformOfADynamicBodyTeleportsIt) {
    Ground();
    SceneObject& crate = Box("Crate", {0, 0.5f, 0});
    auto& rb = Body(crate, 1);
    Step(20);
    crate.transform().setPosition({30, 10, 0});
    // One step of falling drops the crate by only a few millimetres, so a height above 9.9 shows
    // that it was moved and not pulled back to its old place.
    Step();
    EXPECT_NEAR(crate.transform().position().x, 30, 1e-4f);
    EXPECT_GT(crate.transform().position().y, 9.9f) << "now falling from the new place";
    rb.MovePosition({-5, 3, 0});
    // No step in between, unlike a kinematic body, which waits for the next one.
    EXPECT_EQ(rb.position(), Vector3(-5, 3, 0)) << "a dynamic body is placed at once";
    EXPECT_EQ(crate.transform().position(), Vector3(-5, 3, 0));
}

TEST_F(PhysicsBodies, SwitchingABodyOffFreezesItAndOnResumes) {
    SceneObject& crate = Box("Crate", {0, 10, 0});
    auto& rb = Body(crate, 1);
    // Taken while body and collider are both in the simulation, so switching off must lower it by
    // two and switching on must bring it back.
    int before = physics.simulatedObjectCount();
    Step(10);
    Vector3 v = rb.velocity();
    crate.SetActive(false);
    EXPECT_EQ(physics.simulatedObjectCount(), before - 2) << "body and collider left";
    Vector3 p = crate.transform().position();
    Step(10);
    EXPECT_EQ(crate.transform().position(), p);
    crate.SetActive(true);
    EXPECT_EQ(physics.simulatedObjectCount(), before);
    // The velocity is compared before any new step, so gravity has not yet added to it.
    EXPECT_EQ(rb.velocity(), v) << "keeps its velocity across the pause";
    Step();
    EXPECT_LT(crate.transform().position().y, p.y);
}

TEST_F(PhysicsBodies, RemovingTheRigidBodyLeavesItsCollidersStatic) {
    SceneObject& crate = Box("Crate", {0, 10, 0});
    auto& rb = Body(crate, 1);
    Step(5);
    // Destroys the component only; the object and its box stay.
    world.Destroy(rb);
    Step();  // destroyed at the end of this frame
    float y = crate.transform().position().y;
    Step(10);
    EXPECT_EQ(crate.transform().position().y, y) << "no longer falls";
    EXPECT_EQ(crate.GetComponent<Collider>()->attachedRigidBody(), nullptr);
    // There is no ground in this test, so the crate is all the ray can hit.
    EXPECT_TRUE(physics.Raycast(Ray({0, 20, 0}, Vector3::down()), 20)) << "still a collider";
}

TEST_F(PhysicsBodies, SwitchingKinematicOnAndOff) {
    Ground();
    SceneObject& crate = Box("Crate", {0, 5, 0});
    auto& rb = Body(crate, 1, true);
    Step(10);
    EXPECT_EQ(crate.transform().position(), Vector3(0, 5, 0)) << "kinematic: gravity does not act";
    rb.setKinematic(false);
    // 0.2 s of fall is about 0.2 m, enough to get below 4.9.
    Step(10);
    EXPECT_LT(crate.transform().position().y, 4.9f) << "dynamic: falls";
    // The crate is falling at about 2 m/s at this moment. Going kinematic has to end that motion,
    // or the next ten steps would carry it about 0.4 m further.
    rb.setKinematic(true);
    float y = crate.transform().position().y;
    Step(10);
    EXPECT_NEAR(crate.transform().position().y, y, 1e-5f);
}

TEST_F(PhysicsBodies, NonFiniteInputIsRefused) {
    SceneObject& crate = Box("Crate", {0, 5, 0});
    auto& rb = Body(crate, 1);
    // Just one bad component: the whole vector has to be refused, since a NaN would spread to the
    // position with the next step.
    rb.setVelocity({std::nanf(""), 0, 0});
    // A dynamic body is placed at once, so this value would reach the transform without waiting
    // for a step.
    rb.MovePosition({0, INFINITY, 0});
    Step();
    EXPECT_TRUE(std::isfinite(crate.transform().position().x));
    EXPECT_TRUE(std::isfinite(crate.transform().position().y));
}

} // namespace
} // namespace gw
