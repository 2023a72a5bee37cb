// A four-wheeled vehicle on ray-cast wheels, driven the way the player's drivetrain drives
// it: engine torque 100 N·m divided by the gear ratio (2 in first gear) on four wheels,
// brake 500 N·m while the pedal is held and 10000 N·m when stopped, at the 0.02 s step.
#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/WheelCollider.h"

namespace gw {
namespace {

constexpr float kFirstGearTorque = 100.0f / 2;  ///< N·m per wheel
constexpr float kPedalBrake = 500;              ///< N·m
constexpr float kStoppedBrake = 10000;          ///< N·m

class PhysicsVehicle : public PhysicsFixture {
protected:
    /// Builds the vehicle on a ground slab tilted by slopeDegrees about x (positive: the
    /// vehicle faces downhill) and lets it settle with the stopped brake.
    void Build(float slopeDegrees = 0) {
        Quaternion tilt = Quaternion::Euler(slopeDegrees, 0, 0);
        SceneObject& ground = Box("Ground", tilt * Vector3(0, -0.5f, 0), {400, 1, 400});
        ground.transform().setRotation(tilt);
        truck = &world.CreateObject("Truck");
        truck->transform().SetPositionAndRotation(tilt * Vector3(0, 0.75f, 0), tilt);
        auto& box = truck->AddComponent<BoxCollider>();
        box.size = {1.8f, 0.6f, 4.0f};
        box.center = {0, 0.3f, 0};
        body = &Body(*truck, 400);
        // As the drivetrain does at creation: the centre of mass far down for stability.
        body->setCenterOfMass({body->centerOfMass().x, -1.4f, body->centerOfMass().z});
        const Vector3 corners[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
        for (Vector3 c : corners) {
            SceneObject& w = world.CreateObject("Wheel", &truck->transform());
            w.transform().setLocalPosition(c);
            auto& wheel = w.AddComponent<WheelCollider>();
            wheel.radius = 0.4f;
            wheels.push_back(&wheel);
        }
        Drive(0, kStoppedBrake, 100);
        start = truck->transform().position();
    }

    /// Steps with the given torque and brake on every wheel, with the drivetrain's drag.
    void Drive(float torque, float brake, int steps, float steer = 0) {
        for (int i = 0; i < steps; ++i) {
            body->drag = body->velocity().magnitude() / 150;
            for (size_t k = 0; k < wheels.size(); ++k) {
                wheels[k]->motorTorque = torque;
                wheels[k]->brakeTorque = brake;
                wheels[k]->steerAngle = k < 2 ? steer : 0;  // the front pair steers
            }
            Step();
        }
    }

    float speed() const { return body->velocity().magnitude(); }
    /// Signed speed along the vehicle's forward axis.
    float forwardSpeed() const { return Vector3::Dot(body->velocity(), truck->transform().forward()); }
    Vector3 moved() const { return truck->transform().position() - start; }
    /// Asleep in Bullet: its wheels are neither probed nor solved.
    bool parked() const { return !PhysicsScene::BulletBody(*body)->isActive(); }

    SceneObject* truck = nullptr;
    RigidBody* body = nullptr;
    std::vector<WheelCollider*> wheels;
    Vector3 start;
    float parkedCompression = 0;
};

TEST_F(PhysicsVehicle, SettlesOnItsSuspension) {
    Build();
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_GT(w->compression(), 0.01f) << "carrying a quarter of the weight";
        EXPECT_LT(w->compression(), 0.3f) << "not bottomed out";
    }
    EXPECT_LT(speed(), 0.01f);
    EXPECT_GT(truck->transform().position().y, 0.4f) << "the chassis rides above the ground";
    Drive(0, kStoppedBrake, 100);
    EXPECT_LT(moved().magnitude(), 0.005f) << "parked: no creep over two seconds";
    EXPECT_LT(Vector3::Angle(truck->transform().up(), Vector3::up()), 1.0f);
}

TEST_F(PhysicsVehicle, FirstGearTorqueAcceleratesAndTheWheelsRoll) {
    Build();
    Drive(kFirstGearTorque, 0, 150);  // three seconds on the gas
    EXPECT_GT(forwardSpeed(), 2.0f);
    EXPECT_LT(forwardSpeed(), 6.0f) << "500 N on 400 kg is a gentle start";
    EXPECT_GT(moved().z, 3.0f);
    EXPECT_LT(std::abs(moved().x), 0.05f) << "straight ahead";
    // Rolling without slip: rpm = v / r in revolutions per minute.
    float rolling = forwardSpeed() / 0.4f * 60 / (2 * 3.14159265f);
    for (WheelCollider* w : wheels) EXPECT_NEAR(w->rpm(), rolling, rolling * 0.05f);
    // A higher gear divides the torque by 3: slower, but still gaining speed.
    float v = forwardSpeed();
    Drive(100.0f / 3, 0, 50);
    EXPECT_GT(forwardSpeed(), v);
}

TEST_F(PhysicsVehicle, WithoutTorqueItStaysWhereItIs) {
    Build();
    Drive(0, 0, 150);
    EXPECT_LT(moved().magnitude(), 0.01f) << "no torque, no brake, flat ground: no motion";
    for (WheelCollider* w : wheels) EXPECT_NEAR(w->rpm(), 0, 0.5f);
}

TEST_F(PhysicsVehicle, ThePedalBrakeStopsItMuchSoonerThanCoasting) {
    Build();
    Drive(kFirstGearTorque, 0, 200);
    float v0 = forwardSpeed();
    ASSERT_GT(v0, 3.0f);
    // Coasting for two seconds loses little speed; braking for two seconds stops it.
    PhysicsVehicle* self = this;
    (void)self;
    Vector3 before = truck->transform().position();
    Drive(0, 0, 100);
    float coasting = forwardSpeed();
    EXPECT_GT(coasting, v0 * 0.7f) << "only rolling resistance and drag";
    before = truck->transform().position();
    int steps = 0;
    while (forwardSpeed() > 0.01f && steps < 500) {
        Drive(0, kPedalBrake, 1);
        ++steps;
    }
    float distance = (truck->transform().position() - before).magnitude();
    EXPECT_LT(steps, 75) << "stopped within 1.5 s";
    EXPECT_LT(distance, coasting * coasting / (2 * 3.0f)) << "decelerating at better than 3 m/s²";
    for (WheelCollider* w : wheels) EXPECT_NEAR(w->rpm(), 0, 1.0f) << "the brake holds the wheels";
    Vector3 stopped = truck->transform().position();
    Drive(0, kPedalBrake, 50);
    EXPECT_LT((truck->transform().position() - stopped).magnitude(), 0.01f) << "and it stays stopped";
}

TEST_F(PhysicsVehicle, NegativeTorqueReverses) {
    Build();
    Drive(-kFirstGearTorque, 0, 150);
    EXPECT_LT(forwardSpeed(), -2.0f);
    EXPECT_LT(moved().z, -3.0f);
    for (WheelCollider* w : wheels) EXPECT_LT(w->rpm(), -10);
    Drive(0, kPedalBrake, 100);
    EXPECT_NEAR(forwardSpeed(), 0, 0.01f);
}

TEST_F(PhysicsVehicle, SteeringTurnsTowardTheSideOfThePositiveAngle) {
    // Positive steer turns toward +x (rotation about +y turns +z toward +x); negative the other way.
    for (float steer : {25.0f, -25.0f}) {
        wheels.clear();
        world.UnloadSceneObjects();
        Build();
        Drive(kFirstGearTorque, 0, 100);
        Drive(kFirstGearTorque, 0, 150, steer);
        float yaw = Vector3::SignedAngle(Vector3::forward(), truck->transform().forward(), Vector3::up());
        EXPECT_GT(yaw * steer, 30 * std::abs(steer)) << "turned at least 30 degrees toward the steer side";
        EXPECT_GT(moved().x * steer, 0) << "drifted toward the steer side";
        EXPECT_LT(Vector3::Angle(truck->transform().up(), Vector3::up()), 10.0f) << "upright through the turn";
        Vector3 pos;
        Quaternion rot;
        wheels[0]->GetWorldPose(pos, rot);
        // The axle is untouched by the spin.
        float wheelYaw = Vector3::SignedAngle(truck->transform().right(), rot * Vector3::right(), truck->transform().up());
        EXPECT_NEAR(wheelYaw, steer, 0.5f) << "the front wheel's pose shows the steer";
    }
}

TEST_F(PhysicsVehicle, TheStoppedBrakeHoldsItOnAGentleSlope) {
    // Facing downhill on a 6 degree slope.
    Build(6);
    Drive(0, kStoppedBrake, 250);
    EXPECT_LT(moved().magnitude(), 0.01f) << "held for five seconds";
    // The other side: released, it rolls away down the slope.
    Drive(0, 0, 150);
    EXPECT_GT(forwardSpeed(), 1.5f) << "g·sin 6° is about 1 m/s²";
    // And the pedal brake stops it again.
    Drive(0, kPedalBrake, 100);
    EXPECT_LT(speed(), 0.01f);
}

TEST_F(PhysicsVehicle, FirstGearClimbsTheGentleSlope) {
    // Facing uphill on a 4 degree slope: 500 N of drive against 270 N of weight.
    Build(-4);
    Drive(kFirstGearTorque, 0, 200);
    EXPECT_GT(forwardSpeed(), 0.5f);
    EXPECT_GT(Vector3::Dot(moved(), truck->transform().forward()), 1.0f);
}

TEST_F(PhysicsVehicle, WheelPoseFollowsSuspensionAndSpin) {
    Build();
    Vector3 pos;
    Quaternion rot;
    WheelCollider& w = *wheels[0];
    w.GetWorldPose(pos, rot);
    Vector3 top = w.transform().position();
    // The wheel touches the ground: its centre is one radius up.
    EXPECT_NEAR(pos.y, 0.4f, 0.01f);
    EXPECT_NEAR((top - pos).magnitude(), 0.3f - w.compression(), 0.01f) << "drooped by the free travel";
    Drive(kFirstGearTorque, 0, 10);
    Quaternion before = rot;
    w.GetWorldPose(pos, rot);
    EXPECT_GT(Quaternion::Angle(before, rot), 1.0f) << "the wheel turns as it rolls";
    // Lifted off the ground, the wheel hangs at full travel.
    truck->transform().setPosition(truck->transform().position() + Vector3(0, 3, 0));
    Step();
    EXPECT_FALSE(w.isGrounded());
    w.GetWorldPose(pos, rot);
    EXPECT_NEAR((w.transform().position() - pos).magnitude(), 0.3f, 1e-3f);
}

TEST_F(PhysicsVehicle, AtRestItParksOnItsWheelsAndStaysWhereItStood) {
    Build();  // two seconds with the stopped brake: one to settle, one to count as at rest
    ASSERT_TRUE(parked());
    const uint64_t stamp = truck->transform().changeStamp();
    const float compression = wheels[0]->compression();
    Drive(0, kStoppedBrake, 250);
    EXPECT_TRUE(parked());
    EXPECT_EQ(truck->transform().changeStamp(), stamp) << "a parked body leaves its transform alone";
    EXPECT_EQ(moved().magnitude(), 0.0f);
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->isGrounded()) << "the wheels keep their last contact";
        EXPECT_EQ(w->rpm(), 0.0f);
    }
    EXPECT_EQ(wheels[0]->compression(), compression);
}

TEST_F(PhysicsVehicle, WhatWakesAParkedVehicle) {
    struct Case {
        const char* what;
        float slope;
        std::function<void()> act;
        std::function<bool()> woke;  ///< what shows it was woken, after the act
    };
    const Case cases[] = {
        {"motor torque", 0, [this] { Drive(kFirstGearTorque, 0, 50); },
         [this] { return forwardSpeed() > 0.3f; }},
        {"the brake let go on a slope", 6, [this] { Drive(0, 0, 100); },
         [this] { return forwardSpeed() > 1.0f; }},
        {"the wheel turned", 0, [this] { Drive(0, kStoppedBrake, 1, 20); },
         [this] { return !parked(); }},
        {"a crate dropped on it", 0,
         [this] {
             Body(Box("Crate", truck->transform().position() + Vector3(0, 2, 0), {1, 1, 1}), 600);
             Drive(0, kStoppedBrake, 60);
         },
         [this] { return wheels[0]->compression() > parkedCompression + 0.02f; }},
        {"the ground switched off", 0,
         [this] {
             world.Find("Ground")->SetActive(false);
             Drive(0, kStoppedBrake, 30);
         },
         [this] { return moved().y < -0.5f; }},
        {"lifted by its transform", 0,
         [this] {
             truck->transform().setPosition(start + Vector3(0, 1, 0));
             Drive(0, kStoppedBrake, 100);
         },
         [this] { return wheels[0]->isGrounded() && std::abs(moved().y) < 0.01f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wheels.clear();
        world.UnloadSceneObjects();
        Build(c.slope);
        ASSERT_TRUE(parked());
        parkedCompression = wheels[0]->compression();
        c.act();
        EXPECT_TRUE(c.woke());
    }
}

TEST_F(PhysicsVehicle, OnAMovingPlatformItNeverParks) {
    // A kinematic platform: the wheels do not touch it through a contact Bullet could wake
    // the body by, so a vehicle on it must stay awake to be lifted with it.
    Build();
    SceneObject& platform = Box("Platform", {30, 0, 0}, {8, 1, 8});  // its top 0.5 m up
    Body(platform, 1, true);
    truck->transform().setPosition({30, 1.25f, 0});
    Drive(0, kStoppedBrake, 200);
    EXPECT_FALSE(parked());
    const float y = truck->transform().position().y;
    for (int i = 1; i <= 50; ++i) {
        platform.GetComponent<RigidBody>()->MovePosition({30, 0.01f * static_cast<float>(i), 0});
        Drive(0, kStoppedBrake, 1);
    }
    Drive(0, kStoppedBrake, 50);
    EXPECT_NEAR(truck->transform().position().y - y, 0.5f, 0.02f) << "carried up with the platform";
}

TEST_F(PhysicsVehicle, TheSameDriveGivesTheSameResult) {
    Build();
    Drive(kFirstGearTorque, 0, 100, 10);
    Vector3 first = truck->transform().position();
    wheels.clear();
    world.UnloadSceneObjects();
    Build();
    Drive(kFirstGearTorque, 0, 100, 10);
    EXPECT_EQ(truck->transform().position().x, first.x);
    EXPECT_EQ(truck->transform().position().z, first.z);
}

} // namespace
} // namespace gw
