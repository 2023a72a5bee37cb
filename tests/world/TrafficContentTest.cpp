// Level1's traffic as authored in content/templates: both loops run lap after lap, the cars
// of the two loops never meet inside the signalled junction, and the gate opens for the
// player's vehicle.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "world/AICarRoute6.h"
#include "world/AICarTrigger6.h"
#include "world/BarriersUpDown6.h"
#include "world/RoadSignals6.h"

namespace gw {
namespace {

class TrafficContent : public ::testing::Test {
protected:
    GameObject& Place(const std::string& name, Vector3 at = {}) {
        std::string error;
        GameObject* root = world.scenes().Instantiate(name, nullptr, &error);
        EXPECT_NE(root, nullptr) << error;
        if (!root) throw std::runtime_error(error);
        root->transform().setPosition(at);
        return *root;
    }
    /// Inside the crossing of the two 10 m streets (main street at x = 0, cross street at z = 40).
    static bool InJunction(Vector3 p) { return p.x > -5 && p.x < 5 && p.z > 35 && p.z < 45; }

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
            bool in = InJunction(t.route->CarsRB[t.car]->position());
            (t.route == main ? mainIn : crossIn) |= in;
        }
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
            << t.route->gameObject().name() << " car " << t.car << " did not complete a lap in 4 minutes";
}

TEST_F(TrafficContent, RedLightsLowerTheBlockersOntoTheStopLines) {
    GameObject& junction = Place("TrafficJunction", {0, 0, 40});
    world.Step(0.02f);
    // Heads 1 and 2 (main street) start green, heads 3 and 4 (cross street) red.
    const Vector3 stopLines[] = {{2.5f, 0, 34}, {-2.5f, 0, 46}, {-6, 0, 37.5f}, {6, 0, 42.5f}};
    for (int h = 0; h < 4; ++h) {
        Transform& head = *junction.transform().GetChild(h);
        bool red = head.GetChild(2)->gameObject().activeSelf();
        EXPECT_EQ(red, h >= 2) << "head " << h + 1;
        Vector3 blocker = head.GetChild(3)->position();
        if (red) EXPECT_EQ(blocker, stopLines[h]) << "head " << h + 1 << " blocks its lane at the stop line";
        else EXPECT_NEAR(blocker.y, 12, 1e-3f) << "head " << h + 1 << " keeps its blocker up";
        EXPECT_GT(head.GetChild(0)->position().y, 2) << "the lamps sit on the pole";
    }
}

TEST_F(TrafficContent, TheGateSwingsItsArmUpForThePlayersVehicle) {
    GameObject& gate = Place("GateBarrier", {0, 0, -30});
    auto* barrier = gate.GetComponent<BarriersUpDown6>();
    ASSERT_NE(barrier, nullptr);
    Transform& arm = *barrier->barrier;
    Vector3 tip = arm.TransformPoint({-11.5f, 0, 0});
    EXPECT_NEAR(tip.y, arm.position().y, 1e-3f) << "closed: level across the road";

    GameObject& truck = world.CreateObject("Truck");
    truck.setTag("Vehicle");
    truck.transform().setPosition({0, 1, -40});
    truck.AddComponent<BoxCollider>().size = {2.4f, 1.6f, 6};
    auto& body = truck.AddComponent<Rigidbody>();
    body.setKinematic(true);
    const float dt = world.time().fixedDeltaTime;
    for (int f = 0; f < static_cast<int>(4 / dt); ++f) {
        body.MovePosition(body.position() + Vector3{0, 0, 3 * dt});  // 12 m at 3 m/s
        world.Step(dt);
    }
    EXPECT_EQ(barrier->EnterCount, 1);
    EXPECT_GT(arm.TransformPoint({-11.5f, 0, 0}).y, arm.position().y + 8) << "open: pointing up";
}

} // namespace
} // namespace gw
