// The four steering controls on the truck: the wheel tags, the wheel's finger circling, the
// buttons' held rate against their return routines, tilt, and the joystick's bar ends.
#include <cmath>
#include <functional>
#include <optional>

#include "platform/math/MathUtil.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/SteerButtons6.h"
#include "vehicles/SteerWheel6.h"
#include "vehicles/TiltControl6.h"
#include "vehicles/TwoWayJoystick6.h"

#include "VehicleTestSupport.h"

namespace gw::vehicletest {
namespace {

enum SteerID { kWheel = 0, kButtons = 1, kTilt = 2, kJoystick = 3 };

class Steering : public VehicleWorld {
protected:
    /// The truck started with the chosen control; `sense` is the second wheel's tag.
    PlayerCar6& Drive(int steerID, const char* sense = "1") {
        rigOverrides = nlohmann::json::array({{{"object", "1/52"}, {"tag", sense}}});
        PlayerCar6& c = Start("Truck", steerID);
        c.StartTheTask(nullptr, false);
        Frames(1);
        return c;
    }
    float SteerAngle() const { return car->WheelsForSteer[0]->steerAngle; }
    /// A finger on the drawn wheel at `degrees` from screen up toward screen right.
    Vector2 OnWheel(float degrees) {
        Vector2 pivot = Get<SteerWheel6>("SteeringWheelControl").PivotPoint;
        float a = degrees * kDeg2Rad;
        return pivot + Vector2{std::sin(a), std::cos(a)} * 110.0f;
    }
};

TEST_F(Steering, TheWheelTagSetsTheSteeringScaleOfHalfATurn) {
    Drive(kWheel);
    auto& wheel = Get<SteerWheel6>("SteeringWheelControl");
    EXPECT_FLOAT_EQ(wheel.MaxSteerAngle, 0.194f) << "35 / 180 to the nearest thousandth";
    PressAt(1, OnWheel(0));
    EXPECT_TRUE(holder->ControlsTouched);
    for (int a = 30; a <= 270; a += 30) MoveTo(1, OnWheel(static_cast<float>(a % 360)));
    EXPECT_EQ(wheel.FinalAngle, 180.0f) << "three quarters of a turn stop at half a turn";
    Frames(1);
    EXPECT_NEAR(SteerAngle(), 34.92f, 1e-3f);
    // At full lock the wheel's mark is at its bottom: full lock is not drawn as straight.
    Vector2 mark = ScreenOf("SteerWheelMark"), pivot = wheel.PivotPoint;
    EXPECT_LT(mark.y, pivot.y - 50.0f) << "mark at " << mark.x << ", " << mark.y;
    // Let go: the wheel springs back at 360 degrees per second and stops at the centre.
    Lift(1);
    EXPECT_FALSE(holder->ControlsTouched);
    Seconds(0.25f);
    EXPECT_NEAR(wheel.FinalAngle, 180 - 360 * 0.25f, 360 * kFrame + 1e-3f);
    float least = wheel.FinalAngle;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        least = std::min(least, wheel.FinalAngle);
    }
    EXPECT_EQ(wheel.FinalAngle, 0.0f);
    EXPECT_EQ(least, 0.0f) << "no overshoot past the centre";
}

TEST_F(Steering, TheDrawnWheelTurnsWithTheFinger) {
    Drive(kWheel);
    PressAt(1, OnWheel(0));
    for (int a = 15; a <= 90; a += 15) MoveTo(1, OnWheel(static_cast<float>(a)));
    Frames(1);
    // A quarter turn clockwise takes the mark from the top of the wheel to its right.
    Vector2 mark = ScreenOf("SteerWheelMark"), pivot = Get<SteerWheel6>("SteeringWheelControl").PivotPoint;
    EXPECT_GT(mark.x - pivot.x, 50.0f) << "mark at " << mark.x << ", " << mark.y;
    EXPECT_NEAR(mark.y, pivot.y, 10.0f);
    EXPECT_GT(SteerAngle(), 0.0f) << "and the truck steers right";
    EXPECT_GT(car->Control.steer, 0.0f) << "through the vehicle's control record";
}

TEST_F(Steering, CirclingPastTheTopIsASmallStepNotAFullTurn) {
    struct Row {
        float from, to, step;
    } rows[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 181, -179}, {180, 0, -180}, {90, 91, 1}};
    for (const Row& r : rows) EXPECT_EQ(SteerWheel6::FoldStep(r.from, r.to), r.step) << r.from << " -> " << r.to;
    // The same through a finger: 350 to 10 degrees turns the wheel by +20.
    Drive(kWheel);
    auto& wheel = Get<SteerWheel6>("SteeringWheelControl");
    PressAt(1, OnWheel(350));
    MoveTo(1, OnWheel(10));
    EXPECT_NEAR(wheel.FinalAngle, 20.0f, 1e-3f);
}

TEST_F(Steering, AFingerThatSlidOntoTheWheelDoesNotTurnIt) {
    Drive(kWheel);
    PressAt(1, {960, 540});  // down on the world
    MoveTo(1, OnWheel(0));
    MoveTo(1, OnWheel(90));
    EXPECT_EQ(Get<SteerWheel6>("SteeringWheelControl").FinalAngle, 0.0f);
    EXPECT_FALSE(holder->ControlsTouched);
}

TEST_F(Steering, AMinusOneSenseTagReversesEveryControl) {
    // Each control is brought to the same state once with sense 1 and once with -1.
    struct Row {
        int steerID;
        std::function<void()> act;
    } rows[] = {
        {kWheel, [this] { Get<SteerWheel6>("SteeringWheelControl").FinalAngle = 100; }},
        {kButtons, [this] { Press(1, "SteerRightButton"); Seconds(0.2f); }},
        {kTilt, [this] { world->input().SetAcceleration({0.2f, 0, -1}); }},
        {kJoystick, [this] { Get<TwoWayJoystick6>("JoystickControl").Thumb->setLocalPosition({-1, 0, -0.1f}); }},
    };
    for (const Row& r : rows) {
        float angles[2];
        for (int s = 0; s < 2; ++s) {
            Drive(r.steerID, s == 0 ? "1" : "-1");
            r.act();
            Frames(2);  // a value set in a frame reaches the wheels at the next physics step
            angles[s] = SteerAngle();
        }
        EXPECT_NE(angles[0], 0.0f) << "control " << r.steerID;
        EXPECT_NEAR(angles[1], -angles[0], 1e-4f) << "control " << r.steerID;
    }
}

TEST_F(Steering, ButtonsSteerAtTwiceTheMaximumAndReturnOnlyWhenLetGo) {
    Drive(kButtons);
    auto& buttons = Get<SteerButtons6>("SteerButtonsControl");
    const float oneFrame = 70 * kFrame;
    Press(1, "SteerRightButton");
    Seconds(0.25f);
    EXPECT_NEAR(buttons.SteerValue, 70 * 0.25f, oneFrame) << "70 degrees per second with nothing pulling back";
    Seconds(0.5f);
    EXPECT_EQ(buttons.SteerValue, 35.0f) << "held at the maximum";
    // The release pulls back at 50 per second...
    Lift(1);
    Seconds(0.2f);
    EXPECT_NEAR(buttons.SteerValue, 35 - 50 * 0.2f, 50 * kFrame * 2);
    // ...and a press before the wheels are straight turns at the full 70 per second: the
    // return does not fight the held button.
    float before = buttons.SteerValue;
    Press(2, "SteerLeftButton");
    Seconds(0.25f);
    EXPECT_NEAR(before - buttons.SteerValue, 70 * 0.25f, oneFrame + 1);
    // Taps in quick succession leave one return, not one per tap: still 50 per second.
    for (int finger = 3; finger < 6; ++finger) {
        Lift(finger - 1);
        Frames(2);
        Press(finger, "SteerLeftButton");
        Frames(2);
    }
    Seconds(0.5f);
    EXPECT_EQ(buttons.SteerValue, -35.0f);
    Lift(5);
    Seconds(0.2f);
    EXPECT_NEAR(buttons.SteerValue, -35 + 50 * 0.2f, 50 * kFrame * 2) << "one return after many taps";
    Seconds(1.0f);
    EXPECT_EQ(buttons.SteerValue, 0.0f) << "the return ends at exactly 0";
    EXPECT_EQ(SteerAngle(), 0.0f);
}

TEST_F(Steering, TwoFingersPressBothButtonsInOneFrame) {
    Drive(kButtons);
    auto& buttons = Get<SteerButtons6>("SteerButtonsControl");
    world->input().TouchBegan(1, ScreenOf("SteerLeftButton"));
    world->input().TouchBegan(2, ScreenOf("SteerRightButton"));
    Frames(1);
    EXPECT_EQ(buttons.LeftButtFingTouch, 1);
    EXPECT_EQ(buttons.RightButtFingTouch, 2);
    EXPECT_EQ(buttons.LeftButton->localScale(), Vector3(0.9f, 0.9f, 0.9f));
    EXPECT_EQ(buttons.RightButton->localScale(), Vector3(0.9f, 0.9f, 0.9f));
    Seconds(0.3f);
    EXPECT_EQ(buttons.SteerValue, 0.0f) << "left and right cancel";
    // Lifting the left finger clears the flag even though the right button is still held.
    Lift(1);
    EXPECT_FALSE(holder->ControlsTouched);
    EXPECT_EQ(buttons.RightButtFingTouch, 2);
    EXPECT_EQ(buttons.LeftButton->localScale(), Vector3(1.2f, 1.2f, 1.2f));
    EXPECT_EQ(buttons.RightButton->localScale(), Vector3(0.9f, 0.9f, 0.9f));
}

TEST_F(Steering, TiltFollowsTheDeviceWithinTheMaximum) {
    Drive(kTilt);
    struct Row {
        float tilt, angle;
    } rows[] = {{0, 0}, {0.2f, 10}, {-0.2f, -10}, {2, 35}, {-2, -35}};
    for (const Row& r : rows) {
        world->input().SetAcceleration({r.tilt, 0, -1});
        Frames(1);
        EXPECT_NEAR(SteerAngle(), r.angle, 1e-4f) << "tilt " << r.tilt << " g: 2500 x tilt x 0.02 s, clamped to 35";
    }
}

TEST_F(Steering, TheJoystickEndsGiveFullSteeringAndReleaseCentresIt) {
    // Wherever the truck stands, its controls keep their depth in front of their camera.
    for (float z : {0.0f, 40.0f}) {
        rigPosition = {0, 0, z};
        Drive(kJoystick);
        auto& stick = Get<TwoWayJoystick6>("JoystickControl");
        Vector2 at = ScreenOf("JoystickThumb");
        PressAt(1, at);
        EXPECT_TRUE(holder->ControlsTouched);
        // Drag left in small steps (the thumb follows only while the finger is on it), past the end.
        for (int i = 0; i < 12; ++i) MoveTo(1, at = at + Vector2{-40, 0});
        EXPECT_FLOAT_EQ(stick.SteerValue, 1) << "left end, truck at z " << z;
        Frames(1);
        EXPECT_NEAR(SteerAngle(), 35.0f, 1e-3f);
        for (int i = 0; i < 24; ++i) MoveTo(1, ScreenOf("JoystickThumb") + Vector2{40, 0});
        EXPECT_FLOAT_EQ(stick.SteerValue, -1) << "right end, truck at z " << z;
        Lift(1);
        EXPECT_EQ(stick.Thumb->localPosition(), Vector3::zero()) << "back at its origin in the release frame";
        EXPECT_NEAR(stick.SteerValue, 0, 1e-5f) << "the origin is the bar's centre";
        EXPECT_FALSE(holder->ControlsTouched);
    }
}

TEST_F(Steering, OnlyTheFirstTwoWheelsAreSteered) {
    PlayerCar6& c = Drive(kTilt);
    SceneObject& control = Object("TiltControl");
    control.SendByName("ChangeWheelsForSteer", c.ColliderWheels);  // all four
    world->input().SetAcceleration({0.2f, 0, -1});
    Frames(1);
    EXPECT_EQ(Get<TiltControl6>("TiltControl").WheelsToSteer.size(), 2u);
    EXPECT_NEAR(c.ColliderWheels[1]->steerAngle, 10, 1e-4f);
    EXPECT_EQ(c.ColliderWheels[2]->steerAngle, 0.0f);
    EXPECT_EQ(c.ColliderWheels[3]->steerAngle, 0.0f);
}

TEST_F(Steering, WheelsWithABadTagAtRunTimeLeaveTheControlInert) {
    PlayerCar6& c = Drive(kTilt);
    c.WheelsForSteer[0]->sceneObject().setTag("wide");
    problems.clear();
    Object("TiltControl").SendByName("ChangeWheelsForSteer", c.WheelsForSteer);
    world->input().SetAcceleration({0.2f, 0, -1});
    c.WheelsForSteer[0]->steerAngle = 0;
    Frames(1);
    EXPECT_TRUE(Get<TiltControl6>("TiltControl").WheelsToSteer.empty());
    EXPECT_EQ(c.WheelsForSteer[0]->steerAngle, 0.0f) << "an inert control writes nothing";
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"TiltControl\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("\"wide\""), std::string::npos) << problems[0];
}

TEST_F(Steering, ParsingTags) {
    struct Row {
        const char* text;
        std::optional<int> value;
    } rows[] = {{"35", 35}, {"-1", -1}, {"+1", 1}, {"0", 0}, {"", std::nullopt}, {"1.5", std::nullopt},
                {"35 ", std::nullopt}, {"Untagged", std::nullopt}, {"+-1", std::nullopt}, {"99999999999", std::nullopt}};
    for (const Row& r : rows) EXPECT_EQ(SteerTags::ParseInteger(r.text), r.value) << '"' << r.text << '"';
}

} // namespace
} // namespace gw::vehicletest
