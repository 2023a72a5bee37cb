// How an AI car's trigger sets its speed: accelerating, slowing at markers, stopping for
// whatever blocks it and moving on once the road is clear.
#include <cmath>
#include <vector>

#include "TrafficFixture.h"

namespace gw {
namespace {

/// A long straight road along +Z: cars placed near the origin drive to waypoint 1 ahead; the
/// loop's return waypoint is far behind them.
const std::vector<Vector3> kStraight{{0, 0, -2000}, {0, 0, 300}, {0, 0, 2000}};

class CarSpeed : public TrafficFixture {
protected:
    /// Runs frames and records every change of the car's speed (and its first value).
    std::vector<float> SpeedsUntil(int car, float seconds, std::vector<float> seen = {}) {
        for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) {
            Step();
            float s = triggers[car]->CurrrentSpeed;
            if (seen.empty() || seen.back() != s) seen.push_back(s);
        }
        return seen;
    }
    /// Steps until the car's speed is exactly v (true) or the time runs out.
    bool StepUntilSpeed(int car, float v, float seconds = 20) {
        for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) {
            if (triggers[car]->CurrrentSpeed == v) return true;
            Step();
        }
        return triggers[car]->CurrrentSpeed == v;
    }
    static std::vector<float> Range(float from, float to, float step) {
        std::vector<float> v;
        for (float s = from; step > 0 ? s <= to : s >= to; s += step) v.push_back(s);
        return v;
    }
};

TEST_F(CarSpeed, AcceleratesFromStandstillByHalfAUnitEveryThreeTenths) {
    AICarRoute6& route = Route(kStraight, {{{0, 0, 10}, 0}});
    std::vector<double> changeTimes;
    float last = -1;
    for (int f = 0; f < 64 * 8; ++f) {
        Step();
        if (triggers[0]->CurrrentSpeed != last) {
            last = triggers[0]->CurrrentSpeed;
            changeTimes.push_back(world.time().time);
        }
        ASSERT_EQ(route.CarsSpeed[0], triggers[0]->CurrrentSpeed) << "the route always has the trigger's speed";
    }
    EXPECT_EQ(last, 10);
    ASSERT_EQ(changeTimes.size(), 20u) << "0.5, 1.0, ... 10: twenty steps";
    for (size_t i = 1; i < changeTimes.size(); ++i)
        EXPECT_NEAR(changeTimes[i] - changeTimes[i - 1], 0.3, kFrame) << "step " << i;
    EXPECT_FALSE(BrakeLightsOn(0));
}

TEST_F(CarSpeed, WheelsTurnEachStepByTheSpeedOfThatStep) {
    Route(kStraight, {{{0, 0, 10}, 0}});
    Transform& wheel = *CarOf(0).GetChild(0)->GetChild(2);
    int turned = 0;
    for (int f = 0; f < 64 * 8; ++f) {
        Quaternion before = wheel.localRotation();
        float speedBefore = triggers[0]->CurrrentSpeed;
        Step();
        float speedAfter = triggers[0]->CurrrentSpeed;
        float angle = Quaternion::Angle(before, wheel.localRotation());
        // The speed may change within the frame, before or after the wheels turn.
        float perUnit = 50 * kFrame;
        bool matches = std::abs(angle - speedBefore * perUnit) < 1e-2f || std::abs(angle - speedAfter * perUnit) < 1e-2f;
        ASSERT_TRUE(matches) << "frame " << f << ": turned " << angle << " at speed " << speedBefore << " then "
                             << speedAfter;
        turned += angle > 0;
    }
    EXPECT_GT(turned, 64 * 7) << "the wheels turn while the car drives";
}

// Wheels that start a step at the same rotation share one result; one mounted differently
// (or turned apart) must still turn from its own rotation, to the same bits as alone.
TEST_F(CarSpeed, EachWheelTurnsFromItsOwnRotation) {
    Route(kStraight, {{{0, 0, 10}, 0}});
    ASSERT_TRUE(StepUntilSpeed(0, 10));
    Transform& wheels = *CarOf(0).GetChild(0);
    const Quaternion a = Quaternion::Euler(10, 0, 0), b = Quaternion::Euler(10, 180, 0);
    const Quaternion starts[] = {a, b, b, a};  // the last follows a different one than its equal
    for (int w = 0; w < 4; ++w) wheels.GetChild(w)->setLocalRotation(starts[w]);
    const Quaternion spin = Quaternion::Euler(10 * 50 * kFrame, 0, 0);
    for (int f = 0; f < 40; ++f) {
        Quaternion want[4];
        for (int w = 0; w < 4; ++w) want[w] = (wheels.GetChild(w)->localRotation() * spin).normalized();
        Step();
        ASSERT_EQ(triggers[0]->CurrrentSpeed, 10);
        for (int w = 0; w < 4; ++w) {
            Quaternion got = wheels.GetChild(w)->localRotation();
            ASSERT_TRUE(got.x == want[w].x && got.y == want[w].y && got.z == want[w].z && got.w == want[w].w)
                << "frame " << f << ", wheel " << w;
        }
    }
    EXPECT_GT(Quaternion::Angle(wheels.GetChild(0)->localRotation(), wheels.GetChild(1)->localRotation()), 170);
}

TEST_F(CarSpeed, SpeedDownWhileAcceleratingRunsBothRoutinesThenClimbsBackToCruise) {
    Route(kStraight, {{{0, 0, 10}, 0}});
    ASSERT_TRUE(StepUntilSpeed(0, 9));
    // The marker appears in the trigger just after the speed-up step to 9.
    Box("Marker", "SpeedDown", TriggerPosition(0) + Vector3{0, 0, 1}, {4, 4, 4});
    std::vector<float> seen = SpeedsUntil(0, 8, {9});
    // The slow-down takes 2 at once. Then every 0.3 s, in the same frame, the speed-up adds
    // 0.5 and the slow-down takes 2, until the slow-down finds the speed at or below 5, sets 5
    // and ends; the speed-up goes on to 10.
    std::vector<float> expected{9, 7, 5.5f, 4, 5};
    for (float s : Range(5.5f, 10, 0.5f)) expected.push_back(s);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(BrakeLightsOn(0)) << "the brake lights stay on until the next speed-up starts";
}

TEST_F(CarSpeed, SpeedUpMarkerBringsASlowedCarBackAndSwitchesTheBrakeLightsOff) {
    Route(kStraight, {{{0, 0, 10}, 0}});
    ASSERT_TRUE(StepUntilSpeed(0, 10));
    SceneObject& down = Box("Down", "SpeedDown", TriggerPosition(0), {4, 4, 4});
    ASSERT_TRUE(StepUntilSpeed(0, 5, 3));
    EXPECT_TRUE(BrakeLightsOn(0));
    down.transform().setPosition({100, 0, 0});
    Box("Up", "SpeedUp", TriggerPosition(0) + Vector3{0, 0, 2}, {4, 4, 4});
    Step();
    EXPECT_FALSE(BrakeLightsOn(0));
    EXPECT_TRUE(StepUntilSpeed(0, 10, 4));
}

/// A blocker of each tag dropped into a cruising car's trigger.
TEST_F(CarSpeed, BlockersStopTheCarAndOnlyThePlayerGetsTheHorn) {
    struct Case {
        const char* tag;
        bool stops;
        bool horn;
    } cases[] = {
        {"Vehicle", true, true},    // the player's vehicle
        {"AICAR", true, false},     // another car or a red-light blocker: silent
        {"Trailer", false, false},  // only gates care about trailers
        {"Untagged", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        AICarRoute6& route = Route(kStraight, {{{0, 0, 10}, 0}});
        ASSERT_TRUE(StepUntilSpeed(0, 10));
        RigidBody& blocker = Mover("Blocker", c.tag, TriggerPosition(0) + Vector3{0, 0, 1}, {2, 2, 2});
        Step();
        AICarTrigger6& car = *triggers[0];
        EXPECT_EQ(car.FacingVehicle, c.stops);
        EXPECT_EQ(route.CarsSpeed[0], c.stops ? 0 : 10);
        EXPECT_EQ(BrakeLightsOn(0), c.stops);
        EXPECT_EQ(horn->isPlaying(), c.horn);
        // The blocker stays in front for half a second: the car holds and the horn is not
        // started again (it has played on since the stop).
        Vector3 held = route.CarsRB[0]->position();
        Step(32);
        if (c.stops) {
            EXPECT_EQ(route.CarsRB[0]->position(), held);
        }
        if (c.horn) {
            EXPECT_GT(horn->time(), 0.45f);
        }
        world.Destroy(route.sceneObject());
        world.Destroy(blocker.sceneObject());
        Step();
    }
}

TEST_F(CarSpeed, TwoBlockersInsideBothHaveToLeave) {
    Route(kStraight, {{{0, 0, 10}, 0}});
    ASSERT_TRUE(StepUntilSpeed(0, 10));
    Vector3 at = TriggerPosition(0);
    SceneObject& a = Box("A", "AICAR", at + Vector3{0.5f, 0, 1}, {1, 1, 1});
    SceneObject& b = Box("B", "Vehicle", at + Vector3{-0.5f, 0, 1}, {1, 1, 1});
    Step();
    AICarTrigger6& car = *triggers[0];
    EXPECT_EQ(car.CollisionCount, 2);
    a.transform().setPosition({50, 0, 0});
    Step(20);
    EXPECT_EQ(car.CollisionCount, 1);
    EXPECT_TRUE(car.FacingVehicle) << "one blocker is still there";
    EXPECT_EQ(car.CurrrentSpeed, 0);
    b.transform().setPosition({-50, 0, 0});
    Step();
    EXPECT_EQ(car.CollisionCount, 0);
    EXPECT_FALSE(car.FacingVehicle);
    EXPECT_EQ(car.CurrrentSpeed, 0.5f) << "moves on from standstill";
    EXPECT_FALSE(BrakeLightsOn(0));
}

TEST_F(CarSpeed, ACarRunsUpToAStoppedCarAndStopsBehindIt) {
    // The front car waits at a blocker; the rear one starts 25 m behind it.
    AICarRoute6& route = Route(kStraight, {{{0, 0, 40}, 0}, {{0, 0, 15}, 0}});
    Box("Blocker", "AICAR", TriggerPosition(0), {2, 2, 1});
    Step();
    ASSERT_TRUE(triggers[0]->FacingVehicle);
    AICarTrigger6& rear = *triggers[1];
    for (int f = 0; f < 64 * 10 && !rear.FacingVehicle; ++f) Step();
    ASSERT_TRUE(rear.FacingVehicle);
    EXPECT_EQ(rear.CollisionCount, 1);
    float gap = CarOf(0).position().z - CarOf(1).position().z;
    EXPECT_NEAR(gap, kTriggerAhead + kTriggerSize.z / 2 + kCarSize.z / 2, 10 * kFrame)
        << "stopped as the front car's tail entered the trigger";
    EXPECT_TRUE(BrakeLightsOn(1));
    EXPECT_FALSE(horn->isPlaying()) << "no horn for another AI car";
    Step(64);
    EXPECT_EQ(route.CarsSpeed[1], 0);
}

TEST_F(CarSpeed, QueuedCarRestartsFromStandstillOnlyAfterTheFrontCarHasLeftItsTrigger) {
    // Queued at a blocker: the rear car's trigger reaches 1.5 m into the front car.
    const float overlap = 1.5f;
    float rearZ = 40 - (kTriggerAhead + kTriggerSize.z / 2 + kCarSize.z / 2) + overlap;
    Route(kStraight, {{{0, 0, 40}, 0}, {{0, 0, rearZ}, 0}});
    SceneObject& blocker = Box("Blocker", "AICAR", TriggerPosition(0), {2, 2, 1});
    Step(64);
    AICarTrigger6& front = *triggers[0];
    AICarTrigger6& rear = *triggers[1];
    ASSERT_TRUE(front.FacingVehicle);
    ASSERT_TRUE(rear.FacingVehicle);

    blocker.transform().setPosition({100, 0, 0});
    auto intoRearTrigger = [&] {  // how far the front car's tail reaches into the rear trigger
        return TriggerPosition(1).z + kTriggerSize.z / 2 - (CarOf(0).position().z - kCarSize.z / 2);
    };
    int framesWaiting = 0;
    for (; rear.FacingVehicle && framesWaiting < 64 * 10; ++framesWaiting) {
        EXPECT_GT(intoRearTrigger(), -0.05f) << "still stopped after the front car had left";
        EXPECT_EQ(rear.CurrrentSpeed, 0);
        Step();
    }
    ASSERT_FALSE(rear.FacingVehicle);
    EXPECT_LT(intoRearTrigger(), 0.05f) << "restarted while the front car was still inside";
    EXPECT_GT(framesWaiting, 64) << "the front car needs over a second to pull 1.5 m away";
    EXPECT_EQ(rear.CurrrentSpeed, 0.5f) << "restarts from 0";
    EXPECT_FALSE(BrakeLightsOn(1));
    EXPECT_GT(front.CurrrentSpeed, 0.5f);
}

} // namespace
} // namespace gw
