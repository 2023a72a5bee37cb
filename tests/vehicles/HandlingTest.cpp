// The shipped truck on flat ground: how far the brake pedal stops it from speed and how far
// its steering turns at speed, both while it stays on its wheels.
#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

#include "VehicleTestSupport.h"

namespace gw::vehicletest {
namespace {

class Handling : public VehicleWorld {
protected:
    PlayerCar6& Drive() {
        PlayerCar6& c = Start();
        c.StartTheTask(nullptr, false);
        Frames(1);
        body = Object("Truck").GetComponent<RigidBody>();
        return c;
    }
    float Speed() const { return body->velocity().magnitude(); }
    float Up() { return (Object("Truck").transform().rotation() * Vector3::up()).y; }
    /// Full gas, straight, until the truck does `speed`.
    void SpeedUpTo(float speed) {
        car->Control.throttle = 1;
        for (int i = 0; i < 60 * 50 && Speed() < speed; ++i) Frames(1);
        ASSERT_GE(Speed(), speed) << "the truck does not reach " << speed << " m/s";
    }
    RigidBody* body = nullptr;
};

TEST_F(Handling, TheBrakePedalStopsTheTruckFromSpeedWithinAFewLengths) {
    // Mean deceleration v² / 2d of a truck's firm stop: more than twice the 2 m/s² the old
    // 500 N·m gave, less than the tyres' grip, which would skid it. The brake wins over a
    // gas pedal still held by another finger.
    struct Row {
        float speed;
        bool gasStillHeld;
        float shortest, longest;  ///< m
    } rows[] = {
        {5, false, 1.2f, 3.2f}, {10, false, 5.5f, 11}, {14, false, 11, 20}, {10, true, 5.5f, 11},
    };
    for (const Row& r : rows) {
        Drive();
        SpeedUpTo(r.speed);
        float from = Speed();
        Vector3 start = Object("Truck").transform().position();
        if (!r.gasStillHeld) car->Control.throttle = 0;
        car->Control.brake = 1;
        float lowestUp = 1;
        int frames = 0;
        for (; frames < 60 * 10 && Speed() > 0.05f; ++frames) {
            Frames(1);
            lowestUp = std::min(lowestUp, Up());
        }
        float distance = (Object("Truck").transform().position() - start).magnitude();
        SCOPED_TRACE(testing::Message() << "from " << from << " m/s" << (r.gasStillHeld ? " with the gas held" : ""));
        EXPECT_LT(frames, 60 * 10) << "never stopped";
        EXPECT_GE(distance, r.shortest);
        EXPECT_LE(distance, r.longest);
        EXPECT_GT(lowestUp, 0.97f) << "pitched over by more than 14 degrees";
    }
}

TEST_F(Handling, AtSpeedTheSteeringLockNarrowsAndTheTruckStaysOnItsWheels) {
    // Full lock held for three seconds at each speed, through the control record (as every
    // steering control steers). At walking pace the wheels turn their full 35 degrees; at
    // speed the truck is taken round a curve at about 0.4 g sideways (speed × turning rate):
    // a firm turn, well within the tyres' grip, with no spin and no wheel lifted.
    const float speeds[] = {2, 5, 10, 14, 20};
    for (float speed : speeds) {
        Drive();
        SpeedUpTo(speed);
        car->Control.steer = 1;
        float widest = 0, lowestUp = 1, mostSideways = 0, leastSideways = 100;
        for (int i = 0; i < 150; ++i) {
            // The gas held or let go to keep about the speed, as a driver does in a bend.
            car->Control.throttle = Speed() < speed ? 1.0f : 0.0f;
            Frames(1);
            widest = std::max(widest, std::abs(car->WheelsForSteer[0]->steerAngle));
            lowestUp = std::min(lowestUp, Up());
            float sideways = Speed() * std::abs(body->angularVelocity().y);
            mostSideways = std::max(mostSideways, sideways);
            if (i >= 50) leastSideways = std::min(leastSideways, sideways);  // once in the bend
        }
        SCOPED_TRACE(testing::Message() << "at " << speed << " m/s");
        if (speed <= 2) {
            EXPECT_EQ(widest, 35.0f) << "the full lock at walking pace";
        }
        EXPECT_LT(mostSideways, 4.6f) << "m/s² sideways: beyond the lock's 4, toward a skid";
        if (speed >= 5) {
            EXPECT_GT(leastSideways, 2.5f) << "m/s² sideways: the lock still turns it firmly";
        }
        EXPECT_GT(lowestUp, 0.97f) << "rolled more than 14 degrees";
    }
}

} // namespace
} // namespace gw::vehicletest
