// Physics components set up from a scene file, as level designers write them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Writes a content folder with a build list and one scene, loads it through the scene manager,
// compares the loaded fields with the text, then steps the world to see that the components really
// act on each other.
TEST(PhysicsSceneFile, CollidersBodiesAndWheelsFromAScene) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("gw-physics-scene-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // Names the scene Yard, whose objects are in scenes/Yard.json. Both streams are temporaries,
    // closed and flushed at the end of their statements, so the files are complete before anything
    // is loaded.
    std::ofstream(dir / "build.json") << R"({"0": "Yard"})";
    std::ofstream(dir / "scenes/Yard.json") << R"({"objects": [
        {"id": 1, "name": "Ground", "components": [{"type": "MeshCollider", "fields": {"triangles": [
            [-20, 0, -20], [-20, 0, 20], [20, 0, 20], [-20, 0, -20], [20, 0, 20], [20, 0, -20]]}}]},
        {"id": 2, "name": "Crate", "position": [0, 3, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [2, 1, 2], "center": [0, 0.5, 0]}},
            {"type": "RigidBody", "fields": {"mass": 50, "drag": 0.5, "centerOfMass": [0, 0.5, 0]}}]},
        {"id": 3, "name": "Zone", "position": [5, 0, 0], "components": [
            {"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}}]},
        {"id": 4, "name": "Gate", "position": [-5, 1, 0], "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 4, "direction": 0}},
            {"type": "RigidBody", "fields": {"isKinematic": true}}]},
        {"id": 5, "name": "Wheel", "parent": 2, "components": [{"type": "WheelCollider", "fields": {
            "radius": 0.3, "suspensionDistance": 0.2, "spring": 20000, "damper": 2000,
            "motorTorque": 0, "brakeTorque": 100, "steerAngle": 10, "center": [0, 0, 0],
            "wheelMass": 10, "forwardStiffness": 1.2, "sidewaysStiffness": 0.8, "rollingResistance": 0.02}}]}
    ]})";
    WorldConfig config;
    // Set before the World is constructed, as the world gets its config there.
    config.contentDir = dir;
    World world(config);
    ASSERT_TRUE(world.scenes().LoadBuildList());
    std::string error;
    // Stops the test on failure, because the lookups below use the result of Find without checking
    // it.
    ASSERT_TRUE(world.scenes().LoadSceneNow("Yard", &error)) << error;

    auto* crate = world.Find("Crate")->GetComponent<RigidBody>();
    EXPECT_EQ(crate->mass, 50);
    EXPECT_EQ(crate->drag, 0.5f);
    EXPECT_EQ(crate->centerOfMass(), Vector3(0, 0.5f, 0));
    EXPECT_TRUE(world.Find("Gate")->GetComponent<RigidBody>()->isKinematic());
    auto* wheel = world.Find("Wheel")->GetComponent<WheelCollider>();
    // An exact comparison: 0.3 has no exact float, so the value read must round to the same float
    // as the literal.
    EXPECT_EQ(wheel->radius, 0.3f);
    EXPECT_EQ(wheel->spring, 20000);
    EXPECT_EQ(wheel->steerAngle, 10);
    // The wheel has no body of its own; its parent, id 2, is the crate, whose body it must find.
    EXPECT_EQ(wheel->attachedRigidBody(), crate);
    // Counts corner points, not triangles: two triangles of three points.
    EXPECT_EQ(world.Find("Ground")->GetComponent<MeshCollider>()->triangles.size(), 6u);

    // The crate lands on the mesh ground and rides on its wheel, at most 0.5 m (travel and
    // radius) above it.
    for (int i = 0; i < 200; ++i) world.Step(0.02f);
    EXPECT_TRUE(wheel->isGrounded());
    float y = world.Find("Crate")->transform().position().y;
    // The box is 1 m high and centred 0.5 above the origin, so y is the height of its underside.
    // Above 0.3, the wheel's radius, it is carried by the suspension; below 0.5 the spring is
    // partly pressed in.
    EXPECT_GT(y, 0.3f);
    EXPECT_LT(y, 0.5f);
    auto& physics = world.system<PhysicsWorld>();
    auto zoneHit = physics.Raycast(Ray({5, 10, 0}, Vector3::down()), 20);
    ASSERT_TRUE(zoneHit);
    EXPECT_EQ(zoneHit->collider->sceneObject().name(), "Zone");
    // The sphere's top is at y = 2, so a ray from y = 10 travels 8 m and meets it before the
    // ground.
    EXPECT_NEAR(zoneHit->distance, 8, 0.01f);
    // Lying along x, the capsule spans -7 to -3 and the ray at -6.5 meets it. Standing upright it
    // would span only -5.2 to -4.8 and be missed.
    auto gateHit = physics.Raycast(Ray({-6.5f, 1, -5}, Vector3::forward()), 20);
    ASSERT_TRUE(gateHit) << "the capsule lies along x, 4 m end to end";
    EXPECT_EQ(gateHit->collider->sceneObject().name(), "Gate");
    fs::remove_all(dir);
}

} // namespace
} // namespace gw
