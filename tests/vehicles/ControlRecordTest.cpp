// The vehicle driven through its control record alone, as a script, a replay or a bot does,
// against the same inputs pressed on the on-screen pedals and lever.
#include "core/ControlRecord.h"

#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/physics/WheelCollider.h"

#include "VehicleTestSupport.h"

namespace gw::vehicletest {
namespace {

/// One input of the drive: from `frame` on, the pedal (or lever) is down until `until`.
struct Hold {
    int frame;
    int until;
    const char* control;  ///< "GasPedal", "BrakePedal" or "GearLever"
};

// Forward, coast, reverse with the lever, brake to a stop, forward again.
const Hold kDrive[] = {
    {5, 120, "GasPedal"}, {160, 162, "GearLever"}, {170, 240, "GasPedal"},
    {250, 300, "BrakePedal"}, {310, 312, "GearLever"}, {320, 380, "GasPedal"},
};
constexpr int kFrames = 420;

class ControlRecordDrive : public VehicleWorld {
protected:
    PlayerCar6& Drive() {
        PlayerCar6& c = Start();
        c.StartTheTask(nullptr, false);
        Frames(1);
        return c;
    }
    /// Runs the drive, calling `apply(hold, down)` for the frame a hold starts or ends:
    /// before that frame for touches, after it for the record. A touch is read in the frame's
    /// update, after its physics steps, so the record it fills drives from the next frame on,
    /// which is when a record written after the frame drives too.
    template <class Apply> void Run(bool afterFrame, Apply apply) {
        for (int f = 0; f < kFrames; ++f) {
            if (!afterFrame) ApplyDue(f, apply);
            world->Step(kFrame);
            if (afterFrame) ApplyDue(f, apply);
        }
    }
    template <class Apply> static void ApplyDue(int f, Apply& apply) {
        for (const Hold& h : kDrive) {
            if (f == h.frame) apply(h, true);
            if (f == h.until) apply(h, false);
        }
    }
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    Pose EndPose() { return {car->transform().position(), car->transform().rotation()}; }
};

TEST_F(ControlRecordDrive, TheRecordAloneDrivesAsThePedalsDo) {
    Drive();
    int finger = 1;
    Run(false, [&](const Hold& h, bool down) {
        if (down) world->input().TouchBegan(finger, ScreenOf(h.control));
        else world->input().TouchEnded(finger, ScreenOf(h.control));
        if (!down) ++finger;
    });
    Pose touched = EndPose();
    Vector3 start = rigPosition;

    Drive();
    int direction = 1;
    Run(true, [&](const Hold& h, bool down) {
        ControlRecord& r = car->Control;
        std::string_view control = h.control;
        if (control == "GasPedal") r.throttle = down ? 1.0f : 0.0f;
        if (control == "BrakePedal") r.brake = down ? 1.0f : 0.0f;
        if (control == "GearLever" && down) r.gearRequest = direction = -direction;
    });
    Pose recorded = EndPose();

    EXPECT_GT((touched.position - start).magnitude(), 5.0f) << "the pedals drove the truck";
    EXPECT_EQ(recorded.position, touched.position)
        << "record " << recorded.position.x << ", " << recorded.position.z << " vs pedals " << touched.position.x
        << ", " << touched.position.z;
    EXPECT_EQ(recorded.rotation, touched.rotation);
    EXPECT_EQ(car->movethecar, 1) << "the lever went back to forward";
}

TEST_F(ControlRecordDrive, ARecordAsksForPartThrottleAndAHeldGearAndHorn) {
    PlayerCar6& c = Drive();
    c.Control.throttle = 0.5f;
    Frames(2);
    float half = c.ColliderWheels[0]->motorTorque;
    c.Control.throttle = 1;
    Frames(1);
    EXPECT_FLOAT_EQ(half * 2, c.ColliderWheels[0]->motorTorque) << "torque follows the pedal's travel";
    c.Control = {};
    c.Control.gearRequest = -1;
    Frames(5);
    EXPECT_EQ(c.movethecar, -1) << "a held request is met once and kept";
    EXPECT_TRUE(Object("ReverseLights").activeInHierarchy());
    c.Control.horn = true;
    Frames(1);
    EXPECT_TRUE(c.HornSound->isPlaying());
    c.Control.horn = false;
    Frames(1);
    EXPECT_FALSE(c.HornSound->isPlaying());
}

TEST_F(ControlRecordDrive, TheRecordSteersPastAnIdleOnScreenWheel) {
    PlayerCar6& c = Drive();  // the steering wheel control is shown, untouched
    c.Control.steer = 0.5f;
    c.Control.throttle = 1;
    Frames(1);
    EXPECT_FLOAT_EQ(c.WheelsForSteer[0]->steerAngle, 17.5f) << "half of the 35-degree lock";
    EXPECT_FLOAT_EQ(c.WheelsForSteer[1]->steerAngle, 17.5f);
    Seconds(3);
    float yaw = c.transform().eulerAngles().y;
    EXPECT_GT(yaw, 20.0f) << "turned right";
    EXPECT_LT(yaw, 180.0f);
    EXPECT_FLOAT_EQ(c.Control.steer, 0.5f) << "the idle wheel did not take it back";
}

TEST_F(ControlRecordDrive, CoastingInGearSlowsTheTruckToAStop) {
    PlayerCar6& c = Drive();
    c.Control.throttle = 1;
    Seconds(4);
    c.Control.throttle = 0;
    Frames(1);
    float fast = c.CarSpeed;
    ASSERT_GT(fast, 5.0f);
    Seconds(15);
    EXPECT_LT(c.CarSpeed, 0.5f) << "from " << fast << " units/s the engine and tyres stop the truck";
}

} // namespace
} // namespace gw::vehicletest
