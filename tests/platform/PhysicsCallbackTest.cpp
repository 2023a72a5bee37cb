// Contact callbacks that change the scene while events are being delivered.
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace gw {

/// Runs a test-chosen action on every trigger enter and counts enters and exits.
class EnterAction : public Component {
    GW_COMPONENT(EnterAction)
public:
    std::function<void(Collider&)> onEnter;
    int enters = 0, exits = 0;
    void OnTriggerEntered(Collider& other) override {
        ++enters;
        if (onEnter) onEnter(other);
    }
    void OnTriggerExited(Collider&) override { ++exits; }
};

GW_REGISTER(EnterAction) {}

namespace {

class PhysicsCallbacks : public PhysicsFixture {
protected:
    /// A trigger zone and three kinematic crates that all enter it in the same step.
    void SetUp() override {
        zone = &Box("Zone", {0, 0, 0}, {4, 2, 2}, true);
        zoneAction = &zone->AddComponent<EnterAction>();
        for (int i = 0; i < 3; ++i) {
            SceneObject& c = Box("Crate" + std::to_string(i), {-1.2f + 1.2f * i, 5, 0}, {0.5f, 0.5f, 0.5f});
            bodies.push_back(&Body(c, 1, true));
            crates.push_back(&c);
            actions.push_back(&c.AddComponent<EnterAction>());
        }
        Step();
    }
    void DropAllIn() {
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->MovePosition({-1.2f + 1.2f * i, 0, 0});
        Step();
    }

    SceneObject* zone = nullptr;
    EnterAction* zoneAction = nullptr;
    std::vector<SceneObject*> crates;
    std::vector<RigidBody*> bodies;
    std::vector<EnterAction*> actions;
};

TEST_F(PhysicsCallbacks, SwitchingObjectsOffWhileEventsAreDelivered) {
    // The first enter the zone hears switches every crate off, the zone included.
    zoneAction->onEnter = [&](Collider&) {
        for (SceneObject* c : crates) c->SetActive(false);
    };
    DropAllIn();
    EXPECT_EQ(zoneAction->enters, 3) << "the zone stays on and hears all three";
    int crateEnters = 0;
    for (EnterAction* a : actions) crateEnters += a->enters;
    EXPECT_LE(crateEnters, 1) << "switched-off crates hear nothing after the switch";
    EXPECT_EQ(zoneAction->exits, 3) << "each crate left the zone when it was switched off";
    Step(3);
    EXPECT_EQ(zoneAction->enters - zoneAction->exits, 0);
    zoneAction->onEnter = nullptr;
    for (SceneObject* c : crates) c->SetActive(true);
    Step();
    EXPECT_EQ(zoneAction->enters - zoneAction->exits, 3) << "back on, inside again";
}

TEST_F(PhysicsCallbacks, SwitchingTheTriggerItselfOff) {
    zoneAction->onEnter = [&](Collider&) { zone->SetActive(false); };
    DropAllIn();
    EXPECT_EQ(zoneAction->enters, 1) << "switched off by its first enter";
    int crateExits = 0;
    for (EnterAction* a : actions) crateExits += a->exits;
    EXPECT_EQ(crateExits, 3) << "every crate hears the zone go";
}

TEST_F(PhysicsCallbacks, ReparentingTheEnteringObjectUnderTheTrigger) {
    // Like a hook picking up a load: the load joins the zone's kinematic body.
    auto& zoneBody = Body(*zone, 1, true);
    SceneObject& load = Box("Load", {10, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto& loadBody = Body(load, 1, true);
    zoneAction->onEnter = [&](Collider& other) {
        if (&other.sceneObject() != &load) return;
        world.Destroy(loadBody);
        load.transform().SetParent(&zone->transform());
    };
    loadBody.MovePosition({0, 0, 0});
    Step(2);
    EXPECT_EQ(load.GetComponent<Collider>()->attachedRigidBody(), &zoneBody);
    zoneBody.MovePosition({0, 10, 0});
    Step();
    EXPECT_EQ(load.transform().position(), Vector3(0, 10, 0)) << "carried along";
    // Parts of one body never meet: joining the zone's body ended the pair, once.
    EXPECT_EQ(zoneAction->enters, 1);
    EXPECT_EQ(zoneAction->exits, 1);
}

TEST_F(PhysicsCallbacks, MovingABodyAwayFromInsideItsEnter) {
    for (size_t i = 0; i < actions.size(); ++i)
        actions[i]->onEnter = [this, i](Collider&) { bodies[i]->MovePosition({50, 0, 0}); };
    DropAllIn();
    EXPECT_EQ(zoneAction->enters, 3);
    Step();
    EXPECT_EQ(zoneAction->exits, 3) << "moved out at the next step";
    EXPECT_EQ(crates[0]->transform().position(), Vector3(50, 0, 0));
}

TEST_F(PhysicsCallbacks, DestroyingAndAddingObjectsFromACallback) {
    zoneAction->onEnter = [&](Collider& other) {
        world.Destroy(other.sceneObject());
        SceneObject& spawned = Box("Spawned", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        Body(spawned, 1, true);
    };
    DropAllIn();
    // Each step the boxes spawned in the last one enter, are destroyed and spawn new ones.
    Step(3);
    EXPECT_EQ(world.Find("Crate0"), nullptr);
    EXPECT_EQ(zoneAction->enters, 12);
    EXPECT_EQ(zoneAction->enters - zoneAction->exits, 0) << "every box that entered was destroyed and exited";
}

} // namespace
} // namespace gw
