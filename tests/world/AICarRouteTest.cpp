// AI cars driving their loops: where they start, how they move and turn, and the wrap-around.
#include <cmath>
#include <vector>

#include "TrafficFixture.h"
#include "platform/math/MathUtil.h"

namespace gw {
namespace {

/// Eight waypoints on a circle of radius 40, counter-clockwise seen from above.
std::vector<Vector3> Circle(int count = 8, float radius = 40) {
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        float a = 2 * kPi * i / count;
        points.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return points;
}

float HeadingTo(Vector3 from, Vector3 to) { return std::atan2(to.x - from.x, to.z - from.z) * kRad2Deg; }

using RouteMotion = TrafficFixture;

TEST_F(RouteMotion, StartsAtTheNearestWayPointAndWrapsAfterTheLast) {
    auto points = Circle();
    // Between waypoints 3 and 4, a quarter of the way from 4, facing it.
    Vector3 start = Vector3::Lerp(points[3], points[4], 0.75f);
    AICarRoute6& route = Route(points, {{start, HeadingTo(start, points[4])}});
    ASSERT_EQ(route.TotalWayPoints, 8);
    ASSERT_EQ(route.TotalCars, 1);
    EXPECT_EQ(route.WayPointsPos[5], points[5]);
    EXPECT_EQ(route.CarsNextPos[0], 4);

    std::vector<int> visited{route.CarsNextPos[0]};
    for (int frame = 0; frame < 64 * 60 && visited.size() < 8; ++frame) {
        Step();
        if (route.CarsNextPos[0] != visited.back()) visited.push_back(route.CarsNextPos[0]);
    }
    EXPECT_EQ(visited, (std::vector<int>{4, 5, 6, 7, 0, 1, 2, 3})) << "one lap in order, 0 after 7";
}

TEST_F(RouteMotion, NearestWayPointTakesTheFirstIndexOnATie) {
    std::vector<Vector3> points{{0, 0, 0}, {20, 0, 0}, {40, 0, 0}, {40, 0, 20}};
    struct Case {
        Vector3 car;
        int next;
        const char* why;
    } cases[] = {
        {{30, 0, 0}, 1, "halfway between 1 and 2: the earlier index"},
        {{10, 0, 0}, 0, "halfway between 0 and 1"},
        {{31, 0, 0}, 2, "just past halfway: the nearer one"},
        {{40, 0, 19}, 3, "next to the last waypoint"},
        {{0, 5, 0}, 0, "above waypoint 0"},
    };
    for (const Case& c : cases) {
        AICarRoute6& route = Route(points, {{c.car, 0}});
        EXPECT_EQ(route.CarsNextPos[0], c.next) << c.why;
    }
}

TEST_F(RouteMotion, MovesAlongItsForwardAndTurnsAtHalfItsSpeedPerSecond) {
    // Facing +Z with the waypoint off to the right (+X).
    AICarRoute6& route = Route({{100, 0, 0}, {100, 0, 100}}, {{{0, 0, 0}, 0}});
    triggers[0]->MaxSpeed = 0;  // the trigger leaves the speed to the test
    Step();
    route.SetCarSpeed(0, 10);
    Vector3 before = route.CarsRB[0]->position();
    Step();
    // Forward (still +Z) × step × speed; then the turn toward the waypoint by the factor
    // speed × 0.5 × step = 10 × 0.5 / 64.
    EXPECT_EQ(route.CarsRB[0]->position(), (before + Vector3{0, 0, 10 * kFrame}));
    Quaternion expected = Quaternion::Slerp(Quaternion::identity(), Quaternion::LookRotation({100, 0, 0}),
                                            10 * 0.5f * kFrame);
    EXPECT_NEAR(Quaternion::Angle(route.CarsRB[0]->rotation(), expected), 0, 0.01f);
    EXPECT_NEAR(route.CarsT[0]->eulerAngles().y, 90 * 10 * 0.5f * kFrame, 0.01f) << "turned right, not left";
    // The next step moves along the new heading.
    Vector3 forward = route.CarsRB[0]->rotation() * Vector3::forward();
    before = route.CarsRB[0]->position();
    Step();
    EXPECT_EQ(route.CarsRB[0]->position(), before + forward * (10 * kFrame));
}

TEST_F(RouteMotion, PitchesTowardAWayPointAtAnotherHeight) {
    AICarRoute6& route = Route({{0, 10, 10}, {0, 0, 100}}, {{{0, 0, 0}, 0}});
    triggers[0]->MaxSpeed = 0;
    Step();
    route.SetCarSpeed(0, 10);
    Step(10);
    Vector3 forward = route.CarsRB[0]->rotation() * Vector3::forward();
    EXPECT_GT(forward.y, 0.1f) << "the nose rises toward the higher waypoint";
}

TEST_F(RouteMotion, AStoppedCarNeitherMovesNorTurns) {
    AICarRoute6& route = Route({{100, 0, 0}, {100, 0, 100}}, {{{0, 0, 0}, 0}});
    triggers[0]->MaxSpeed = 0;
    Step(64);
    EXPECT_EQ(route.CarsSpeed[0], 0);
    EXPECT_EQ(route.CarsRB[0]->position(), Vector3::zero());
    EXPECT_EQ(route.CarsRB[0]->rotation(), Quaternion::identity());
}

TEST_F(RouteMotion, WheelsSpinWithTheCarsSpeed) {
    Route({{0, 0, 100}, {0, 0, 200}}, {{{0, 0, 0}, 0}});
    triggers[0]->MaxSpeed = 0;
    Step();
    triggers[0]->CurrrentSpeed = 4;
    Transform* wheel = CarOf(0).GetChild(0)->GetChild(2);
    Quaternion before = wheel->localRotation();
    Step();
    // 4 × 50 degrees per second for one step, about the wheel's own x axis.
    EXPECT_EQ(wheel->localRotation(), before * Quaternion::Euler(4 * 50 * kFrame, 0, 0));
    ASSERT_EQ(triggers[0]->AllWheels.size(), 4u);
}

TEST_F(RouteMotion, HeadLightsFollowTheDayAndNightSwitch) {
    AICarRoute6& route = Route(Circle(), {{{40, 0, 0}, 0}, {{0, 0, 40}, 0}});
    route.SwitchHeadLights(true);
    for (int car : {0, 1}) EXPECT_TRUE(CarOf(car).GetChild(3)->sceneObject().activeSelf());
    // The day-and-night controller may also send it by name.
    route.sceneObject().SendByName("SwitchHeadLights", false);
    for (int car : {0, 1}) EXPECT_FALSE(CarOf(car).GetChild(3)->sceneObject().activeSelf());
}

} // namespace
} // namespace gw
