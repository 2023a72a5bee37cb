// Junction lights cycling on their timers, the red-light blockers they move, and an AI car
// obeying them.
#include <string>
#include <vector>

#include "TrafficFixture.h"
#include "world/RedLightTrig6.h"
#include "world/RoadSignals6.h"

namespace gw {
namespace {

class Signals : public TrafficFixture {
protected:
    /// A junction with `heads` heads side by side along x. Each head is pitched so that its
    /// local z points up; its blocker (child 3) hangs 12 m above its origin.
    RoadSignals6& Junction(int heads, float green = 20, float amber = 1.5f, Vector3 at = {}) {
        SceneObject& junction = world.CreateObject("Junction", nullptr, false);
        junction.transform().setPosition(at);
        for (int h = 0; h < heads; ++h) {
            SceneObject& head = world.CreateObject("Head" + std::to_string(h + 1), &junction.transform());
            head.transform().SetPositionAndRotation(at + Vector3{30.0f * h, 0, 0}, Quaternion::Euler(-90, 0, 0));
            for (const char* light : {"Green", "Amber", "Red"})
                world.CreateObject(light, &head.transform(), false);
            head.transform().GetChild(2)->sceneObject().AddComponent<RedLightTrig6>();
            SceneObject& blocker = world.CreateObject("Blocker", &head.transform());
            blocker.setTag("AICAR");
            blocker.transform().setLocalPosition({0, 0, 12});
            auto& box = blocker.AddComponent<BoxCollider>();
            box.size = {4, 1, 3};  // across the lane, thin along it, 3 m high
            box.isTrigger = true;
        }
        auto& signals = junction.AddComponent<RoadSignals6>();
        signals.DelayBetweenSignals = green;
        signals.AmberLightsDelay = amber;
        junction.SetActive(true);
        return signals;
    }

    /// The lit lights of a head: "G", "A", "R", "RA" (red with amber), "" for none.
    std::string Lit(RoadSignals6& s, int head) {
        Transform& h = *s.transform().GetChild(head - 1);
        std::string lit;
        if (h.GetChild(2)->sceneObject().activeSelf()) lit += "R";
        if (h.GetChild(1)->sceneObject().activeSelf()) lit += "A";
        if (h.GetChild(0)->sceneObject().activeSelf()) lit += "G";
        return lit;
    }
    Transform& Blocker(RoadSignals6& s, int head) { return *s.transform().GetChild(head - 1)->GetChild(3); }

    void StepTo(double seconds) {
        while (world.time().time + kFrame / 2 < seconds) Step();
    }
};

/// What each side shows over two cycles with the defaults (20 s green, 1.5 s amber); the
/// times are mid-phase.
struct Phase {
    double t;
    const char* x;  ///< heads 1 (and 2 at a crossing)
    const char* y;  ///< the other road
};
const Phase kTimeline[] = {
    {10, "G", "R"},   {20.7, "A", "R"},  {22.2, "R", "RA"}, {33, "R", "G"},    {43.7, "R", "A"},
    {45.2, "RA", "R"}, {56, "G", "R"},   {66.7, "A", "R"},  {68.2, "R", "RA"}, {79, "R", "G"},
    {89.7, "R", "A"}, {91.2, "RA", "R"}, {102, "G", "R"},  {112.7, "A", "R"}, {114.2, "R", "RA"},
};

TEST_F(Signals, HeadsCycleTogetherByRoadWithTheirStepsAndWaits) {
    struct Case {
        int heads;
        std::vector<int> x, y;
    } cases[] = {
        {2, {1}, {2}},        // two-way: head 1 against head 2
        {3, {1, 2}, {3}},     // head 3 alone is the crossing road
        {4, {1, 2}, {3, 4}},  // heads 3 and 4 together
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heads) + " heads");
        RoadSignals6& s = Junction(c.heads);
        double t0 = world.time().time;
        for (const Phase& p : kTimeline) {
            StepTo(t0 + p.t);
            for (int h : c.x) EXPECT_EQ(Lit(s, h), p.x) << "head " << h << " at " << p.t << " s";
            for (int h : c.y) EXPECT_EQ(Lit(s, h), p.y) << "head " << h << " at " << p.t << " s";
            // A blocker is on the road exactly while its red light is on.
            for (int h = 1; h <= c.heads; ++h) {
                bool red = Lit(s, h).starts_with("R");
                EXPECT_EQ(Blocker(s, h).localPosition(), (red ? Vector3{0, 0, 0} : Vector3{0, 0, 12}))
                    << "head " << h << " at " << p.t << " s";
            }
        }
        EXPECT_FALSE(s.StartOfGame);
        world.Destroy(s.sceneObject());
        Step();
    }
}

TEST_F(Signals, GreenAmberAndTheFirstPassFollowTheirSettings) {
    RoadSignals6& s = Junction(2, 4, 0.5f);
    StepTo(3.9);
    EXPECT_TRUE(s.StartOfGame);
    EXPECT_EQ(Lit(s, 1), "G");
    StepTo(4.1);
    EXPECT_FALSE(s.StartOfGame) << "the first green is over";
    EXPECT_EQ(Lit(s, 1), "A");
    StepTo(4.6);
    EXPECT_EQ(Lit(s, 2), "RA");
    StepTo(5.1);
    EXPECT_EQ(Lit(s, 2), "G");
    StepTo(10.2);
    EXPECT_EQ(Lit(s, 1), "G");
    EXPECT_EQ(Lit(s, 2), "R");
    // A whole cycle is 2 × (green + 2 × amber).
    StepTo(5.1 + 10);
    EXPECT_EQ(Lit(s, 1), "R");
    EXPECT_EQ(Lit(s, 2), "G");
}

TEST_F(Signals, AJunctionWithOneHeadRunsNothing) {
    RoadSignals6& s = Junction(1);
    StepTo(30);
    EXPECT_EQ(Lit(s, 1), "") << "the head keeps its authored lights";
    EXPECT_EQ(Blocker(s, 1).localPosition(), (Vector3{0, 0, 12}));
}

TEST_F(Signals, BlockersHangAboveTheRoadAndComeDownOntoIt) {
    RoadSignals6& s = Junction(2);
    Step();
    EXPECT_NEAR(Blocker(s, 1).position().y, 12, 1e-4f) << "head 1 is green: its blocker is up";
    EXPECT_NEAR(Blocker(s, 2).position().y, 0, 1e-4f) << "head 2 is red: its blocker is on the road";
}

TEST_F(Signals, AnAICarStopsAtARedHeadsBlockerAndMovesOnAtGreen) {
    // Head 2 stands over the car's lane 25 m ahead; it is red for 8 + 2 × 0.5 = 9 s.
    RoadSignals6& s = Junction(2, 8, 0.5f, {-30, 0, 25});
    AICarRoute6& route = Route({{0, 0, -2000}, {0, 0, 300}, {0, 0, 2000}}, {{{0, 0, 0}, 0}});
    AICarTrigger6& car = *triggers[0];
    Step();
    ASSERT_EQ(Lit(s, 2), "R");
    ASSERT_EQ(Blocker(s, 2).position(), (Vector3{0, 0, 25}));
    StepTo(8.9);
    EXPECT_TRUE(car.FacingVehicle) << "waiting at the red light";
    EXPECT_EQ(route.CarsSpeed[0], 0);
    float nose = CarOf(0).position().z + kCarSize.z / 2;
    // The trigger reaches 3.5 m past the nose and the blocker is 1 m thick.
    EXPECT_NEAR(nose, 25 - 0.5f - (kTriggerAhead + kTriggerSize.z / 2 - kCarSize.z / 2), 10 * kFrame)
        << "stopped where the trigger met the blocker, short of the stop line";
    EXPECT_FALSE(horn->isPlaying());
    StepTo(9.05);
    EXPECT_EQ(Lit(s, 2), "G");
    EXPECT_FALSE(car.FacingVehicle) << "the blocker rose with the green light";
    EXPECT_GT(car.CurrrentSpeed, 0);
    StepTo(14);
    EXPECT_GT(CarOf(0).position().z, 30) << "through the junction";
}

} // namespace
} // namespace gw
