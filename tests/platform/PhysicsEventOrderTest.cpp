// The order in which one step's contact events arrive: by the two colliders' creation order,
// never by where Bullet keeps its manifolds or where the states sit in memory.
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace gw {

/// Appends every event its object receives to one log shared by all objects.
class EventOrderLog : public Component {
    GW_COMPONENT(EventOrderLog)
public:
    static inline std::vector<std::string> log;
    void OnTriggerEntered(Collider& other) override { Note("enter", other.sceneObject()); }
    void OnTriggerExited(Collider& other) override { Note("exit", other.sceneObject()); }
    void OnCollisionStarted(const Collision& c) override { Note("hit", c.collider->sceneObject()); }
    void OnCollisionContinued(const Collision& c) override { Note("stay", c.collider->sceneObject()); }

private:
    void Note(const char* what, const SceneObject& other) {
        log.push_back(sceneObject().name() + " " + what + " " + other.name());
    }
};

GW_REGISTER(EventOrderLog) {}

namespace {

constexpr int kZones = 12;
constexpr float kSpacing = 10;  ///< metres between zones

class PhysicsEventOrder : public PhysicsFixture {
protected:
    /// Zones made first, movers after them in reverse order, so mover i (created later than
    /// every zone) has a creation order opposite to its zone's.
    void SetUp() override {
        EventOrderLog::log.clear();
        for (int i = 0; i < kZones; ++i)
            Box("Z" + std::to_string(i), Zone(i), {2, 2, 2}, true).AddComponent<EventOrderLog>();
        movers.resize(kZones);
        for (int i = kZones - 1; i >= 0; --i) {
            movers[i] = &Box("M" + std::to_string(i), Away(i), {0.5f, 0.5f, 0.5f});
            Body(*movers[i], 1, true);
        }
        Step();
    }
    static Vector3 Zone(int i) { return {static_cast<float>(i) * kSpacing, 0, 0}; }
    static Vector3 Away(int i) { return Zone(i) + Vector3(0, 0, 50); }
    void Place(int mover, Vector3 at) { movers[mover]->transform().setPosition(at); }
    /// The log of the next step.
    std::vector<std::string> StepLog() {
        EventOrderLog::log.clear();
        Step();
        return EventOrderLog::log;
    }

    std::vector<SceneObject*> movers;
};

} // namespace

TEST_F(PhysicsEventOrder, TriggerEventsOfOneStepFollowTheCollidersCreationOrder) {
    // Movers arrive in a shuffled order over several steps, so Bullet's pair list is in
    // neither creation nor zone order; the step where all leave at once must still list the
    // exits zone by zone.
    for (int i : {7, 2, 11, 0, 5, 9, 3, 10, 1, 8, 6, 4}) {
        Place(i, Zone(i));
        ASSERT_EQ(StepLog(), std::vector<std::string>{"Z" + std::to_string(i) + " enter M" + std::to_string(i)});
    }
    std::vector<std::string> expected;
    for (int i = 0; i < kZones; ++i) {
        Place(i, Away(i));
        expected.push_back("Z" + std::to_string(i) + " exit M" + std::to_string(i));
    }
    EXPECT_EQ(StepLog(), expected);

    // Every mover steps one zone on at once: each zone first hears its old mover leave
    // (created later than the zone, earlier than the newcomer), then the newcomer arrive.
    for (int i = 0; i < kZones; ++i) Place(i, Zone(i));
    StepLog();
    expected.clear();
    for (int i = 0; i < kZones; ++i) Place(i, Zone((i + 1) % kZones));
    for (int z = 0; z < kZones; ++z) {
        int left = z, came = (z + kZones - 1) % kZones;
        std::string zone = "Z" + std::to_string(z);
        // Movers were created from the last to the first: the higher index is the older.
        bool leftFirst = left > came;
        std::string exit = zone + " exit M" + std::to_string(left), enter = zone + " enter M" + std::to_string(came);
        expected.push_back(leftFirst ? exit : enter);
        expected.push_back(leftFirst ? enter : exit);
    }
    EXPECT_EQ(StepLog(), expected);
}

TEST_F(PhysicsEventOrder, ABodyOfSeveralCollidersReportsEachPartInCreationOrder) {
    // A dynamic body of three boxes lands flat: each part meets the ground in one step, and
    // the parts' events come in the order the parts were made, on entering and staying.
    Ground();
    SceneObject& crate = world.CreateObject("Crate");
    crate.transform().setPosition({0, 1.0f, -40});
    std::vector<std::string> parts = {"P2", "P0", "P1"};
    for (const std::string& name : parts) {
        float x = static_cast<float>(name[1] - '0') * 1.5f - 1.5f;
        Box(name, {x, 1.0f, -40}, {1, 1, 1}, false, &crate.transform()).AddComponent<EventOrderLog>();
    }
    Body(crate, 30);
    std::vector<std::string> landing;
    for (int i = 0; i < 100 && landing.empty(); ++i) landing = StepLog();
    EXPECT_EQ(landing, (std::vector<std::string>{"P2 hit Ground", "P0 hit Ground", "P1 hit Ground"}));
    Step(20);
    EXPECT_EQ(StepLog(), (std::vector<std::string>{"P2 stay Ground", "P0 stay Ground", "P1 stay Ground"}));
}

} // namespace gw
