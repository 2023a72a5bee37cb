// Digging, dumping and pumping on small scenes stepped one physics step per frame: a bucket
// resting on diggable ground, a container tilted inside a dumping zone, the cement truck's
// two buttons pressed through the controls camera.
#include <gtest/gtest.h>

#include "../career/CareerFixture.h"
#include "machines/CementTruckPump6.h"
#include "machines/EmptyMaterialTruck6.h"
#include "machines/FillBucketDeform6.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/MainCamera6.h"

namespace gw::careertest {
namespace {

// Builders shared by the three groups below: colliders, effects that start silent, and material
// meshes.
class Material : public CareerWorld {
protected:
    // Makes a collider without a rigid body; a caller that wants the box to fall or be moved by
    // physics adds one.
    SceneObject& Box(const std::string& name, Vector3 at, Vector3 size, bool trigger = false) {
        SceneObject& o = Make(name);
        o.transform().setPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return o;
    }
    ParticleEffect& Effect(const std::string& name) {
        // The object stays inactive until playOnCreate is off, so the effect cannot start by
        // itself and a later isEmitting can only come from the code under test.
        SceneObject& o = Make(name, nullptr, false);
        auto& fx = o.AddComponent<ParticleEffect>();
        fx.playOnCreate = false;
        o.SetActive(true);
        return fx;
    }
    /// A material mesh at the given level.
    Transform& Mesh(const std::string& name, float level) {
        Transform& t = Make(name).transform();
        // The material's level is the mesh's local z scale: 0 is empty and 1 is full.
        t.setLocalScale({1, 1, level});
        return t;
    }
};

// ---- digging ---------------------------------------------------------------------------

class Digging : public Material {
protected:
    /// A 1 m bucket dropped from just above ground tagged `groundTag`.
    void Build(float level, const std::string& groundTag = "Deform") {
        // The box is 1 m thick and centred at -0.5, which puts the ground's surface at height 0.
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20}).setTag(groundTag);
        mesh = &Mesh("BucketMaterial", level);
        notice = &Make("BucketFull", nullptr, false);
        dust = &Effect("Dust");
        // Half a metre of bucket below a centre at 0.52 leaves a 2 cm gap, so the bucket has still
        // to fall when Build ends and the tests can watch for the first contact.
        SceneObject& bucket = Box("Bucket", {0, 0.52f, 0}, {1, 1, 1});
        bucket.AddComponent<RigidBody>().mass = 50;
        fill = &bucket.AddComponent<FillBucketDeform6>();
        fill->ObjToScale = mesh;
        fill->BucketFullNotice = notice;
        fill->DustEffect = dust;
        Frames(1);
    }
    /// Steps until the bucket first touches the ground (the mesh's level first changes).
    int StepsToContact(float level) {
        // The level passed in must be the one the mesh has now, since any difference counts as
        // contact. Returns the number of steps taken, or -1 after 50 steps, one second, without a
        // change. A bucket that is already full never changes the mesh, so it cannot be waited for
        // this way.
        for (int i = 1; i <= 50; ++i) {
            Frames(1);
            if (mesh->localScale().z != level) return i;
        }
        return -1;
    }
    void LiftOff() {
        // A kinematic body ignores gravity, so the bucket stays up while the test changes the
        // mesh. The two frames let the contact end.
        fill->sceneObject().GetComponent<RigidBody>()->setKinematic(true);
        fill->transform().setPosition({0, 5, 0});
        Frames(2);
    }
    void PutDown() {
        // Puts the bucket back at its starting height with the same 2 cm gap, then lets it fall.
        // No frame runs here, so StepsToContact sees the landing from its start.
        fill->transform().setPosition({0, 0.52f, 0});
        fill->sceneObject().GetComponent<RigidBody>()->setKinematic(false);
    }

    // Filled by Build and null before it; the world owns the objects.
    Transform* mesh = nullptr;
    SceneObject* notice = nullptr;
    ParticleEffect* dust = nullptr;
    FillBucketDeform6* fill = nullptr;
};

TEST_F(Digging, EachContactStepAddsATenthAndAFullBucketShowsItsNotice) {
    Build(0);
    ASSERT_GT(StepsToContact(0), 0) << "the bucket lands on the ground";
    EXPECT_NEAR(fill->FillRate, 0.1f, 1e-5f) << "the first contact fills once";
    EXPECT_NEAR(mesh->localScale().z, 0.1f, 1e-5f);
    EXPECT_TRUE(dust->isEmitting()) << "dust when digging starts";
    // The first contact gave 0.1, and nine more give 1.0. The notice waits for a contact step that
    // finds the bucket already full, which is the eleventh.
    Frames(9);
    EXPECT_NEAR(fill->FillRate, 1.0f, 1e-4f) << "full after ten steps of contact";
    EXPECT_FALSE(notice->activeSelf());
    Frames(1);
    EXPECT_TRUE(notice->activeSelf()) << "a full bucket digging on shows the notice";
    EXPECT_NEAR(mesh->localScale().z, 1.0f, 1e-4f) << "and grows no more";
}

TEST_F(Digging, ALevelJustBelowFullOvershootsOnceThenShowsTheNotice) {
    // 0.95 is still below full, so the contact adds a whole tenth and reaches 1.05 without being
    // cut to 1. The next contact finds it full and shows the notice.
    Build(0.95f);
    ASSERT_GT(StepsToContact(0.95f), 0);
    EXPECT_NEAR(fill->FillRate, 1.05f, 1e-5f);
    EXPECT_FALSE(notice->activeSelf());
    Frames(1);
    EXPECT_TRUE(notice->activeSelf());
}

TEST_F(Digging, TheFullNoticeGoesWhenTheBucketIsPouredAndComesBackWhenFullAgain) {
    Build(1);
    // The mesh starts full and will not change on contact, so the test allows a fixed 0.6 s for
    // landing instead of using StepsToContact.
    Frames(30);
    ASSERT_TRUE(notice->activeSelf()) << "full and digging on";
    LiftOff();
    EXPECT_TRUE(notice->activeSelf()) << "still full in the air";
    mesh->setLocalScale({1, 1, 0.6f});  // poured through the shared mesh, as a dumping zone does
    Frames(1);
    EXPECT_FALSE(notice->activeSelf()) << "no longer full";
    PutDown();
    ASSERT_GT(StepsToContact(0.6f), 0);
    EXPECT_NEAR(fill->FillRate, 0.7f, 1e-5f);
    EXPECT_FALSE(notice->activeSelf()) << "filling, not full";
    // Three more contacts lead from 0.7 to 1.0 and one more shows the notice; 20 frames leave room
    // to spare.
    Frames(20);
    EXPECT_TRUE(notice->activeSelf()) << "full again and digging on";
}

TEST_F(Digging, PouredWhileItStillTouchesTheGroundItDigsOnFromThePouredLevel) {
    Build(0);
    ASSERT_GT(StepsToContact(0), 0);
    // Nine frames fill the bucket, the tenth shows the notice, and two are spare.
    Frames(12);
    ASSERT_TRUE(notice->activeSelf());
    // The bucket is not lifted, so the very next step is a contact: it takes 0.3 from the mesh and
    // adds a tenth.
    mesh->setLocalScale({1, 1, 0.3f});
    Frames(1);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_NEAR(mesh->localScale().z, 0.4f, 1e-5f) << "the contact goes on from the mesh's level";
}

TEST_F(Digging, GroundWithoutTheDiggableTagFillsNothing) {
    Build(0, "Untagged");
    Frames(30);
    EXPECT_EQ(fill->FillRate, 0);
    EXPECT_FALSE(dust->isPlaying());
}

TEST_F(Digging, TheLevelWrittenOnTheMeshBetweenContactsIsWhereTheNextContactStarts) {
    Build(0);
    ASSERT_GT(StepsToContact(0), 0);
    // The first contact and four more make 0.5.
    Frames(4);
    LiftOff();
    ASSERT_NEAR(fill->FillRate, 0.5f, 1e-5f);
    // The bucket last wrote 0.5. Had it gone on from its own number, the next contact would give
    // 0.6 instead of the 0.3 expected below.
    mesh->setLocalScale({1, 1, 0.2f});  // poured out in between, through the shared mesh
    PutDown();
    ASSERT_GT(StepsToContact(0.2f), 0);
    EXPECT_NEAR(fill->FillRate, 0.3f, 1e-5f) << "re-read from the mesh, then filled once";
    LiftOff();
    PutDown();
    ASSERT_GT(StepsToContact(0.3f), 0);
    EXPECT_NEAR(fill->FillRate, 0.4f, 1e-5f) << "an untouched mesh keeps the bucket's own level";
}

TEST_F(Digging, TheMeshIsShownAtStartAndHiddenWhenTheBucketIsSwitchedOff) {
    Build(0);
    EXPECT_TRUE(mesh->sceneObject().activeSelf());
    fill->setEnabled(false);
    EXPECT_FALSE(mesh->sceneObject().activeSelf());
}

// ---- dumping ---------------------------------------------------------------------------

class Dumping : public Material {
protected:
    /// A 4 m dumping zone at the origin and a kinematic container outside it.
    void Build(bool EmptyMaterialTruck6::*kind, float level) {
        // The zone stays inactive until its kind and references are set, so it starts with all of
        // them in place.
        SceneObject& zoneObject = Make("DumpZone", nullptr, false);
        zoneObject.AddComponent<BoxCollider>().size = {4, 4, 4};
        zoneObject.GetComponent<BoxCollider>()->isTrigger = true;
        mesh = &Mesh("BodyMaterial", level);
        pour = &Effect("Pour");
        // The zone reaches 2 m from the origin, so a container at x = 10 begins well outside and a
        // test decides when it enters.
        container = &Box("DumperBody", {10, 0, 0}, {1, 1, 1});
        body = &container->AddComponent<RigidBody>();
        body->setKinematic(true);
        zone = &zoneObject.AddComponent<EmptyMaterialTruck6>();
        // A pointer to member picks which kind flag to set; null leaves them all off.
        if (kind) zone->*kind = true;
        zone->MaterialLevelTruck = mesh;
        zone->MaterialPourEffect = pour;
        zone->RotationToCheckObject = &container->transform();
        zoneObject.SetActive(true);
        Frames(1);
    }
    void Tilt(float degrees) { container->transform().setLocalEulerAngles({degrees, 0, 0}); }
    void MoveTo(float x) {
        // The move of a kinematic body is carried out by the physics step, so a frame must run
        // before the zone can notice the container entering or leaving.
        body->MovePosition({x, 0, 0});
        Frames(1);
    }

    Transform* mesh = nullptr;
    ParticleEffect* pour = nullptr;
    SceneObject* container = nullptr;
    RigidBody* body = nullptr;
    EmptyMaterialTruck6* zone = nullptr;
};

TEST_F(Dumping, EachKindPoursPastItsThresholdAtItsSpeed) {
    struct Case {
        const char* kind;
        bool EmptyMaterialTruck6::*flag;
        float threshold, speed, holds, pours;  // tilts in degrees about local x
    };
    // Thresholds are quaternion x components, the sine of half the tilt, while the tilts are
    // degrees. For the dumper, -20 degrees gives -0.174, short of -0.2, and -30 gives -0.259, past
    // it. The excavator's -45 and -50 give -0.383 and -0.423 around -0.4. The loader tips the
    // other way: 55 and 65 give 0.462 and 0.537 around 0.5.
    const Case cases[] = {
        {"dumper", &EmptyMaterialTruck6::Dumper, -0.2f, 0.04f, -20, -30},
        {"excavator", &EmptyMaterialTruck6::Excavator, -0.4f, 0.2f, -45, -50},
        {"loader", &EmptyMaterialTruck6::Loader, 0.5f, 0.2f, 55, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each kind needs a fresh world, or the zone and container of the case before would still
        // stand at the origin.
        NewWorld();
        Build(c.flag, 1);
        EXPECT_EQ(zone->RotationValue, c.threshold);
        EXPECT_EQ(zone->PourSpeed, c.speed);
        Tilt(c.holds);
        MoveTo(0);
        ASSERT_TRUE(zone->CanDropMaterial);
        Seconds(1);
        EXPECT_EQ(zone->FillRate, 1) << "short of the threshold nothing pours";
        EXPECT_FALSE(pour->isEmitting());
        Tilt(c.pours);
        // PourSpeed is level per second, so one second takes the dumper from 1 to 0.96 and the
        // other two to 0.8.
        Seconds(1);
        EXPECT_NEAR(zone->FillRate, 1 - c.speed, 1e-4f);
        EXPECT_NEAR(mesh->localScale().z, 1 - c.speed, 1e-4f);
        EXPECT_TRUE(pour->isEmitting());
        Tilt(c.holds);
        Frames(1);
        EXPECT_FALSE(pour->isEmitting()) << "tilting back stops the stream";
    }
}

TEST_F(Dumping, AZoneWithNoKindKeepsItsLevelDataValues) {
    Build(nullptr, 1);
    EXPECT_EQ(zone->RotationValue, 0);
    // With no kind set, values written to the zone stay in force. A tilt of -30 degrees gives
    // -0.259, past -0.1, and one second at 0.5 empties half.
    zone->RotationValue = -0.1f;
    zone->PourSpeed = 0.5f;
    Tilt(-30);
    MoveTo(0);
    Seconds(1);
    EXPECT_NEAR(zone->FillRate, 0.5f, 1e-4f);
}

TEST_F(Dumping, ExactlyAtTheThresholdNeitherPoursNorStopsARunningStream) {
    Build(nullptr, 1);
    zone->PourSpeed = 0.5f;
    zone->RotationValue = -0.1f;
    Tilt(-30);
    MoveTo(0);
    Frames(5);
    ASSERT_TRUE(pour->isEmitting());
    float level = zone->FillRate;
    // Copying the container's own component makes the two numbers exactly equal, which a tilt in
    // degrees could not promise.
    zone->RotationValue = container->transform().localRotation().x;
    Frames(5);
    EXPECT_EQ(zone->FillRate, level);
    EXPECT_TRUE(pour->isEmitting());
}

TEST_F(Dumping, LeavingTheZoneStopsThePourAtOnceAndKeepsTheLevel) {
    Build(&EmptyMaterialTruck6::Excavator, 1);
    Tilt(-60);
    MoveTo(0);
    Seconds(1);
    ASSERT_TRUE(pour->isEmitting());
    MoveTo(10);
    EXPECT_FALSE(zone->CanDropMaterial);
    EXPECT_FALSE(pour->isEmitting());
    float level = mesh->localScale().z;
    // One second at 0.2 leaves 0.8. A frame pours 0.004, so the tolerance covers a frame or two
    // around entering and leaving.
    EXPECT_NEAR(level, 0.8f, 0.01f);
    Seconds(1);
    EXPECT_EQ(mesh->localScale().z, level);
}

TEST_F(Dumping, AnEmptyContainerStopsPouringAndTheZoneLetsGo) {
    Build(&EmptyMaterialTruck6::Excavator, 0.1f);
    Tilt(-60);
    MoveTo(0);
    // A level of 0.1 at 0.2 per second lasts 0.5 s, so 0.6 s runs past empty.
    Seconds(0.6f);
    EXPECT_EQ(zone->FillRate, 0);
    EXPECT_FALSE(zone->CanDropMaterial);
    EXPECT_FALSE(pour->isEmitting());
    // The zone's own level ends at 0, but the mesh may stop slightly above it, by no more than
    // about one frame's pour.
    EXPECT_LE(mesh->localScale().z, 0.01f) << "the mesh keeps the last level written";
}

TEST_F(Dumping, OnlyTheWatchedContainerOpensTheZone) {
    Build(&EmptyMaterialTruck6::Dumper, 1);
    // The same size and kind of body as the container, so only its identity can keep the zone
    // shut.
    SceneObject& other = Box("Wheel", {10, 0, 2}, {1, 1, 1});
    RigidBody& rb = other.AddComponent<RigidBody>();
    rb.setKinematic(true);
    Frames(1);
    rb.MovePosition({0, 0, 0});
    Frames(1);
    EXPECT_FALSE(zone->CanDropMaterial);
}

// ---- cement pump -----------------------------------------------------------------------

class CementPump : public Material {
protected:
    /// The truck's control object: two spare children, the pour button as its third; the
    /// pump object under it with the selection button and the two markers.
    void Build() {
        Camera& cam = ControlsCamera();
        SceneObject& controls = Make("CementControls");
        // Spare children hold the first two places, because the pour button has to be the third
        // child.
        Make("Spare0", &controls);
        Make("Spare1", &controls);
        pourButton = &Button("PourButton", &controls, 2, 0);
        SceneObject& pumpObject = Make("PumpSelect", &controls, false);
        selectButton = &Button("SelectButton", &pumpObject, 0, 0);
        Make("BoomMarker", &pumpObject).transform().setPosition({-1, 1, 2});
        Make("TrayMarker", &pumpObject).transform().setPosition({-1, -1, 2});
        boom = &Effect("BoomStream");
        tray = &Effect("TrayStream");
        camera = &Make("MainCamera").AddComponent<MainCamera6>();
        boomTarget = &Make("BoomTarget").transform();
        trayTarget = &Make("TrayTarget").transform();
        pump = &pumpObject.AddComponent<CementTruckPump6>();
        pump->ControlsCam = &cam;
        pump->CementPumpBoom = boom;
        pump->CementPumpTray = tray;
        pump->MainCamScript = camera;
        pump->MainCamTargetBoomT = boomTarget;
        pump->MainCamTargetTrayT = trayTarget;
        // Switched on last, when the buttons, markers and references are all there. The first
        // frame then puts the selection button on the boom's marker.
        pumpObject.SetActive(true);
        Frames(1);
    }

    SceneObject* pourButton = nullptr;
    SceneObject* selectButton = nullptr;
    ParticleEffect* boom = nullptr;
    ParticleEffect* tray = nullptr;
    MainCamera6* camera = nullptr;
    Transform* boomTarget = nullptr;
    Transform* trayTarget = nullptr;
    CementTruckPump6* pump = nullptr;
};

TEST_F(CementPump, TheSelectionButtonStartsAtTheBoomAndEachTapMovesItAndTheCamera) {
    Build();
    EXPECT_EQ(selectButton->transform().position(), Vector3(-1, 1, 2));
    EXPECT_EQ(pump->ActivePump, CementTruckPump6::kBoom);
    // A tap moves the button to the other marker, switches the active pump and turns the camera to
    // that pump's target, so all three are checked together.
    Tap(*selectButton);
    EXPECT_EQ(pump->ActivePump, CementTruckPump6::kTray);
    EXPECT_EQ(selectButton->transform().position(), Vector3(-1, -1, 2));
    EXPECT_EQ(camera->Target, trayTarget);
    Tap(*selectButton);
    EXPECT_EQ(pump->ActivePump, CementTruckPump6::kBoom);
    EXPECT_EQ(camera->Target, boomTarget);
}

TEST_F(CementPump, ThePourButtonTogglesOnlyTheChosenStream) {
    Build();
    Tap(*pourButton);
    EXPECT_TRUE(boom->isEmitting());
    Tap(*selectButton);
    EXPECT_TRUE(boom->isEmitting()) << "switching pumps leaves the boom pouring";
    // The same button now acts on the tray, because the selection decides which stream it toggles.
    Tap(*pourButton);
    EXPECT_TRUE(tray->isEmitting());
    EXPECT_TRUE(boom->isEmitting());
    Tap(*pourButton);
    EXPECT_FALSE(tray->isEmitting());
    EXPECT_TRUE(boom->isEmitting()) << "the tray's button stops the tray only";
    pump->setEnabled(false);
    EXPECT_FALSE(boom->isEmitting()) << "switching the pump off stops both";
}

TEST_F(CementPump, AButtonMovedOffBothMarkersSelectsNothing) {
    Build();
    // This place matches neither marker. The pump tells the current choice by where the button
    // stands, so the tap has nothing to switch from.
    selectButton->transform().setPosition({0, 0, 2});
    Tap(*selectButton);
    EXPECT_EQ(pump->ActivePump, CementTruckPump6::kBoom);
    EXPECT_EQ(selectButton->transform().position(), Vector3(0, 0, 2));
}

TEST_F(CementPump, TheStreamIsARealEffectWhoseParticlesHitTheWorld) {
    Build();
    // Pitched 90 degrees about x, the stream points straight down at the slab.
    boom->transform().setEulerAngles({90, 0, 0});
    boom->transform().setPosition({0, 30, 0});
    boom->sendCollisionMessages = true;
    // The slab is 1 m thick around height 20, so its top is at 20.5; the check below allows
    // particles to sink 0.1 into it.
    Box("Slab", {0, 20, 0}, {10, 1, 10});
    Tap(*pourButton);
    Seconds(2);
    int live = boom->particleCount();
    // Without live particles the loop below would check nothing and still pass.
    EXPECT_GT(live, 0);
    for (const Particle& p : boom->particles()) EXPECT_GT(p.position.y, 20.4f) << "no particle passes the slab";
}

} // namespace
} // namespace gw::careertest
