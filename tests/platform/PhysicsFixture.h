// A small physics scene builder for the physics tests: objects with colliders and bodies,
// stepped one physics step per frame.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace gw {

class PhysicsFixture : public ::testing::Test {
protected:
    /// Runs frames of exactly one physics step each.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Step(world.time().fixedDeltaTime);
    }

    SceneObject& Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                    bool trigger = false, Transform* parent = nullptr) {
        SceneObject& o = world.CreateObject(name, parent);
        o.transform().setPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return o;
    }

    /// A static slab whose top face is at height 0.
    SceneObject& Ground(Vector3 size = {200, 1, 200}) { return Box("Ground", {0, -size.y / 2, 0}, size); }

    RigidBody& Body(SceneObject& o, float mass = 1, bool kinematic = false) {
        auto& rb = o.AddComponent<RigidBody>();
        rb.mass = mass;
        rb.setKinematic(kinematic);
        return rb;
    }

    /// Every physics test checks the bookkeeping after each sync and step.
    PhysicsFixture() {
        physics.SetMirrorFaultHandler([](const std::string& fault) { ADD_FAILURE() << "physics bookkeeping: " << fault; });
    }

    World world;
    PhysicsWorld& physics = world.system<PhysicsWorld>();
};

} // namespace gw
