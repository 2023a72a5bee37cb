// Traffic layouts in scene files that cannot work are refused at load with a message naming
// the object and what is missing.
#include <string>
#include <vector>

#include "tests/LevelDataScene.h"

namespace gw {
namespace {

// Builds scenes as JSON text and hands them to Load, which gives back an empty string on success
// and the error text on refusal. Route and Head write a layout that works, with arguments that
// replace or drop single pieces. The first test shows that the complete layouts load, so a refusal
// of a Route or Head variant in the second can be put down to the piece that was changed.
class TrafficLevelData : public LevelDataScene {};

// A route with one car, written with pieces that the cases below leave out or change.
std::string Route(const std::string& body = R"({"type": "RigidBody", "fields": {"isKinematic": true}})",
                  const std::string& trigger = R"({"type": "AICarTrigger6"})", bool headLights = true,
                  bool wayPoint = true) {
    // Child order matters, not just the names: the expected messages count from 0, so Trigger must
    // stay child 2 of Taxi and HeadLights child 3. The result is a bare run of objects separated
    // by commas, with no enclosing brackets.
    std::string s = R"({"id": 1, "name": "Loop", "components": [{"type": "AICarRoute6"}]},
        {"id": 2, "name": "WayPoints", "parent": 1},
        {"id": 3, "name": "Cars", "parent": 1},
        {"id": 4, "name": "Taxi", "parent": 3, "tag": "AICAR", "components": [)" + body + R"(]},
        {"id": 5, "name": "Wheels", "parent": 4},
        {"id": 6, "name": "BrakeLights", "parent": 4},
        {"id": 7, "name": "Trigger", "parent": 4, "components": [)" + trigger + "]}";
    // Added after Trigger, so leaving it out doesn't shift the other children and only index 3 is
    // missing.
    if (headLights) s += R"(, {"id": 8, "name": "HeadLights", "parent": 4})";
    // Without this the WayPoints object is still there but empty, which tests "no waypoints"
    // rather than a missing child 0.
    if (wayPoint) s += R"(, {"id": 9, "name": "WP0", "parent": 2, "position": [0, 0, 20]})";
    return s;
}

// The blocker text is pasted in after R, so it must bring its own leading comma. With an empty
// string Head1 ends at R, its child 2, and the error expected from R's RedLightTrig6 names child
// 3.
std::string Head(const std::string& blocker) {
    return R"({"id": 1, "name": "Junction", "components": [{"type": "RoadSignals6"}]},
        {"id": 2, "name": "Head1", "parent": 1}, {"id": 3, "name": "G", "parent": 2},
        {"id": 4, "name": "A", "parent": 2}, {"id": 5, "name": "R", "parent": 2, "components": [{"type": "RedLightTrig6"}]})" +
           blocker;
}

TEST_F(TrafficLevelData, WorkingLayoutsLoad) {
    EXPECT_EQ(Load(Route()), "");
    EXPECT_EQ(Load(Head(R"(, {"id": 6, "name": "Blocker", "parent": 2, "tag": "AICAR",
        "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]})")), "");
}

TEST_F(TrafficLevelData, BrokenLayoutsAreRefusedWithTheReason) {
    // Has the trigger flag but no tag, so the case using it lacks only AICAR.
    const std::string blockerBox = R"("components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}])";
    struct Case {
        std::string objects;
        // Each must occur somewhere in the error, in any order.
        std::vector<std::string> mentions;
    } cases[] = {
        {R"({"id": 1, "name": "Loop", "components": [{"type": "AICarRoute6"}]})", {"\"Loop\"", "AICarRoute6", "child 0"}},
        {Route(R"({"type": "BoxCollider"})"), {"\"Loop\"", "'Taxi'", "no RigidBody"}},
        {Route(R"({"type": "RigidBody"})"), {"'Taxi'", "kinematic"}},
        {Route(R"({"type": "RigidBody", "fields": {"isKinematic": true}})", R"({"type": "BoxCollider"})"),
         {"'Taxi'", "child 2 has no AICarTrigger6"}},
        {Route(R"({"type": "RigidBody", "fields": {"isKinematic": true}})", R"({"type": "AICarTrigger6"})", false),
         {"'Taxi'", "3 headlights"}},
        {Route(R"({"type": "RigidBody", "fields": {"isKinematic": true}})", R"({"type": "AICarTrigger6"})", true, false),
         {"no waypoints"}},
        {Head(""), {"\"R\"", "RedLightTrig6", "child 3"}},
        {Head(R"(, {"id": 6, "name": "Blocker", "parent": 2, )" + blockerBox + "}"), {"'Blocker'", "AICAR"}},
        {Head(R"(, {"id": 6, "name": "Blocker", "parent": 2, "tag": "AICAR", "components": [{"type": "BoxCollider"}]})"),
         {"'Blocker'", "isTrigger"}},
        {R"({"id": 1, "name": "Junction", "components": [{"type": "RoadSignals6"}]},
            {"id": 2, "name": "Head1", "parent": 1}, {"id": 3, "name": "Head2", "parent": 1})",
         {"RoadSignals6", "head 1", "'Head1'"}},
        {R"({"id": 1, "name": "Junction", "components": [{"type": "RoadSignals6", "fields": {"AmberLightsDelay": -1}}]})",
         {"cannot be negative"}},
        {R"({"id": 1, "name": "Gate", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "BarriersUpDown6"}]})",
         {"\"Gate\"", "BarriersUpDown6", "no arm"}},
        {R"({"id": 1, "name": "Gate", "components": [{"type": "BarriersUpDown6", "fields": {"barrier": {"ref": 2}}}]},
            {"id": 2, "name": "Arm", "parent": 1})",
         {"\"Gate\"", "isTrigger"}},
    };
    for (const Case& c : cases) {
        std::string error = Load(c.objects);
        // EXPECT rather than ASSERT lets the remaining cases run after a failure; the printed
        // objects tell which case it was.
        EXPECT_FALSE(error.empty()) << c.objects;
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error << "\nwants: " << m;
    }
}

} // namespace
} // namespace gw
