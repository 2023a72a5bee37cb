// Rope, outrigger and cylinder level data that cannot work is refused when the scene loads,
// naming the object and the field.
#include <string>
#include <vector>

#include "tests/LevelDataScene.h"

namespace gw {
namespace {

// Load builds a scene from the given objects and gives back the error text, which is empty when
// the scene loads.
class RopeAndSupportLevelData : public LevelDataScene {};

/// A boom tip, a hook, and a hoist object carrying the given components.
std::string Hoist(const std::string& components) {
    // The ids matter: the cases refer to the boom tip as 1 and the hook as 2. The components land
    // inside a JSON array, so several are joined with commas.
    return R"({"id": 1, "name": "BoomTip", "position": [0, 10, 0]},
        {"id": 2, "name": "Hook", "position": [0, 7, 0], "components": [{"type": "RigidBody", "fields": {"mass": 40}},
            {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}]},
        {"id": 3, "name": "Hoist", "components": [)" + components + "]}";
}

// The rope starts at the hook and ends at the boom tip. It is a bare component, so that others can
// be added after it.
const std::string kRope = R"({"type": "Rope", "fields": {"startPoint": {"ref": 2}, "endPoint": {"ref": 1}}})";

/// A support object with the given children under it.
std::string Support(const std::string& children) {
    // The children follow the first object directly, so a text that is not empty must begin with a
    // comma. Those that hang from the support name parent 1.
    return R"({"id": 1, "name": "Outriggers", "components": [{"type": "CraneSupport6"}]})" + children;
}

// The smallest scenes that load: a rope with its controller, a support whose children 0 and 1 are
// arms with a leg each, and a cylinder with both ends. The refused cases below each spoil one
// thing in such a scene.
TEST_F(RopeAndSupportLevelData, WorkingPartsLoad) {
    EXPECT_EQ(Load(Hoist(kRope + R"(, {"type": "RopeController"})")), "");
    EXPECT_EQ(Load(Support(R"(, {"id": 2, "name": "L", "parent": 1}, {"id": 3, "name": "LL", "parent": 2},
        {"id": 4, "name": "R", "parent": 1}, {"id": 5, "name": "RL", "parent": 4})")),
              "");
    EXPECT_EQ(Load(R"({"id": 1, "name": "A"}, {"id": 2, "name": "B"}, {"id": 3, "name": "Ram", "components":
        [{"type": "CraneHydraulics6", "fields": {"HydraulicHolder": {"ref": 1}, "HydraulicShaft": {"ref": 2}}}]})"),
              "");
}

TEST_F(RopeAndSupportLevelData, BrokenPartsAreRefusedWithTheReason) {
    // Every fragment in mentions has to appear in the error, so a refusal for some other reason
    // fails the case too.
    struct Case {
        std::string objects;
        std::vector<std::string> mentions;
    } cases[] = {
        {Hoist(R"({"type": "RopeController"})"), {"\"Hoist\"", "RopeController", "rope", "no Rope"}},
        {Hoist(kRope + R"(, {"type": "RopeController", "fields": {"minJointCount": 1}})"), {"\"Hoist\"", "minJointCount"}},
        {Hoist(R"({"type": "Rope", "fields": {"startPoint": {"ref": 2}}})"), {"\"Hoist\"", "Rope", "endPoint"}},
        {Hoist(R"({"type": "Rope", "fields": {"endPoint": {"ref": 1}}})"), {"\"Hoist\"", "startPoint"}},
        {Hoist(R"({"type": "Rope", "fields": {"startPoint": {"ref": 2}, "endPoint": {"ref": 1}, "linkLength": 0.05}})"),
         {"\"Hoist\"", "linkLength"}},
        {Hoist(R"({"type": "Rope", "fields": {"startPoint": {"ref": 2}, "endPoint": {"ref": 1}, "maxLinkCount": 2}})"),
         {"\"Hoist\"", "maxLinkCount"}},
        {Support(""), {"\"Outriggers\"", "CraneSupport6", "LeftArms", "child 0"}},
        {Support(R"(, {"id": 2, "name": "L", "parent": 1}, {"id": 3, "name": "LL", "parent": 2})"),
         {"\"Outriggers\"", "RightArms", "child 1"}},
        {Support(R"(, {"id": 2, "name": "L", "parent": 1}, {"id": 3, "name": "LL", "parent": 2},
            {"id": 4, "name": "R", "parent": 1})"),
         {"\"Outriggers\"", "RightLegs", "\"R\""}},
        {R"({"id": 1, "name": "A"}, {"id": 3, "name": "Ram", "components":
            [{"type": "CraneHydraulics6", "fields": {"HydraulicHolder": {"ref": 1}}}]})",
         {"\"Ram\"", "HydraulicShaft"}},
    };
    for (const Case& c : cases) {
        // Each case loads its own objects, and a failure prints them or the error received, which
        // shows the case that broke.
        std::string error = Load(c.objects);
        EXPECT_FALSE(error.empty()) << c.objects;
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error << "\nwants: " << m;
    }
}

} // namespace
} // namespace gw
