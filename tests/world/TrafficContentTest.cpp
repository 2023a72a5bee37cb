// Level1's traffic as authored in content/templates: both loops run lap after lap, the cars
// of the two loops never meet inside the signalled junction, and the gate opens for the
// player's vehicle.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"
#include "../support/BoxesMeet.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "world/AICarRoute6.h"
#include "world/AICarTrigger6.h"
#include "world/BarriersUpDown6.h"
#include "world/RoadSignals6.h"

namespace gw {
namespace {

// Loads the shipped traffic templates into a world, steps it at a fixed rate and checks how cars,
// lights and gate behave. The driving tests count the frames in which something forbidden happens,
// so one bad frame in minutes of traffic fails them. The loops stay where their templates put
// them, but the junction has to be placed at z = 40, because InJunction and the expected stop
// lines assume it there. The parked-truck test builds a separate world for each place.
class TrafficContent : public ::testing::Test {
protected:
    // Throws after a failed load because a gtest ASSERT cannot leave a function that returns a
    // value; the exception ends the test before the null root is used.
    SceneObject& Place(const std::string& name, Vector3 at = {}) {
        std::string error;
        SceneObject* root = world.scenes().InstanceTemplate(name, nullptr, &error);
        EXPECT_NE(root, nullptr) << error;
        if (!root) throw std::runtime_error(error);
        root->transform().setPosition(at);
        return *root;
    }
    /// Inside the crossing of the two 10 m streets (main street at x = 0, cross street at z = 40).
    static bool InJunction(Vector3 p) { return p.x > -5 && p.x < 5 && p.z > 35 && p.z < 45; }

    static bool BoxesMeet(const BoxCollider& a, const BoxCollider& b) { return testsupport::BoxesMeet(a, b); }

    World world{WorldConfig{GW_CONTENT_DIR, {}, 1920, 1080, "en"}};
    PhysicsWorld& physics = world.system<PhysicsWorld>();
};

TEST_F(TrafficContent, BothLoopsLapTheCityAndObeyTheJunction) {
    AICarRoute6* main = Place("TrafficLoopMain").GetComponent<AICarRoute6>();
    AICarRoute6* cross = Place("TrafficLoopCross").GetComponent<AICarRoute6>();
    Place("TrafficJunction", {0, 0, 40});
    ASSERT_TRUE(main && cross);
    ASSERT_GE(main->TotalCars, 3);
    ASSERT_GE(cross->TotalCars, 3);

    // One car's progress: the waypoint it was last heading for and how often that changed.
    // Counting changes stays right when the index wraps to the start of the loop.
    struct Track {
        AICarRoute6* route;
        int car;
        int last;
        int advances = 0;
    };
    std::vector<Track> cars;
    for (AICarRoute6* r : {main, cross})
        for (int i = 0; i < r->TotalCars; ++i) cars.push_back({r, i, r->CarsNextPos[i]});

    int framesWithBothInJunction = 0, framesWithCarsOverlapping = 0;
    const float dt = world.time().fixedDeltaTime;
    for (int f = 0; f < static_cast<int>(240 / dt); ++f) {
        world.Step(dt);
        bool mainIn = false, crossIn = false;
        for (Track& t : cars) {
            int next = t.route->CarsNextPos[t.car];
            if (next != t.last) ++t.advances, t.last = next;
            // Goes by the body's centre, so a nose over the line does not count; one car is enough
            // to mark its loop as inside.
            bool in = InJunction(t.route->CarsRB[t.car]->position());
            (t.route == main ? mainIn : crossIn) |= in;
        }
        // Cars of the same loop may share the junction; only a frame with both loops inside
        // counts.
        framesWithBothInJunction += mainIn && crossIn;
        for (size_t a = 0; a < cars.size(); ++a)
            for (size_t b = a + 1; b < cars.size(); ++b) {
                Vector3 pa = cars[a].route->CarsRB[cars[a].car]->position();
                Vector3 pb = cars[b].route->CarsRB[cars[b].car]->position();
                framesWithCarsOverlapping += (pa - pb).magnitude() < 2;
            }
    }
    EXPECT_EQ(framesWithBothInJunction, 0) << "cross traffic met inside the junction";
    EXPECT_EQ(framesWithCarsOverlapping, 0) << "two cars drove into each other";
    for (const Track& t : cars)
        EXPECT_GE(t.advances, t.route->TotalWayPoints)
            << t.route->sceneObject().name() << " car " << t.car << " did not complete a lap in 4 minutes";
}

TEST_F(TrafficContent, CarsStopForThePlayersTruckStandingAnywhereOnTheirWay) {
    // The player's truck (its hull as the template has it, tagged "Vehicle") left standing
    // in each of the places a newcomer stops or turns: across the junction, at its mouths,
    // and on each lane of both streets. No car may run into it.
    struct Place {
        const char* where;
        Vector3 at;
        float yaw;
    } places[] = {
        {"turning left in the junction", {-1, 0, 40}, -45},
        {"across the main street in the junction", {0, 0, 40}, 90},
        {"along the main street in the junction", {2, 0, 40}, 0},
        {"at the cross street's mouth", {-7, 0, 41}, -80},
        {"on the main street's east lane", {2.5f, 0, 10}, 0},
        {"on the main street's west lane", {-2.5f, 0, 10}, 180},
        {"on the cross street's north lane", {-20, 0, 42.5f}, 270},
        {"on the cross street's south lane", {-20, 0, 37.5f}, 90},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.where);
        // A fresh world per place starts the traffic from the same state, with no truck left from
        // the case before.
        World w{WorldConfig{GW_CONTENT_DIR, {}, 1920, 1080, "en"}};
        std::string error;
        for (const char* name : {"TrafficLoopMain", "TrafficLoopCross", "TrafficJunction"}) {
            SceneObject* root = w.scenes().InstanceTemplate(name, nullptr, &error);
            ASSERT_TRUE(root) << error;
            if (std::string(name) == "TrafficJunction") root->transform().setPosition({0, 0, 40});
        }
        // Kept inactive until its tag, hull and pose are set, so no car meets it half built or at
        // the origin.
        SceneObject& truck = w.CreateObject("Truck", nullptr, false);
        truck.setTag("Vehicle");
        // Kinematic, so a car that hits it cannot push it aside and end the overlap.
        truck.AddComponent<RigidBody>().setKinematic(true);
        auto& hull = truck.AddComponent<BoxCollider>();
        hull.size = {2.4f, 1.6f, 6};
        // The hull spans 0.5 to 2.1 m above the road. Turned 90 degrees at (0, 0, 40) it covers x
        // from -3 to 3, across both main street lanes at ±2.5.
        hull.center = {0, 1.3f, 0};
        truck.transform().setPosition(p.at);
        truck.transform().setEulerAngles({0, p.yaw, 0});
        truck.SetActive(true);
        std::vector<BoxCollider*> cars;
        for (AICarRoute6* route : w.FindComponents<AICarRoute6>())
            for (int i = 0; i < route->TotalCars; ++i)
                if (auto* box = route->CarsT[i]->sceneObject().GetComponent<BoxCollider>()) cars.push_back(box);
        // Cars without a box are skipped above, so this guards against passing with too few cars
        // to test.
        ASSERT_GE(cars.size(), 6u);
        int framesInTheTruck = 0;
        const float dt = w.time().fixedDeltaTime;
        for (int f = 0; f < static_cast<int>(120 / dt); ++f) {
            w.Step(dt);
            // Tests the boxes themselves, since the truck is 6 m long and a distance between
            // centres could miss a hit at its end.
            for (BoxCollider* car : cars) framesInTheTruck += BoxesMeet(*car, hull) ? 1 : 0;
        }
        EXPECT_EQ(framesInTheTruck, 0) << "a car drove into the truck";
    }
}

TEST_F(TrafficContent, RedLightsLowerTheBlockersOntoTheStopLines) {
    SceneObject& junction = Place("TrafficJunction", {0, 0, 40});
    world.Step(0.02f);
    // Heads 1 and 2 (main street) start green, heads 3 and 4 (cross street) red.
    const Vector3 stopLines[] = {{2.5f, 0, 34}, {-2.5f, 0, 46}, {-6, 0, 37.5f}, {6, 0, 42.5f}};
    // The stop lines lie 1 m outside the junction's 10 m square: 34 is just before its edge at 35,
    // and 46 just past the one at 45.
    for (int h = 0; h < 4; ++h) {
        Transform& head = *junction.transform().GetChild(h);
        bool red = head.GetChild(2)->sceneObject().activeSelf();
        EXPECT_EQ(red, h >= 2) << "head " << h + 1;
        Vector3 blocker = head.GetChild(3)->position();
        if (red) EXPECT_EQ(blocker, stopLines[h]) << "head " << h + 1 << " blocks its lane at the stop line";
        else EXPECT_NEAR(blocker.y, 12, 1e-3f) << "head " << h + 1 << " keeps its blocker up";
        EXPECT_GT(head.GetChild(0)->position().y, 2) << "the lamps sit on the pole";
    }
}

TEST_F(TrafficContent, TheGateSwingsItsArmUpForThePlayersVehicle) {
    SceneObject& gate = Place("GateBarrier", {0, 0, -30});
    auto* barrier = gate.GetComponent<BarriersUpDown6>();
    ASSERT_NE(barrier, nullptr);
    Transform& arm = *barrier->barrier;
    // A point 11.5 m out along the arm, as a world position, so it has to be computed again once
    // the arm has moved.
    Vector3 tip = arm.TransformPoint({-11.5f, 0, 0});
    EXPECT_NEAR(tip.y, arm.position().y, 1e-3f) << "closed: level across the road";

    SceneObject& truck = world.CreateObject("Truck");
    truck.setTag("Vehicle");
    truck.transform().setPosition({0, 1, -40});
    truck.AddComponent<BoxCollider>().size = {2.4f, 1.6f, 6};
    auto& body = truck.AddComponent<RigidBody>();
    body.setKinematic(true);
    const float dt = world.time().fixedDeltaTime;
    for (int f = 0; f < static_cast<int>(4 / dt); ++f) {
        // The truck starts at z = -40 and ends near -28, so its 6 m hull has reached through the
        // gate at -30.
        body.MovePosition(body.position() + Vector3{0, 0, 3 * dt});  // 12 m at 3 m/s
        world.Step(dt);
    }
    EXPECT_EQ(barrier->EnterCount, 1);
    // A rise of 8 m over 11.5 m needs the arm about 44 degrees up, so a gate that has barely
    // opened fails.
    EXPECT_GT(arm.TransformPoint({-11.5f, 0, 0}).y, arm.position().y + 8) << "open: pointing up";
}

} // namespace
} // namespace gw
