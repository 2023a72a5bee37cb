// Trigger and collision events on small scenes stepped frame by frame.
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace gw {

/// Counts the events its object receives and remembers who they came from.
class ContactCounter : public Component {
    GW_COMPONENT(ContactCounter)
public:
    // Tests compare these after a step. Trigger and particle events also go to the log, while
    // collision events are only counted.
    int enters = 0, exits = 0, collisionEnters = 0, collisionStays = 0, particles = 0;
    // Entries stand in the order the events arrive, so comparing the whole vector checks number,
    // order and sender at once.
    std::vector<std::string> log;
    // Overwritten at each collision start and left alone by OnCollisionContinued, so after a long
    // rest it still holds the values of the last impact.
    Collision lastCollision;
    void OnTriggerEntered(Collider& other) override {
        ++enters;
        log.push_back("enter " + other.sceneObject().name());
    }
    void OnTriggerExited(Collider& other) override {
        ++exits;
        log.push_back("exit " + other.sceneObject().name());
    }
    void OnCollisionStarted(const Collision& c) override {
        ++collisionEnters;
        lastCollision = c;
    }
    void OnCollisionContinued(const Collision& c) override { ++collisionStays; }
    void OnParticleHit(SceneObject& emitter) override {
        ++particles;
        log.push_back("particle " + emitter.name());
    }
    // Running balance: 0 when clear of everything, 1 inside one collider. A repeated enter would
    // show as 2, an exit without an enter as -1.
    int inside() const { return enters - exits; }
};

GW_REGISTER(ContactCounter) {}

namespace {

class PhysicsTriggers : public PhysicsFixture {
protected:
    /// A 2 m trigger cube at the origin and a kinematic 0.5 m box that moves along x.
    void SetUp() override {
        // The zone gets no rigid body, so its events depend on the mover having one.
        zone = &Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zoneCounter = &zone->AddComponent<ContactCounter>();
        // The box spans x from -5.25 to -4.75, well short of the zone's edge at -1, so a test
        // starts with no overlap.
        mover = &Box("Mover", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
        moverBody = &Body(*mover, 1, true);
        moverCounter = &mover->AddComponent<ContactCounter>();
    }
    // Asks the kinematic body to go to x on the axis, then runs one step, so the counters can be
    // checked as soon as this returns.
    void MoveTo(float x) {
        moverBody->MovePosition({x, 0, 0});
        Step();
    }

    // SetUp fills these for each test. Once a test destroys one of the two objects, it reads only
    // the counter of the other.
    SceneObject* zone = nullptr;
    SceneObject* mover = nullptr;
    RigidBody* moverBody = nullptr;
    ContactCounter* zoneCounter = nullptr;
    ContactCounter* moverCounter = nullptr;
};

TEST_F(PhysicsTriggers, EnterAndExitAsABodyPassesThrough) {
    // Both sides of the zone's edge at x = -1 (the mover's half width is 0.25): touching
    // starts between -1.30 and -1.20 and ends symmetrically on the far side.
    struct Row { float x; int inside; const char* why; };
    const Row path[] = {
        {-1.30f, 0, "a gap of 5 cm: not yet inside"},
        {-1.20f, 1, "overlapping by 5 cm: entered"},
        {0.0f, 1, "deep inside: no second enter"},
        {1.20f, 1, "still overlapping on the far side"},
        {1.30f, 0, "clear of the far side: exited"},
    };
    // The rows share one scene and build on each other: each position is reached from the one
    // before, so their order matters.
    for (const Row& r : path) {
        MoveTo(r.x);
        EXPECT_EQ(zoneCounter->inside(), r.inside) << r.why;
        EXPECT_EQ(moverCounter->inside(), r.inside) << "the mover hears the same: " << r.why;
    }
    // inside() alone would miss an extra exit and enter that cancel out, so the totals are checked
    // as well.
    EXPECT_EQ(zoneCounter->enters, 1);
    EXPECT_EQ(zoneCounter->exits, 1);
    EXPECT_EQ(zoneCounter->log, (std::vector<std::string>{"enter Mover", "exit Mover"}));
    EXPECT_EQ(moverCounter->log, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST_F(PhysicsTriggers, RepeatedPassesKeepCountsBalanced) {
    for (int pass = 0; pass < 5; ++pass) {
        MoveTo(0);
        // Even passes leave to the right and odd ones to the left, so the zone is entered from
        // both sides, with one enter and one exit per pass.
        MoveTo(pass % 2 ? -5.0f : 5.0f);
    }
    EXPECT_EQ(zoneCounter->enters, 5);
    EXPECT_EQ(zoneCounter->exits, 5);
}

TEST_F(PhysicsTriggers, StaticCollidersWithoutBodiesRaiseNoTriggerEvents) {
    // Trigger events need a rigid body on one side; a plain static box moved in by its
    // transform is only a query target.
    SceneObject& wall = Box("Wall", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto& wallCounter = wall.AddComponent<ContactCounter>();
    Step(3);
    EXPECT_EQ(wallCounter.enters, 0);
    // The mover is still at -5, so an entry here could only come from the wall.
    EXPECT_EQ(zoneCounter->log, std::vector<std::string>{}) << "only the wall overlaps the zone";
}

TEST_F(PhysicsTriggers, TwoTriggersMeetWhenOneHasABody) {
    // A hook's trigger meeting a load's trigger mark: both are triggers.
    static_cast<BoxCollider*>(mover->GetComponent<BoxCollider>())->isTrigger = true;
    // The flag is set before the move, so the pair is trigger against trigger from its first
    // contact.
    MoveTo(0);
    EXPECT_EQ(zoneCounter->log, (std::vector<std::string>{"enter Mover"}));
}

TEST_F(PhysicsTriggers, EventsReachTheObjectOwningTheBody) {
    // A trigger on a child of the body: both the child and the body's object hear it.
    SceneObject& sensor = Box("Sensor", {-5, 0, 0}, {0.5f, 0.5f, 0.5f}, true, &mover->transform());
    // A zero offset lays the sensor exactly over the mover's own box, so both reach the zone in
    // the same step.
    sensor.transform().setLocalPosition({0, 0, 0.0f});
    auto& sensorCounter = sensor.AddComponent<ContactCounter>();
    MoveTo(0);
    // There is no "enter Mover" although the two overlap: colliders of the same body raise no
    // events with each other.
    EXPECT_EQ(sensorCounter.log, (std::vector<std::string>{"enter Zone"}));
    // The mover hears its own box and its sensor enter the zone.
    EXPECT_EQ(moverCounter->enters, 2);
    EXPECT_EQ(zoneCounter->enters, 2) << "the box and the sensor are two colliders";
    EXPECT_EQ(sensor.GetComponent<Collider>()->attachedRigidBody(), moverBody);
}

TEST_F(PhysicsTriggers, SwitchingAColliderOffInsideATriggerExitsIt) {
    MoveTo(0);
    // Without this the exit check below could pass for a mover that had never entered.
    ASSERT_EQ(zoneCounter->inside(), 1);
    mover->SetActive(false);
    world.Step(0);  // a frame without a physics step: the exit comes at the frame's end
    EXPECT_EQ(zoneCounter->inside(), 0) << "the exit is delivered when the mover leaves the simulation";
    EXPECT_EQ(moverCounter->exits, 0) << "a switched-off object hears nothing";
    mover->SetActive(true);
    Step();
    EXPECT_EQ(zoneCounter->enters, 2) << "switched on inside the zone: enters again";
    EXPECT_EQ(zoneCounter->inside(), 1);
}

TEST_F(PhysicsTriggers, DisablingOnlyTheColliderComponentExitsToo) {
    MoveTo(0);
    mover->GetComponent<BoxCollider>()->setEnabled(false);
    Step();
    EXPECT_EQ(zoneCounter->inside(), 0);
    EXPECT_EQ(moverCounter->exits, 1) << "the object is still on: it hears its collider leave";
}

TEST_F(PhysicsTriggers, DestroyingAnObjectInsideATriggerExitsIt) {
    MoveTo(0);
    world.Destroy(*mover);
    Step();
    EXPECT_EQ(zoneCounter->inside(), 0);
    // The name must still be readable when the exit is delivered, which is after Destroy was
    // called.
    EXPECT_EQ(zoneCounter->log.back(), "exit Mover");
    // Further steps would show a second exit if the pair were still remembered.
    Step(2);
    EXPECT_EQ(zoneCounter->exits, 1) << "exactly one exit";
}

TEST_F(PhysicsTriggers, DestroyingTheTriggerExitsTheBodyInside) {
    MoveTo(0);
    world.Destroy(*zone);
    Step();
    EXPECT_EQ(moverCounter->log, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST_F(PhysicsTriggers, TeleportingAKinematicBodyByItsTransformEntersAtTheNextStep) {
    mover->transform().setPosition({0, 0, 0});
    EXPECT_EQ(zoneCounter->enters, 0) << "no events outside the step";
    Step();
    EXPECT_EQ(zoneCounter->enters, 1);
}

TEST_F(PhysicsTriggers, MovedStaticTriggerIsFollowed) {
    // At x = 3 the mover's near face is at 2.75, clear of the zone's edge at 1. The zone then
    // comes to span 2 to 4.
    MoveTo(3);
    zone->transform().setPosition({3, 0, 0});
    Step();
    EXPECT_EQ(zoneCounter->inside(), 1) << "the zone moved onto the mover";
}

TEST_F(PhysicsTriggers, ATriggerMovedWithinAParkedBodyIsFollowed) {
    // The body stands still while its trigger slides along it onto the static zone, and back.
    SceneObject& sensor = Box("Sensor", {-5, 0, 3}, {0.5f, 0.5f, 0.5f}, true, &mover->transform());
    auto& sensorCounter = sensor.AddComponent<ContactCounter>();
    // At z = 3 the sensor is clear of the zone, which ends at z = 1, and the body has stood still
    // for several steps before the sensor slides.
    Step(3);
    ASSERT_EQ(sensorCounter.enters, 0);
    // The parent is at x = -5, so a local x of 5 puts the sensor at the world origin, in the
    // middle of the zone.
    sensor.transform().setLocalPosition({5, 0, 0});
    Step();
    EXPECT_EQ(sensorCounter.inside(), 1) << "the sensor moved onto the zone";
    // The mover's own box is still at -5, so this enter can only come from the sensor.
    EXPECT_EQ(moverCounter->inside(), 1) << "the body hears of its sensor's events";
    sensor.transform().setLocalPosition({0, 0, 3});
    Step();
    EXPECT_EQ(sensorCounter.exits, 1);
    EXPECT_EQ(mover->transform().position(), Vector3(-5, 0, 0)) << "the body never moved";
}

TEST_F(PhysicsTriggers, ParticleCollisionsReachTheHitObjectAndItsBody) {
    SceneObject& emitter = world.CreateObject("Hose");
    SceneObject& part = Box("Part", {-5, 0, 0}, {0.2f, 0.2f, 0.2f}, false, &mover->transform());
    auto& partCounter = part.AddComponent<ContactCounter>();
    // Reported by hand, with no step in between: the handlers must have run by the time the call
    // returns.
    physics.ReportParticleCollision(emitter, *part.GetComponent<Collider>());
    EXPECT_EQ(partCounter.log, (std::vector<std::string>{"particle Hose"}));
    EXPECT_EQ(moverCounter->particles, 1) << "the object owning the body hears it too";
    // The zone has no body, so only the zone itself hears this hit and the mover's count stays at
    // 1.
    physics.ReportParticleCollision(emitter, *zone->GetComponent<Collider>());
    EXPECT_EQ(zoneCounter->particles, 1);
    EXPECT_EQ(moverCounter->particles, 1);
}

// ---- collisions ------------------------------------------------------------------------

class PhysicsCollisions : public PhysicsFixture {};

TEST_F(PhysicsCollisions, ABoxLandingOnTheGroundEntersOnceThenStays) {
    SceneObject& ground = Ground();
    auto& groundCounter = ground.AddComponent<ContactCounter>();
    SceneObject& crate = Box("Crate", {0, 2, 0});
    Body(crate, 10);
    auto& crateCounter = crate.AddComponent<ContactCounter>();
    // The crate's centre falls from 2 to 0.5. At normal gravity that takes about 0.55 s, or 28
    // steps of 0.02 s, leaving about 70 steps of resting for the check on stays.
    Step(100);
    EXPECT_EQ(crateCounter.collisionEnters, 1);
    EXPECT_EQ(groundCounter.collisionEnters, 1);
    EXPECT_GT(crateCounter.collisionStays, 50) << "resting on the ground keeps the contact";
    EXPECT_EQ(crateCounter.lastCollision.sceneObject, &ground);
    EXPECT_EQ(groundCounter.lastCollision.sceneObject, &crate);
    EXPECT_GT(crateCounter.lastCollision.normal.y, 0.9f) << "the normal points from the ground to the crate";
    // Each side gets the contact from its own point of view, so the ground's normal has the
    // opposite sign.
    EXPECT_LT(groundCounter.lastCollision.normal.y, -0.9f);
    EXPECT_LT(crateCounter.lastCollision.relativeVelocity.y, -1.0f) << "the crate was falling when it hit";
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f) << "resting on the top face";
    EXPECT_EQ(crateCounter.enters, 0) << "solid contacts are no trigger events";
}

TEST_F(PhysicsCollisions, KinematicAndStaticSolidsDoNotCollide) {
    SceneObject& wall = Box("Wall", {0, 0, 0});
    auto& wallCounter = wall.AddComponent<ContactCounter>();
    // Half a metre from the wall's centre, the gate overlaps it from the start, so a missing event
    // is not due to a gap.
    SceneObject& gate = Box("Gate", {0.5f, 0, 0});
    Body(gate, 1, true);
    Step(3);
    EXPECT_EQ(wallCounter.collisionEnters, 0);
}

} // namespace
} // namespace gw
