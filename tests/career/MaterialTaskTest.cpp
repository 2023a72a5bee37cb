// The land-filling, truck-filling and recovery tasks on small scenes: a fill that counts frame time
// and freezes while paused, a winch held by one finger that tows a body along its own axis,
// and what each leaves behind at completion.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include "CareerFixture.h"
#include "career/CarTaskComp6.h"
#include "career/FillMaterialLand6.h"
#include "career/FillMaterialTruck6.h"
#include "career/RecoveryTask6.h"
#include "career/TaskCompMenu6.h"
#include "career/TaskOrganizer6.h"
#include "core/VariableHolder6.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/TextMesh.h"
#include "shell/PauseButton6.h"
#include "vehicles/MainCamera6.h"

namespace gw::careertest {
namespace {

/// The pieces every task needs: the task completion menu, the pause button, the organizer,
/// the chase camera, and the task object (inactive until Start) with the next one.
class MaterialTask : public CareerWorld {
protected:
    // Each fixture's Build calls this first, because Share and the wiring after it use the
    // pointers set here. The menu object stays inactive, which Completed() reads as "not done
    // yet"; the organizer is switched on at once, and the task waits for Start().
    void Common(const std::string& tag) {
        pauseButton = &Make("PauseButton").AddComponent<PauseButton6>();
        SceneObject& compMenuObject = Make("TaskCompMenu", nullptr, false);
        compMenu = &compMenuObject.AddComponent<TaskCompMenu6>();
        compMenu->TaskMoneyEarnedText = &Make("Earned", &compMenuObject).AddComponent<TextMesh>();
        SceneObject& organizerObject = Make("Organizer", nullptr, false);
        organizer = &organizerObject.AddComponent<TaskOrganizer6>();
        organizerObject.SetActive(true);
        camera = &Make("MainCamera").AddComponent<MainCamera6>();
        target = &Make("CameraTarget").transform();
        task = &Make("Task1", nullptr, false);
        task->setTag(tag);
        next = &Make("Task2", nullptr, false);
    }
    // Needs Common to have run. The reward of 800 is the number behind the money checks: a balance
    // of 100 becomes 900, and an empty one becomes 800.
    void Share(CareerTask& t) {
        t.TaskID = 1;
        t.ThisTaskPoint = task;
        t.NextTaskPoint = next;
        t.TaskCompMenu = &compMenu->sceneObject();
        t.TaskCompMenuScript = compMenu;
        t.ObjectsSaveLoad = organizer;
        t.TaskMoneyValue = 800;
        t.PauseButtScript = pauseButton;
        t.ControlsCam = &ControlsCamera();
    }
    // Wire the task before calling this: whatever a test has put on the component, such as a
    // FillRate of 0.99, is what the task begins with. The single frame is enough for a task that
    // is already full to complete.
    void Start() {
        task->SetActive(true);
        Frames(1);
    }
    // The menu begins inactive, so finding it active means that the task opened it. A test can
    // hide the menu again and use this to catch a second completion.
    bool Completed() const { return compMenu->sceneObject().activeSelf(); }

    // These point into the current world. After NewWorld() a test has to run Build again before it
    // uses them.
    PauseButton6* pauseButton = nullptr;
    TaskCompMenu6* compMenu = nullptr;
    TaskOrganizer6* organizer = nullptr;
    MainCamera6* camera = nullptr;
    Transform* target = nullptr;
    SceneObject* task = nullptr;
    SceneObject* next = nullptr;
};

// ---- land filling ----------------------------------------------------------------------

class LandFill : public MaterialTask {
protected:
    /// The task object is the land: a 10 m slab whose top is at height 0.
    void Build(bool withBucketTrigger) {
        Common("FillLand");
        // The slab is 1 m thick and centred at -0.5, which puts its top at -0.5 + 0.5 = 0.
        // Sideways it reaches from -5 to 5 in x and z.
        task->transform().setPosition({0, -0.5f, 0});
        land = &task->AddComponent<BoxCollider>();
        land->size = {10, 1, 10};
        bar = &Make("FillBar").transform();
        grown = &Make("LandMaterial", task).transform();
        endProduct = &Make("FinishedGround", nullptr, false);
        area = &Make("AreaTrigger", nullptr, false);
        // Null is a valid setting here, and it changes the speed: the task is expected to fill at
        // 0.05 per second with a bucket trigger and at 0.1 without one.
        bucketTrigger = withBucketTrigger ? &Make("BucketTrigger", nullptr, false) : nullptr;
        switchButton = &Make("SwitchButton", nullptr, false);
        // The task object is still inactive at this point, so the fields below are all set before
        // the component starts to run.
        fill = &task->AddComponent<FillMaterialLand6>();
        Share(*fill);
        fill->FillIndicatorBar = bar;
        fill->MainCamScript = camera;
        fill->CameraTargetT = target;
        fill->LandToFill = grown;
        fill->EndProduct = endProduct;
        fill->AreaTrigger = area;
        fill->BucketTrigger = bucketTrigger;
        fill->SwitchMachButt = switchButton;
        // Serves only as the source named in the reported hits; it carries no particle effect of
        // its own.
        emitter = &Make("Bucket");
    }
    /// One frame in which some particle hit the land, reported as the particle system does.
    void HitFrames(int n) {
        // Reporting the hit by hand skips the particle simulation, so the number of frames with a
        // hit is exactly n and the fill can be worked out beforehand.
        for (int i = 0; i < n; ++i) {
            Frames(1);
            world->system<PhysicsWorld>().ReportParticleCollision(*emitter, *land);
        }
    }
    /// A dense pour from 6 m up, its stream pointing down at (x, z).
    ParticleEffect& Pour(float x, float z) {
        // Created inactive so that the rate, the preset and the collision messages are set before
        // the effect begins to emit.
        SceneObject& o = Make("PourStream", nullptr, false);
        o.transform().setPosition({x, 6, z});
        o.transform().setEulerAngles({90, 0, 0});
        auto& fx = o.AddComponent<ParticleEffect>();
        fx.preset = "pour";
        fx.emissionRate = 300;
        fx.sendCollisionMessages = true;
        o.SetActive(true);
        return fx;
    }

    BoxCollider* land = nullptr;
    Transform* bar = nullptr;
    Transform* grown = nullptr;
    SceneObject* endProduct = nullptr;
    SceneObject* area = nullptr;
    SceneObject* bucketTrigger = nullptr;
    SceneObject* switchButton = nullptr;
    SceneObject* emitter = nullptr;
    FillMaterialLand6* fill = nullptr;
};

// The frame counts follow from the speeds. At 0.05 per second a frame of 0.02 s adds 0.001, so
// 1000 frames fill the land; at 0.1 it adds 0.002, and 500 frames do.
TEST_F(LandFill, HitsFillInTwentySecondsWithABucketTriggerAndTenWithout) {
    struct Case {
        bool bucket;
        float speed;
        int frames;  // of 0.02 s to fill from 0
    };
    for (Case c : {Case{true, 0.05f, 1000}, Case{false, 0.1f, 500}}) {
        SCOPED_TRACE(c.bucket ? "bucket trigger" : "no bucket trigger");
        // A completed task cannot be filled again, so each case gets a new world and a newly built
        // scene.
        NewWorld();
        Build(c.bucket);
        const int money = prefs().GetInt("Money", 0);  // the data folder goes on from case to case
        Start();
        EXPECT_EQ(fill->PourSpeed, c.speed);
        EXPECT_TRUE(area->activeSelf());
        EXPECT_TRUE(switchButton->activeSelf());
        if (c.bucket) {
            EXPECT_TRUE(bucketTrigger->activeSelf());
        }
        // Half the frames give a rate of about 0.5 in both cases. The tolerance of 0.002 leaves
        // room for one frame's step at the faster speed.
        HitFrames(c.frames / 2);
        EXPECT_NEAR(fill->FillRate, 0.5f, 0.002f);
        EXPECT_NEAR(bar->localScale().x, fill->FillRate, 1e-6f);
        EXPECT_NEAR(grown->localScale().z, fill->FillRate, 1e-6f);
        // Stops ten frames short, at about 0.99 with the trigger and 0.98 without. The next 20
        // hits pass the end by about ten frames, so rounding in the summed steps cannot decide the
        // result.
        HitFrames(c.frames / 2 - 10);
        EXPECT_FALSE(Completed());
        HitFrames(20);
        EXPECT_TRUE(Completed());
        EXPECT_TRUE(fill->ItsCompleted);
        EXPECT_FALSE(grown->sceneObject().activeSelf()) << "the land gives way to the finished surface";
        EXPECT_TRUE(endProduct->activeSelf());
        EXPECT_FALSE(area->activeSelf());
        EXPECT_FALSE(switchButton->activeSelf());
        // The camera and the pause button are shared between tasks, so a finished task has to let
        // go of both, or a pause would still be passed to it.
        EXPECT_EQ(camera->Target, nullptr);
        EXPECT_EQ(pauseButton->ConnectedTask, nullptr);
        // Compared with the balance read before the start, because the second case begins with the
        // reward of the first already in the prefs.
        EXPECT_EQ(prefs().GetInt("Money", 0), money + 800);
    }
}

TEST_F(LandFill, HitsAfterCompletionChangeNothing) {
    Build(false);
    // Only 0.01 is missing, and at 0.002 per hit frame that takes about five hits, so the ten
    // below are enough to complete.
    fill->FillRate = 0.99f;
    Start();
    HitFrames(10);
    ASSERT_TRUE(Completed());
    const float rate = fill->FillRate;
    // Hiding the menu turns Completed() back into a detector: it could become true again only if
    // the task opened the menu once more.
    compMenu->sceneObject().SetActive(false);
    HitFrames(50);
    // An exact comparison, since a late hit must add nothing at all, not merely little.
    EXPECT_EQ(fill->FillRate, rate);
    EXPECT_FALSE(Completed()) << "not completed a second time";
    EXPECT_EQ(prefs().GetInt("Money", 0), 800);
}

TEST_F(LandFill, ARealPourOnTheLandFillsItAndOneAimedBesideItDoesNot) {
    Build(false);
    Start();
    // The land ends at x = 5, so a stream at x = 9 comes down 4 m outside it.
    ParticleEffect& beside = Pour(9, 0);
    // Longer than the ten seconds a full fill takes, so a task that counted plain time instead of
    // hits would have completed by now.
    Seconds(15);
    EXPECT_EQ(fill->FillRate, 0) << "the stream lands beside the land";
    EXPECT_FALSE(Completed());
    beside.Stop();
    Pour(0, 0);
    // Ten seconds of hits fill the land at 0.1 per second; the other three give the stream time to
    // fall 6 m and start landing.
    Seconds(13);
    EXPECT_TRUE(Completed()) << "ten seconds of hits once the stream reaches the land";
}

// ---- truck filling ---------------------------------------------------------------------

class TruckFill : public MaterialTask {
protected:
    // The starting rate lets a test begin with a partly or wholly filled truck. It is copied to
    // the component before Start(), while the task is inactive.
    void Build(float fillRate = 0) {
        Common("FillTruck");
        bar = &Make("FillBar").transform();
        truckLoad = &Make("TruckLoad", nullptr, false).transform();
        SceneObject& pourObject = Make("Chute", nullptr, false);
        pour = &pourObject.AddComponent<ParticleEffect>();
        // Keeps the chute still when its object is activated below, so any pouring a test sees
        // later was started by the task.
        pour->playOnCreate = false;
        pourObject.SetActive(true);
        fill = &task->AddComponent<FillMaterialTruck6>();
        Share(*fill);
        fill->FillRate = fillRate;
        fill->FillIndicatorBar = bar;
        fill->MainCamScript = camera;
        fill->CameraTargetT = target;
        fill->MaterialPour = pour;
        fill->FillLevelTruck = truckLoad;
    }

    Transform* bar = nullptr;
    Transform* truckLoad = nullptr;
    ParticleEffect* pour = nullptr;
    FillMaterialTruck6* fill = nullptr;
};

// The truck fills by elapsed time alone, at 0.1 per second. Five seconds give about 0.5, another
// 4.8 bring it to about 0.98, and the last 0.4 carry it past 1.
TEST_F(TruckFill, FillsFromEmptyInTenSecondsShowingTheBarAndTheLoad) {
    Build();
    // A balance that is not zero shows that the reward is added to the money and does not replace
    // it: 100 + 800 = 900.
    prefs().SetInt("Money", 100);
    Start();
    EXPECT_EQ(prefs().GetInt(kLevel, -1), 1);
    EXPECT_EQ(pauseButton->ConnectedTask, task);
    EXPECT_TRUE(truckLoad->sceneObject().activeSelf());
    EXPECT_TRUE(pour->isEmitting());
    // Start also takes over the camera and the pause button; the checks after completion expect
    // both to be given back.
    EXPECT_EQ(camera->Target, target);
    Seconds(5);
    EXPECT_NEAR(fill->FillRate, 0.5f, 0.01f);
    EXPECT_NEAR(bar->localScale().x, fill->FillRate, 1e-6f);
    EXPECT_NEAR(truckLoad->localScale().z, fill->FillRate, 1e-6f);
    Seconds(4.8f);
    EXPECT_FALSE(Completed());
    Seconds(0.4f);
    EXPECT_TRUE(Completed());
    EXPECT_EQ(prefs().GetInt("Money", 0), 900);
    EXPECT_EQ(pauseButton->ConnectedTask, nullptr);
    EXPECT_EQ(camera->Target, nullptr);
    EXPECT_FALSE(pour->isEmitting());
    EXPECT_TRUE(fs::exists(SaveFile()));
    Seconds(1);
    EXPECT_EQ(prefs().GetInt("Money", 0), 900) << "completes once";
}

TEST_F(TruckFill, APauseOfAnyLengthKeepsTheRateAndResumingGoesOnFromIt) {
    Build();
    Start();
    Seconds(3);
    fill->PauseOperation();
    const float rate = fill->FillRate;
    EXPECT_FALSE(pour->isEmitting());
    // Three times as long as a whole fill, so if paused time counted even in part, the exact
    // comparison below would fail.
    Seconds(30);
    EXPECT_EQ(fill->FillRate, rate);
    EXPECT_FALSE(Completed());
    fill->ResumeOperation();
    fill->ResumeOperation();  // a repeated resume does not fill twice as fast
    EXPECT_TRUE(pour->isEmitting());
    // Two seconds at 0.1 per second add 0.2. Filling at double speed would add 0.4, far outside
    // the tolerance of 0.005.
    Seconds(2);
    EXPECT_NEAR(fill->FillRate, rate + 0.2f, 0.005f);
}

// With the rate already at 1, the one frame inside Start() has to complete the task, pay the
// reward and leave the chute off, with no further filling needed.
TEST_F(TruckFill, ATruckAlreadyFullCompletesOnTheFirstStep) {
    Build(1);
    Start();
    EXPECT_TRUE(Completed());
    EXPECT_FALSE(pour->isEmitting());
    EXPECT_EQ(prefs().GetInt("Money", 0), 800);
}

// ---- recovery --------------------------------------------------------------------------

class Recovery : public MaterialTask {
protected:
    void Build(bool loading, bool unloading) {
        // Makes the winch's sound clip available under the test's own folder. Creating the link
        // fails if it already exists, so a test that builds twice has to remove it in between.
        fs::create_directory_symlink(fs::path(GW_SOURCE_DIR) / "content" / "sounds", dir / "sounds");
        Common("RecoveryCar");
        flags = &Make("Flags").AddComponent<VariableHolder6>();
        SceneObject& buttonObject = Button("PullPush", nullptr, 3, -2);
        buttonObject.SetActive(false);
        SceneObject& winch = Make("Winch");
        winch.transform().setPosition({0, 1, 0});
        rope = &Make("Rope", &winch).transform();
        // The rope begins with a length of 4 although the hook is 8 away, so the length of 8 read
        // later can only have been set by the task.
        rope->setLocalScale({1, 1, 4});
        // Inactive until the box, the body and the wheels are all attached, then switched on as a
        // whole.
        SceneObject& car = Make("BrokenCar", nullptr, false);
        car.transform().setPosition({0, 20, 8});
        anchor = &Make("TowHook", &car).transform();  // on the car, as the level's tow point
        // The car's centre is at (0, 20, 8), so the hook lies at (0, 20 - 19, 8) = (0, 1, 8):
        // level with the winch at (0, 1, 0) and 8 units straight ahead of it.
        anchor->setLocalPosition({0, -19, 0});
        car.AddComponent<BoxCollider>().size = {1.8f, 1.2f, 4};
        body = &car.AddComponent<RigidBody>();
        body->mass = 1200;
        body->useGravity = false;  // hangs still, so the winch's push is all its velocity
        // The colliders and the meshes are added in the same order, because the task matches them
        // by index: mesh 0 follows collider 0.
        for (float x : {-0.8f, 0.8f}) {
            SceneObject& w = Make("Wheel", &car);
            w.transform().setLocalPosition({x, -0.3f, 1.4f});
            wheels.push_back(&w.AddComponent<WheelCollider>());
            visuals.push_back(&Make("WheelMesh", &car).transform());
        }
        car.SetActive(true);
        recovery = &task->AddComponent<RecoveryTask6>();
        Share(*recovery);
        recovery->NowPlay = &winch.AddComponent<AudioSource>();
        recovery->NowPlay->setClip("HydraulicWhine");
        // Looping keeps the clip from ending by itself, so isPlaying() tells whether the button is
        // held and does not depend on the clip's length.
        recovery->NowPlay->loop = true;
        recovery->MainCamScript = camera;
        recovery->VariableHolderScript = flags;
        recovery->PullPushButton = &buttonObject;
        recovery->PullPushButtonT = &buttonObject.transform();
        recovery->PullPushButtonColl = buttonObject.GetComponent<Collider>();
        recovery->RopeToVehicle = rope;
        recovery->ConnVehicleT = &car.transform();
        recovery->ConnVehicleRB = body;
        recovery->ColliderWheels = wheels;
        recovery->VisualWheels = visuals;
        recovery->RotationToFollow = anchor;
        recovery->Loading = loading;
        recovery->Unloading = unloading;
    }
    // Projects the button through the controls camera, so touches go in as screen points, the way
    // a real finger's would.
    Vector2 ButtonPoint() {
        Vector3 p = ControlsCamera().WorldToScreenPoint(recovery->PullPushButton->transform().position());
        return {p.x, p.y};
    }
    // The touch is only queued as input; the frame after it lets the task react, so the checks can
    // follow directly.
    void Press(int finger) {
        world->input().TouchBegan(finger, ButtonPoint());
        Frames(1);
    }
    void Lift(int finger) {
        world->input().TouchEnded(finger, ButtonPoint());
        Frames(1);
    }
    // The task keeps the number of the finger that holds the button; -1 stands for nobody, since 0
    // is a valid finger.
    bool Held() const { return recovery->FingerId != -1; }

    VariableHolder6* flags = nullptr;
    Transform* rope = nullptr;
    Transform* anchor = nullptr;
    RigidBody* body = nullptr;
    std::vector<WheelCollider*> wheels;
    std::vector<Transform*> visuals;
    RecoveryTask6* recovery = nullptr;
};

TEST_F(Recovery, StartLowersTheCentreOfMassBrakesTheWheelsAndShowsTheButton) {
    Build(true, false);
    // Three different values show that only the height is changed: x = 0.1 and z = -0.2 must come
    // through as they were, while y goes from 0.4 to -1.07.
    body->setCenterOfMass({0.1f, 0.4f, -0.2f});
    Start();
    EXPECT_EQ(body->centerOfMass(), Vector3(0.1f, -1.07f, -0.2f));
    for (WheelCollider* w : wheels) EXPECT_EQ(w->brakeTorque, 5000);
    EXPECT_EQ(recovery->WheelsLength, 2);
    EXPECT_EQ(prefs().GetInt(kLevel, -1), 1);
    EXPECT_EQ(pauseButton->ConnectedTask, task);
    EXPECT_EQ(camera->Target, recovery->RopeToVehicle) << "the camera frames the tow from the winch end";
    EXPECT_EQ(camera->x, RecoveryTask6::kCameraYaw) << "from the side, whichever way the rope points";
    EXPECT_EQ(camera->y, RecoveryTask6::kCameraPitch);
    EXPECT_TRUE(recovery->PullPushButton->activeSelf());
    EXPECT_FALSE(recovery->StopOperating);
}

TEST_F(Recovery, StartPutsThePlayersTruckAtItsWinchingPlaceAtRest) {
    Build(true, false);
    SceneObject& truck = Make("Truck");
    truck.transform().setPosition({0, 0, -40});
    truck.AddComponent<BoxCollider>();
    auto& truckBody = truck.AddComponent<RigidBody>();
    // Without gravity the truck stays where it is put, so the frames after Start() cannot make it
    // drop away from the spot.
    truckBody.useGravity = false;
    // A truck that kept this speed would drift 3 x 0.04 = 0.12 units in the two extra frames, well
    // over the 0.01 allowed.
    truckBody.setVelocity({3, 0, 0});
    SceneObject& spot = Make("RecoverySpot");
    spot.transform().setPosition({2, 0, 14});
    spot.transform().setRotation(Quaternion::Euler(0, 180, 0));
    // The truck and its place are optional, but only as a pair: the other tests leave both null
    // and start normally.
    recovery->PlayerVehicleRB = &truckBody;
    recovery->PlayerVehicleSpot = &spot.transform();
    Start();
    Frames(2);
    EXPECT_LT(Vector3::Distance(truck.transform().position(), {2, 0, 14}), 0.01f);
    EXPECT_LT(Quaternion::Angle(truck.transform().rotation(), Quaternion::Euler(0, 180, 0)), 0.1f);
    EXPECT_LT(truckBody.velocity().magnitude(), 0.01f) << "placed at rest, not thrown there";
}

TEST_F(Recovery, ATruckWithoutAPlaceOrAPlaceWithoutATruckIsALevelDataError) {
    Build(true, false);
    SceneObject& spot = Make("RecoverySpot");
    recovery->PlayerVehicleSpot = &spot.transform();
    try {
        // Called directly, without Start(), as the check needs only the wired fields. The place is
        // set and the truck is null, and the error has to name the field that is absent.
        recovery->ValidateLevelData();
        FAIL() << "accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("PlayerVehicleRB"), std::string::npos) << e.what();
    }
}

TEST_F(Recovery, IdleTheRopeOnlyFollowsItsHook) {
    Build(true, false);
    Start();
    Frames(10);
    // From (0, 1, 0) to the hook at (0, 1, 8) is 8 units.
    EXPECT_NEAR(rope->localScale().z, 8, 1e-4f) << "as long as the way to the car's tow hook";
    EXPECT_NEAR(body->velocity().magnitude(), 0, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(rope->forward(), Vector3::forward()), 1, 1e-4f) << "looks at the hook";
    EXPECT_FALSE(recovery->NowPlay->isPlaying());
}

TEST_F(Recovery, HoldingWinchesInAtATenthPerStepAndPushesTheCarAlongItsAxis) {
    Build(true, false);
    Start();
    Press(0);
    ASSERT_TRUE(Held());
    EXPECT_TRUE(flags->PedalsTouched);
    EXPECT_EQ(recovery->PullPushButtonT->localScale(), Vector3::one() * 0.8f);
    EXPECT_TRUE(recovery->NowPlay->isPlaying());
    Frames(10);
    EXPECT_NEAR(body->velocity().z, 1, 1e-3f) << "1 unit per second along its forward axis";
    // Measured against the hook's present position, because the car moves while it is towed and a
    // fixed number would not hold.
    EXPECT_NEAR(rope->localScale().z, Vector3::Distance(rope->position(), anchor->position()), 1e-3f)
        << "the rope still reaches the hook on the moving car";
    Vector3 pos;
    Quaternion rot;
    wheels[0]->GetWorldPose(pos, rot);
    // The tolerance allows for a mesh placed one step before the pose is read: at 1 unit per
    // second the car covers 0.02 in a frame.
    EXPECT_NEAR((visuals[0]->position() - pos).magnitude(), 0, 0.05f) << "the meshes follow the wheel colliders";
    EXPECT_GT(std::abs(visuals[0]->localEulerAngles().x), 1) << "and turn";
    Lift(0);
    EXPECT_FALSE(Held());
    EXPECT_FALSE(flags->PedalsTouched);
    EXPECT_FALSE(recovery->NowPlay->isPlaying());
    EXPECT_EQ(recovery->PullPushButtonT->localScale(), Vector3::one());
    // Stopping the body by hand keeps it from coasting on and changing the distance. The next
    // frame lets the rope settle before its length is taken.
    body->setVelocity(Vector3::zero());
    Frames(1);
    const float held = rope->localScale().z;
    Frames(10);
    EXPECT_NEAR(rope->localScale().z, held, 1e-4f) << "released, the car and the rope stay";
}

// The mirror of loading: the push has the opposite sign, while the rope's length still equals the
// distance to the hook.
TEST_F(Recovery, UnloadingLetsOutAndPushesBackwards) {
    Build(false, true);
    Start();
    Press(0);
    Frames(10);
    EXPECT_NEAR(body->velocity().z, -1, 1e-3f);
    EXPECT_NEAR(rope->localScale().z, Vector3::Distance(rope->position(), anchor->position()), 1e-3f);
}

// Holding the button and moving the car are separate. With both direction flags off the sound
// still plays, yet the rope keeps its length of 8 and the body stays at rest.
TEST_F(Recovery, WithNeitherDirectionHoldingOnlySoundsAndScalesTheButton) {
    Build(false, false);
    Start();
    Press(0);
    Frames(10);
    EXPECT_TRUE(recovery->NowPlay->isPlaying());
    EXPECT_NEAR(rope->localScale().z, 8, 1e-4f);
    EXPECT_NEAR(body->velocity().magnitude(), 0, 1e-4f);
}

TEST_F(Recovery, ASecondFingerOnTheButtonTakesItOverAndOnlyItsLiftReleases) {
    // Each row a sequence of presses (finger >= 0) and lifts (~finger), with who holds the
    // button after each step (-1: nobody).
    struct Step {
        // The complement keeps the lift of finger 0 apart from its press: ~0 is -1 and ~1 is -2,
        // whereas a plain minus sign would make both events of finger 0 the same number.
        int event;
        int holder;
    };
    const std::vector<std::vector<Step>> rows = {
        {{0, 0}, {~0, -1}},
        {{0, 0}, {1, 1}, {~0, 1}, {~1, -1}},  // the second finger takes over
        {{0, 0}, {1, 1}, {~1, -1}, {~0, -1}}, // its lift releases; the first's then does nothing
        {{0, 0}, {1, 1}, {2, 2}, {~1, 2}, {~0, 2}, {~2, -1}},
    };
    for (const auto& row : rows) {
        NewWorld();
        // Removes only the link, not the sounds it points to. The folder outlives NewWorld(), so
        // Build would otherwise fail on the existing link.
        fs::remove(dir / "sounds");
        // Build appends to both lists, so entries left from the previous world would be handed to
        // the new task along with the new ones.
        wheels.clear();
        visuals.clear();
        Build(true, false);
        Start();
        // Collects the row's events so far, for example " press 0 press 1 lift 0", so a failure
        // tells which sequence led to it.
        std::string steps;
        for (const Step& s : row) {
            steps += (s.event >= 0 ? " press " + std::to_string(s.event) : " lift " + std::to_string(~s.event));
            if (s.event >= 0) Press(s.event);
            else Lift(~s.event);
            EXPECT_EQ(recovery->FingerId, s.holder) << steps;
            EXPECT_EQ(Held(), s.holder >= 0) << steps;
            EXPECT_EQ(recovery->NowPlay->isPlaying(), s.holder >= 0) << steps;
            EXPECT_EQ(flags->PedalsTouched, s.holder >= 0) << steps;
        }
    }
}

TEST_F(Recovery, PausingLetsGoOfTheButtonSoTheWinchCannotRunOnAfterResuming) {
    Build(true, false);
    Start();
    Press(0);
    // No lift is ever sent, so for the input system the finger is still down. The task has to drop
    // its hold itself and must not pick the old touch up again after resuming.
    recovery->PauseOperation();
    EXPECT_FALSE(Held());
    EXPECT_FALSE(recovery->NowPlay->isPlaying());
    EXPECT_FALSE(flags->PedalsTouched);
    const float length = rope->localScale().z;
    Frames(5);
    recovery->ResumeOperation();
    Frames(5);
    // The length must be exactly the same after five paused frames and five resumed ones.
    EXPECT_EQ(rope->localScale().z, length);
}

TEST_F(Recovery, TheParkingTriggerCompletesTheTaskAndSilencesTheWinch) {
    Build(true, false);
    // A child of the task object, so it becomes active together with the task in Start().
    auto& parking = Make("ParkingArea", task).AddComponent<CarTaskComp6>();
    std::vector<Collider*> parts;
    // The drop-off needs both tagged parts inside: the first entry alone leaves the task open, and
    // the second completes it.
    for (const char* name : {"FrontLeft", "RearRight"}) {
        SceneObject& c = Make(name);
        c.setTag("Parking");
        parts.push_back(&c.AddComponent<BoxCollider>());
    }
    Start();
    Press(0);
    // The entry is reported straight to the trigger, so the boxes need not really overlap and no
    // physics step has to run in between.
    parking.OnTriggerEntered(*parts[0]);
    EXPECT_FALSE(Completed());
    parking.OnTriggerEntered(*parts[1]);
    EXPECT_TRUE(Completed());
    EXPECT_EQ(prefs().GetInt("Money", 0), 800);
    EXPECT_EQ(pauseButton->ConnectedTask, nullptr);
    EXPECT_FALSE(recovery->PullPushButton->activeSelf());
    EXPECT_FALSE(recovery->NowPlay->isPlaying()) << "no finger can lift a hidden button";
    EXPECT_FALSE(flags->PedalsTouched);
    EXPECT_TRUE(fs::exists(SaveFile()));
    parking.OnTriggerExited(*parts[1]);  // the car rolls on out of the drop-off and back
    parking.OnTriggerEntered(*parts[1]);
    EXPECT_EQ(prefs().GetInt("Money", 0), 800) << "paid once";
}

TEST_F(Recovery, MismatchedWheelListsAreALevelDataError) {
    Build(true, false);
    // Leaves two colliders and one mesh. As the lists are matched by index, unequal lengths would
    // leave a collider without a mesh, so the check has to refuse them and name the list.
    recovery->VisualWheels.pop_back();
    try {
        recovery->ValidateLevelData();
        FAIL() << "accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("VisualWheels"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace gw::careertest
