// The physics bookkeeping's self-check (PhysicsScene::MirrorFault) on a scene built by hand:
// consistent as built, and each kind of broken bookkeeping named.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

/// A body with two solid boxes, a trigger that follows it and a wheel, registered with a
/// scene of the test's own (the objects stay switched off, so the world's physics never
/// sees them).
class PhysicsMirror : public ::testing::Test {
protected:
    // Builds the truck so that every kind of record MirrorFault checks is present once or more:
    // Cab and Bed become solids, Zone a follower and Wheel a wheel of the same body.
    PhysicsMirror() {
        SceneObject& truck = world.CreateObject("Truck", nullptr, false);
        rb = &truck.AddComponent<RigidBody>();
        scene.Add(*rb);
        for (const char* name : {"Cab", "Bed", "Zone", "Wheel"}) {
            SceneObject& part = world.CreateObject(name, &truck.transform());
            // parts.size() is read before the push below, so the four parts sit at z = 0, 1, 2 and
            // 3.
            part.transform().setLocalPosition({0, 0, static_cast<float>(parts.size())});
            parts.push_back(&part);
        }
        for (int i = 0; i < 3; ++i) {
            auto& box = parts[i]->AddComponent<BoxCollider>();
            // Set before scene.Add, so the scene already meets Zone, the third box, as a trigger.
            box.isTrigger = i == 2;
            boxes.push_back(&box);
            scene.Add(box);
        }
        wheel = &parts[3]->AddComponent<WheelCollider>();
        scene.Add(*wheel);
    }
    ~PhysicsMirror() override {
        scene.Remove(*wheel);
        for (BoxCollider* box : boxes) scene.Remove(*box);
        scene.Remove(*rb);
    }
    // rb is the only body added here, so the front entry is its state. It is returned by reference
    // because the cases below break its records in place.
    BodyState& body() { return *scene.bodies().front(); }

    // Declared before scene and so destroyed after it: the registered components outlive the
    // scene.
    World world;
    PhysicsScene scene;
    RigidBody* rb = nullptr;
    std::vector<SceneObject*> parts;
    std::vector<BoxCollider*> boxes;
    WheelCollider* wheel = nullptr;
};

TEST_F(PhysicsMirror, ABuiltSceneIsConsistent) {
    ASSERT_EQ(body().solids.size(), 2u);
    ASSERT_EQ(body().followers.size(), 1u);
    ASSERT_EQ(body().wheels.size(), 1u);
    EXPECT_EQ(scene.MirrorFault(), "");
    // Cab has to be added again below, since the destructor removes every box from the scene.
    scene.Remove(*boxes[0]);
    EXPECT_EQ(scene.MirrorFault(), "") << "a removed collider waits outside the simulation";
    scene.Add(*boxes[0]);
    EXPECT_EQ(scene.MirrorFault(), "");
}

TEST_F(PhysicsMirror, EachBrokenRecordIsNamed) {
    std::vector<ColliderState*> noFollowers;
    std::vector<WheelCollider*> noWheels;
    // This and otherId must differ from the body's own values, or the swap would break nothing.
    Motion otherMotion = Motion::Kinematic;
    uint32_t otherId = 0;
    btTransform elsewhere(btQuaternion::getIdentity(), btVector3(0, 5, 0));
    // A swap by hand, as the transform is reached through a getter and a setter. The first call
    // lifts Zone from (0, 0, 2) to (0, 5, 0) and keeps the old place in elsewhere; the second puts
    // it back.
    auto moveFollower = [&] {
        btTransform was = body().followers[0]->object->getWorldTransform();
        body().followers[0]->object->setWorldTransform(elsewhere);
        elsewhere = was;
    };
    // Each breakage is a swap, so doing it twice mends it.
    const struct {
        const char* what;
        std::function<void()> swap;
        // A part of the expected fault text, looked up with find; an empty result, meaning no
        // fault, fails the case too.
        const char* named;
    } cases[] = {
        {"two slots exchanged", [&] { std::swap(body().solids[0]->slot, body().solids[1]->slot); }, "has slot"},
        {"solids out of compound order", [&] { std::swap(body().solids[0], body().solids[1]); },
         "is not its body's solid 0"},
        {"a follower not listed", [&] { std::swap(body().followers, noFollowers); },
         "moves with a body that does not list it"},
        {"a wheel not listed", [&] { std::swap(body().wheels, noWheels); }, "pushes a body that does not list it"},
        {"motion changed behind the pair filter's back", [&] { std::swap(body().motion, otherMotion); },
         "stale trigger or motion flags"},
        {"a body renumbered", [&] { std::swap(body().id, otherId); }, "the pair tag of another body"},
        {"a follower moved behind its body's back", moveFollower, "is not where its body puts it"},
    };
    // Each case is mended and checked before the next, so a fault can't be carried over and
    // mistaken for the next one's.
    for (const auto& c : cases) {
        c.swap();
        EXPECT_NE(scene.MirrorFault().find(c.named), std::string::npos) << c.what << ": " << scene.MirrorFault();
        c.swap();
        EXPECT_EQ(scene.MirrorFault(), "") << c.what << " mended";
    }
}

TEST_F(PhysicsMirror, AContactPairOnAFreedStateIsNamed) {
    // Never registered with the scene, so its address is as unknown there as that of a state
    // already freed.
    ColliderState elsewhere;
    EXPECT_EQ(scene.MirrorFault({body().solids[0], body().followers[0]}), "");
    EXPECT_NE(scene.MirrorFault({body().solids[0], &elsewhere}).find("freed collider state"), std::string::npos);
}

} // namespace
} // namespace gw
