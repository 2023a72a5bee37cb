// Lifting jobs: the hook that takes a load, the target symbol under it, the placement points
// that set it down, the lift task that moves the highlight from point to point, and the
// dual-machine task that switches a crane truck between driving and its crane.
#include <gtest/gtest.h>

#include "CareerFixture.h"
#include "career/CraneTask6.h"
#include "career/DualMachTask6.h"
#include "career/OpenCloseRampsTrigger6.h"
#include "career/TaskCompMenu6.h"
#include "career/TaskOrganizer6.h"
#include "core/ControlRecord.h"
#include "machines/CraneHookBottom6.h"
#include "machines/CraneHookTarget6.h"
#include "machines/CraneMulti6.h"
#include "machines/CraneSingle6.h"
#include "machines/PlaceLiftObject6.h"
#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/TextMesh.h"
#include "shell/PauseButton6.h"
#include "vehicles/PlayerCar6.h"

namespace gw::careertest {
namespace {

/// A lift scene: loads under a holder (guide mark, fake rope, collider), placement points
/// under another, a hook block and the buttons on the controls plane.
class Lifting : public CareerWorld {
protected:
    static constexpr int kAbsent = -1;

    // The child order is a contract: 0 is the guide mark, 1 the fake rope, 2 the body. Mark, Body
    // and Child reach them by index, so a new child has to go after these three. The first two are
    // made switched off.
    SceneObject& Load(int i, Vector3 at) {
        // The holder is made with the first load, so a test with no loads has none and code that
        // dereferences `loads` must call Load first.
        if (!loads) loads = &Make("Loads");
        SceneObject& load = Make("Load" + std::to_string(i), loads);
        load.transform().setPosition(at);
        // Load 0 is turned by 30 degrees, load 1 by 60, and so on. With no load at zero yaw, a
        // rotation lost on the hook or on the way back shows up in the checks.
        load.transform().setEulerAngles({0, 30.0f * static_cast<float>(i + 1), 0});
        SceneObject& mark = Make("GuideMark", &load, false);
        mark.setTag("LiftObject");
        mark.AddComponent<BoxCollider>().isTrigger = true;
        Make("FakeRope", &load, false);
        Make("Body", &load).AddComponent<BoxCollider>();
        return load;
    }
    // The point is created switched off and stays so until a test or a task shows it, which gives
    // time to wire every field first.
    SceneObject& Point(int i, Vector3 at) {
        if (!points) points = &Make("PlacementPoints");
        SceneObject& point = Make("Point" + std::to_string(i), points, false);
        point.transform().setPosition(at);
        auto& place = point.AddComponent<PlaceLiftObject6>();
        place.ControlsCam = &ControlsCamera();
        place.ThisTransform = &point.transform();
        // All points put their detach button in the same spot, apart from the attach button's.
        // That works because each button starts hidden and is shown only while a load is at its
        // own point.
        place.DetachMsgButt = &Button("DetachButton" + std::to_string(i), nullptr, -1, -1);
        place.DetachMsgButt->SetActive(false);
        place.DetachMsgButtColl = place.DetachMsgButt->GetComponent<Collider>();
        place.DetachMsg = &Make("Placed" + std::to_string(i), nullptr, false);
        return point;
    }
    // Must run before Lift, which works through the `hook` pointer set here. The block is built
    // without children because a hook that brings its own is refused when a scene loads.
    CraneHookBottom6& Hook() {
        SceneObject& h = Make("HookBlock");
        // Attaching moves a load to this spot, so the expected {0, 6, 0} in the attach test comes
        // from here.
        h.transform().setPosition({0, 6, 0});
        hook = &h.AddComponent<CraneHookBottom6>();
        hook->ControlsCam = &ControlsCamera();
        hook->AttachMsgButt = &Button("AttachButton", nullptr, 1, -1);
        hook->AttachMsgButt->SetActive(false);
        hook->AttachMsgButtColl = hook->AttachMsgButt->GetComponent<Collider>();
        hook->AttachMsg = &Make("Attached", nullptr, false);
        return *hook;
    }
    Collider& Mark(SceneObject& load) { return *load.transform().GetChild(0)->sceneObject().GetComponent<Collider>(); }
    Collider& Body(SceneObject& load) { return *load.transform().GetChild(2)->sceneObject().GetComponent<Collider>(); }
    SceneObject& Child(SceneObject& load, int i) { return load.transform().GetChild(i)->sceneObject(); }
    PlaceLiftObject6& Place(SceneObject& point) { return *point.GetComponent<PlaceLiftObject6>(); }

    /// The hook reaches the load and the player presses attach.
    void Lift(SceneObject& load) {
        // Without a task nobody has shown the guide mark yet, so the helper does it. A test that
        // checks which mark is highlighted must do so before calling Lift.
        Child(load, 0).SetActive(true);
        // The callback is called directly with the mark's collider, so no test has to steer the
        // hook into the load or rely on a physics step.
        hook->OnTriggerEntered(Mark(load));
        Tap(*hook->AttachMsgButt);
    }
    /// The carried load reaches the point and the player presses detach.
    void SetDown(SceneObject& load, SceneObject& point) {
        // Here the body stands for the load, not the guide mark: attaching hides the mark and
        // moves the "LiftObject" tag to the body. SetDown therefore needs a Lift before it.
        Place(point).OnTriggerEntered(Body(load));
        Tap(*Place(point).DetachMsgButt);
    }

    /// The shared task fields: completion menu, organizer and pause button.
    void Protocol(CareerTask& t) {
        // The menu starts hidden, and the tests read its active state as the sign that the task
        // has completed.
        SceneObject& menuObject = Make("TaskCompMenu", nullptr, false);
        auto& menu = menuObject.AddComponent<TaskCompMenu6>();
        menu.TaskMoneyEarnedText = &Make("Earned", &menuObject).AddComponent<TextMesh>();
        SceneObject& organizerObject = Make("Organizer", nullptr, false);
        organizer = &organizerObject.AddComponent<TaskOrganizer6>();
        organizerObject.SetActive(true);
        pauseButton = &Make("PauseButton").AddComponent<PauseButton6>();
        t.TaskCompMenu = &menuObject;
        t.TaskCompMenuScript = &menu;
        t.ObjectsSaveLoad = organizer;
        t.PauseButtScript = pauseButton;
        t.ControlsCam = &ControlsCamera();
        t.ThisTaskPoint = &t.sceneObject();
        t.TaskMoneyValue = 700;
        completionMenu = &menuObject;
    }
    // Each ad request in this world leaves a "no ad manager" line among the logged problems, so
    // counting those lines counts requests. Callers compare with a count taken earlier instead of
    // expecting an absolute number.
    int AdRequests() const {
        int n = 0;
        for (const std::string& l : problems) n += l.find("no ad manager") != std::string::npos;
        return n;
    }

    // These holders belong to the current world. A test that calls NewWorld must set both to null
    // before building again, or Load and Point would attach new objects to holders of the world
    // that was replaced.
    SceneObject* loads = nullptr;
    SceneObject* points = nullptr;
    CraneHookBottom6* hook = nullptr;
    TaskOrganizer6* organizer = nullptr;
    PauseButton6* pauseButton = nullptr;
    SceneObject* completionMenu = nullptr;
};

// ---- the hook ----------------------------------------------------------------------------

TEST_F(Lifting, TheAttachButtonFollowsTheGuideMarksTrigger) {
    SceneObject& load = Load(0, {3, 0, 0});
    Hook();
    Frames(1);
    // Before attaching, only the guide mark has the "LiftObject" tag. The body gets it when the
    // load is taken, so at this point it must not bring up the button.
    hook->OnTriggerEntered(Body(load));
    EXPECT_FALSE(hook->AttachMsgButt->activeSelf()) << "an untagged collider is not a load";
    hook->OnTriggerEntered(Mark(load));
    EXPECT_TRUE(hook->AttachMsgButt->activeSelf());
    hook->OnTriggerExited(Mark(load));
    EXPECT_FALSE(hook->AttachMsgButt->activeSelf());
    Tap(*hook->AttachMsgButt);
    EXPECT_EQ(hook->CarriedLoad(), nullptr) << "a hidden button cannot be pressed";
}

TEST_F(Lifting, AttachingHangsTheLoadAtTheHooksOriginWithoutTurningIt) {
    SceneObject& load = Load(0, {3, 0, 0});
    Hook();
    Frames(1);
    // Taken before the lift, with the load at a yaw of 30 degrees, so the comparison below is not
    // against a plain identity rotation.
    Quaternion turned = load.transform().rotation();
    Lift(load);
    EXPECT_EQ(hook->CarriedLoad(), &load.transform());
    EXPECT_LT((load.transform().position() - Vector3{0, 6, 0}).magnitude(), 1e-4f);
    // A quaternion and its negative are the same turn, hence the absolute value. A dot product
    // above 1 - 1e-5 allows a difference of about half a degree.
    EXPECT_GT(std::abs(Quaternion::Dot(load.transform().rotation(), turned)), 1 - 1e-5f);
    EXPECT_TRUE(Child(load, 1).activeSelf()) << "fake rope";
    EXPECT_FALSE(Child(load, 0).activeSelf()) << "guide mark";
    EXPECT_EQ(Child(load, 2).tag(), "LiftObject");
    // Layer 2 on all three children lets the target symbol's search pass through a carried load.
    // Setting the load down puts them back on layer 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Child(load, i).layer(), 2) << "child " << i;
    EXPECT_TRUE(hook->AttachMsg->activeSelf());
    EXPECT_FALSE(hook->AttachMsgButt->activeSelf());
    // The body is tagged by now, so the tag alone would bring the button up again. The hook has to
    // recognise the load it already carries.
    hook->OnTriggerEntered(Body(load));
    EXPECT_FALSE(hook->AttachMsgButt->activeSelf()) << "the carried load is not offered again";
}

TEST_F(Lifting, DroppingPutsTheLoadBackExactlyAndHidesTheHook) {
    SceneObject& parent = Make("Yard");
    parent.transform().setPosition({10, 0, 0});
    SceneObject& load = Load(0, {3, 1, 2});
    // The world position is kept, so {3, 1, 2} becomes {-7, 1, 2} relative to the yard at x = 10.
    // Restoring the pose against the wrong parent would then miss by 10 units.
    load.transform().SetParent(&parent.transform(), true);
    Vector3 at = load.transform().position();
    Quaternion rot = load.transform().rotation();
    Hook();
    Frames(1);
    Lift(load);
    hook->DropTheObject();
    EXPECT_EQ(load.transform().parent(), &parent.transform());
    EXPECT_LT((load.transform().position() - at).magnitude(), 1e-4f);
    EXPECT_GT(std::abs(Quaternion::Dot(load.transform().rotation(), rot)), 1 - 1e-5f);
    // Unlike setting down, dropping leaves the load ready to be taken again: its mark returns and
    // it goes back under its old parent.
    EXPECT_TRUE(Child(load, 0).activeSelf()) << "guide mark shown again";
    EXPECT_FALSE(Child(load, 1).activeSelf()) << "fake rope hidden";
    EXPECT_FALSE(hook->sceneObject().activeSelf());
}

TEST_F(Lifting, TheTargetSymbolLandsOnTheGroundUnderACarriedLoad) {
    SceneObject& ground = Make("Ground");
    // A box 1 high centred at -0.5 has its top at exactly 0, the height expected for the symbol
    // once nothing else is in the way.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {50, 1, 50};
    SceneObject& load = Load(0, {0, 3, 0});
    Hook();
    SceneObject& symbol = Make("TargetSymbol", nullptr, false);
    // The hook is off while the component is added, so the symbol is already assigned when the
    // component is switched on with its object.
    hook->sceneObject().SetActive(false);
    hook->sceneObject().AddComponent<CraneHookTarget6>().TargetSymbol = &symbol.transform();
    hook->sceneObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(symbol.activeSelf()) << "shown while the hook is in use";
    // The load's body is a unit box centred at y = 3, so its top is at 3 + 0.5. It is still on its
    // normal layer and stops the search before the ground.
    EXPECT_NEAR(symbol.transform().position().y, 3.5f, 1e-3f) << "a load waiting below is hit";
    Lift(load);
    // Attaching lifted the load to the hook's own height of 6. Moving it down to 4 puts it between
    // hook and ground, where a hit would give 4.5 instead of 0.
    load.transform().setPosition({0, 4, 0});
    Frames(2);
    EXPECT_NEAR(symbol.transform().position().y, 0, 1e-3f) << "a carried load (layer 2) is passed through";
    hook->sceneObject().SetActive(false);
    EXPECT_FALSE(symbol.activeSelf());
}

TEST_F(Lifting, AHookWithChildrenOfItsOwnIsRefusedAtLoad) {
    // The hook is written as a scene file instead of being built in code because the refusal is
    // part of loading. Object 2 names object 1 as its parent, which makes it the forbidden child.
    Write("scenes/BadHook.json", R"({"objects": [
        {"id": 1, "name": "HookBlock", "components": [{"type": "CraneHookBottom6"}]},
        {"id": 2, "name": "HookMesh", "parent": 1}]})");
    std::string error;
    EXPECT_FALSE(world->scenes().LoadSceneNow("BadHook", &error));
    EXPECT_NE(error.find("'HookMesh' first"), std::string::npos) << error;
}

// ---- placement points ------------------------------------------------------------------

TEST_F(Lifting, SettingDownRestsTheLoadAtThePointAndUntagsIt) {
    SceneObject& load = Load(0, {3, 0, 0});
    SceneObject& point = Point(0, {-4, 0, 5});
    // The point is turned by 90 degrees and the load by 30, so the rotation check below can only
    // pass if the load takes over the point's turn.
    point.transform().setEulerAngles({0, 90, 0});
    point.SetActive(true);
    Hook();
    Frames(1);
    Lift(load);
    Place(point).OnTriggerEntered(Body(load));
    EXPECT_TRUE(Place(point).DetachMsgButt->activeSelf());
    Place(point).OnTriggerExited(Body(load));
    EXPECT_FALSE(Place(point).DetachMsgButt->activeSelf()) << "leaving the point takes the offer back";
    SetDown(load, point);
    // The load began under the "Loads" holder but does not go back there. Only dropping restores
    // the old parent.
    EXPECT_EQ(load.transform().parent(), nullptr) << "off the hook, at the scene root";
    EXPECT_LT((load.transform().position() - Vector3{-4, 0, 5}).magnitude(), 1e-4f);
    EXPECT_GT(std::abs(Quaternion::Dot(load.transform().rotation(), point.transform().rotation())), 1 - 1e-5f);
    // The hook goes by the tag, so a load that has been set down is no longer offered for lifting.
    EXPECT_EQ(Child(load, 2).tag(), "Untagged");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Child(load, i).layer(), 0) << "child " << i;
    EXPECT_FALSE(Child(load, 1).activeSelf()) << "fake rope";
    EXPECT_FALSE(point.activeSelf());
    EXPECT_TRUE(Place(point).DetachMsg->activeSelf());
    EXPECT_FALSE(Place(point).DetachMsgButt->activeSelf());
}

/// A lift task with `n` loads and points, a single-joint crane and the hook.
class LiftTask : public Lifting {
protected:
    // Load i and point i belong together through their order under the two holders. `n` must be at
    // least 1, since the holders exist only after the first Load and Point.
    void Build(int n) {
        taskObject = &Make("LiftTask", nullptr, false);
        task = &taskObject->AddComponent<CraneTask6>();
        Protocol(*task);
        for (int i = 0; i < n; ++i) {
            loadList.push_back(&Load(i, {3.0f + static_cast<float>(i), 0, 0}));
            pointList.push_back(&Point(i, {-4, 0, 2.0f * static_cast<float>(i)}));
        }
        task->LiftObjectsHolder = &loads->transform();
        task->PlacementPointHolder = &points->transform();
        task->CraneHookBottom = &Hook().sceneObject();
        // Switched off here so that the tests can see the task itself bring the hook into use.
        hook->sceneObject().SetActive(false);
        crane = &Make("Crane").AddComponent<CraneSingle6>();
        task->SingleCraneScript = crane;
    }
    // Switching the task object on is what starts the task. Anything a test adds, such as a count
    // text, a swap object or a ramp trigger, has to be wired between Build and Start.
    void Start() {
        taskObject->SetActive(true);
        Frames(1);
    }
    // A step counts as highlighted only when both ends show: the placement point and the guide
    // mark of the load with the same index.
    bool Highlighted(int i) { return pointList[i]->activeSelf() && Child(*loadList[i], 0).activeSelf(); }

    SceneObject* taskObject = nullptr;
    CraneTask6* task = nullptr;
    CraneSingle6* crane = nullptr;
    std::vector<SceneObject*> loadList, pointList;
};

TEST_F(LiftTask, ThreePointsOneAfterAnotherAndTheThirdCompletes) {
    Build(3);
    TextMesh& count = Make("LoadsCount", taskObject).AddComponent<TextMesh>();
    task->PlacedCountText = &count;
    Start();
    EXPECT_EQ(count.text, "0/3") << "the count shows from the start";
    EXPECT_EQ(task->TotalObjectsToPlace, 3);
    EXPECT_TRUE(hook->sceneObject().activeSelf());
    EXPECT_FALSE(crane->StopOperating) << "the crane is started";
    EXPECT_EQ(pauseButton->ConnectedTask, taskObject);
    // Round i expects only pair i to be highlighted and the menu still closed, then places load i.
    // The count goes "1/3", "2/3", "3/3", and only the set-down of the last round may open the
    // menu.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(Highlighted(j), j == i) << "point " << j;
        EXPECT_EQ(Place(*pointList[i]).ConnectedTaskObject, taskObject);
        EXPECT_FALSE(completionMenu->activeSelf());
        Lift(*loadList[i]);
        SetDown(*loadList[i], *pointList[i]);
        EXPECT_EQ(task->PlacedObjectCount, i + 1);
        EXPECT_EQ(count.text, std::to_string(i + 1) + "/3");
    }
    EXPECT_TRUE(completionMenu->activeSelf());
    EXPECT_TRUE(crane->StopOperating);
    EXPECT_FALSE(hook->sceneObject().activeSelf());
    EXPECT_EQ(pauseButton->ConnectedTask, nullptr);
    EXPECT_TRUE(fs::exists(SaveFile()));
    // The fallback of -1 tells a key that was never written from a stored id of 0.
    EXPECT_EQ(prefs().GetInt(kLevel, -1), 0) << "the task's id was written when it started";
}

TEST_F(LiftTask, ASwappedLoadMovesOnOnlyAfterTheWholeAnimation) {
    Build(2);
    SceneObject& finished = Make("FinishedPipe", nullptr, false);
    auto& animation = finished.AddComponent<Animation>();
    AnimationClip clip;
    clip.name = "Rise";
    clip.length = 1.5f;
    animation.clips.push_back(clip);
    Place(*pointList[0]).ObjectToEnable = &finished;
    Start();
    // Counted after Start, so requests made while the task was starting do not mix with the one
    // from the swap.
    int adsBefore = AdRequests();
    Lift(*loadList[0]);
    SetDown(*loadList[0], *pointList[0]);
    EXPECT_TRUE(finished.activeSelf());
    EXPECT_FALSE(loadList[0]->activeSelf()) << "the load is swapped for the finished object";
    EXPECT_EQ(AdRequests(), adsBefore + 1) << "the swap requests an ad";
    // The clip lasts 1.5 seconds. After 1.2 it is still running and nothing may be counted; the
    // further 0.5 brings the total to 1.7, past its end, and the next pair lights up.
    Seconds(1.2f);
    EXPECT_EQ(task->PlacedObjectCount, 0) << "still playing";
    EXPECT_FALSE(Highlighted(1));
    Seconds(0.5f);
    EXPECT_EQ(task->PlacedObjectCount, 1);
    EXPECT_TRUE(Highlighted(1));
}

TEST_F(LiftTask, TheRampTriggerEndsTheTaskOnceAndOnlyForARamp) {
    // Neither of the two loads is ever placed, so the completion below can come only from the ramp
    // trigger.
    Build(2);
    SceneObject& trigger = Make("RampTrigger", nullptr, false);
    trigger.AddComponent<BoxCollider>().isTrigger = true;
    auto& ramps = trigger.AddComponent<OpenCloseRampsTrigger6>();
    ramps.ConnectedCraneTaskScript = task;
    task->OpenCloseRampsTrigger = &trigger;
    SceneObject& ramp = Make("Ramp");
    ramp.setTag("Ramps");
    auto& rampCollider = ramp.AddComponent<BoxCollider>();
    Start();
    EXPECT_TRUE(trigger.activeSelf());
    // The load's body does not have the "Ramps" tag, so entering the trigger with it must leave
    // the task running.
    ramps.OnTriggerEntered(Body(*loadList[0]));
    EXPECT_FALSE(completionMenu->activeSelf());
    ramps.OnTriggerEntered(rampCollider);
    EXPECT_TRUE(completionMenu->activeSelf());
    EXPECT_FALSE(trigger.activeSelf());
    // Read after the task has paid. Both ways of finishing or moving on are then called again, and
    // three seconds pass so that a delayed second payment would also be noticed.
    int money = prefs().GetInt("Money", 0);
    task->JobDone();
    task->EnableNextGuideMark();
    Seconds(3);
    EXPECT_EQ(prefs().GetInt("Money", 0), money) << "a finished task pays once";
}

TEST_F(LiftTask, PauseStopsTheCraneAndResumeStartsIt) {
    Build(1);
    Start();
    // The message goes to the task object by name, not to the crane. The crane's flag changes only
    // if the task passes the pause on.
    taskObject->SendByName("PauseOperation");
    EXPECT_TRUE(crane->StopOperating);
    taskObject->SendByName("ResumeOperation");
    EXPECT_FALSE(crane->StopOperating);
}

// ---- the dual-machine task -------------------------------------------------------------

/// A crane truck's task: the vehicle, its multi-joint crane (reporting when wound up), the
/// hook, one load and point, and the switch button.
class DualMach : public Lifting {
protected:
    // `taskId` matters for the saved level and for the raised-boom rule. With `withHook` false the
    // task's hook field stays unset, the case of a truck without a lifting hook.
    void Build(int taskId = 1, bool withHook = true) {
        taskObject = &Make("DualTask", nullptr, false);
        taskObject->setTag("DualPark");
        task = &taskObject->AddComponent<DualMachTask6>();
        Protocol(*task);
        task->TaskID = taskId;
        load = &Load(0, {3, 0, 0});
        point = &Point(0, {-4, 0, 0});
        task->LiftObjectsHolder = &loads->transform();
        task->PlacementPointHolder = &points->transform();
        if (withHook) {
            task->CraneHookBottom = &Hook().sceneObject();
            hook->sceneObject().SetActive(false);
        }
        car = &Make("CraneTruck", nullptr, false).AddComponent<PlayerCar6>();
        task->PlayerCarScript = car;
        SceneObject& craneObject = Make("TruckCrane");
        crane = &craneObject.AddComponent<CraneMulti6>();
        boom = &Make("BoomHolder", &craneObject);
        // The crane's lists run in parallel: index 0 is the base and index 1 the boom in parts,
        // bars, sounds, axes and limits alike. A new joint needs an entry in each of them, and
        // `arm[1]` of a control record drives the boom.
        crane->CraneParts = {&Make("Base", &craneObject).transform(), &boom->transform()};
        crane->Bars = {&Make("PlainBar0").transform(), &Make("PlainBar1").transform()};
        crane->CranePartsSound = {nullptr, nullptr};
        crane->RotMovRop = {0, 0};
        crane->CranePartAxis = {1, 0};
        crane->ItsMinLimit = {0, 0};
        crane->ItsMaxLimit = {359, 75};
        crane->ChangeBarAxis = {false, false};
        task->MultipleCraneScript = crane;
        task->SwitchMachButt = &Button("SwitchButton", nullptr, 0, -2);
        task->SwitchMachButtColl = task->SwitchMachButt->GetComponent<Collider>();
    }
    void Start() {
        taskObject->SetActive(true);
        // One frame runs with the vehicle still enabled, so the task starts up with a working
        // truck before the component is switched off.
        Frames(1);
        // The speed is set by the test: the vehicle's own step would measure a body it has not.
        car->setEnabled(false);
    }
    // The frame after the assignment is needed for the task to read the new speed and to show or
    // hide the switch button.
    void Speed(float s) {
        car->CarSpeed = s;
        Frames(1);
    }
    bool SwitchShown() const { return task->SwitchMachButt->activeSelf(); }
    /// Back to driving, the crane still folding: this crane reports at once, so the test
    /// takes the report back before the next frame, as if it came from a crane truck later.
    void BackToDrivingStillFolding() {
        // Called directly instead of through a tap, so no frame can pass between the crane's
        // report and the line that takes it back.
        task->SwitchMachine();
        task->CraneIsClosedNow = false;
    }

    SceneObject* taskObject = nullptr;
    DualMachTask6* task = nullptr;
    SceneObject* load = nullptr;
    SceneObject* point = nullptr;
    PlayerCar6* car = nullptr;
    CraneMulti6* crane = nullptr;
    SceneObject* boom = nullptr;
};

TEST_F(DualMach, StartsByDrivingAndOwnsTheCranesReport) {
    Build();
    Start();
    EXPECT_FALSE(task->UsingCrane);
    EXPECT_TRUE(car->sceneObject().activeSelf());
    EXPECT_FALSE(car->StopOperating);
    // The crane can report to more than one kind of task. Its wind-up must reach this one,
    // otherwise the truck would wait for it forever.
    EXPECT_EQ(crane->ConnectedDualMachTaskScript, task);
    EXPECT_EQ(crane->ConnectedFillLandTaskScript, nullptr);
    EXPECT_TRUE(SwitchShown());
    EXPECT_TRUE(point->activeSelf());
    EXPECT_EQ(prefs().GetInt(kLevel, -1), 1);
}

TEST_F(DualMach, TheSwitchIsOfferedOnlyBelowARoundedSpeedOfTwo) {
    Build();
    Start();
    // The speed is rounded before it is compared with 2: 1.49 gives 1 and shows the button, 1.5
    // gives 2 and hides it, 0.5 gives 0 and shows it. Going back to 1 after 2 checks that a hidden
    // button returns.
    const struct {
        float speed;
        bool shown;
    } cases[] = {{1, true}, {2, false}, {1, true}, {1.49f, true}, {1.5f, false}, {2.5f, false}, {0.5f, true}, {0, true}};
    for (auto c : cases) {
        Speed(c.speed);
        EXPECT_EQ(SwitchShown(), c.shown) << "speed " << c.speed << " rounds to " << task->VehicleSpeed;
    }
    EXPECT_EQ(task->VehicleSpeed, 0);
    // The button is hidden at both 2 and 3, so the table cannot tell how 2.5 was rounded. The
    // stored number is checked for that reason.
    Speed(2.5f);
    EXPECT_EQ(task->VehicleSpeed, 2) << "halves go to the even number";
}

TEST_F(DualMach, EverySwitchToTheCraneRequestsAnAd) {
    Build();
    Start();
    int before = AdRequests();
    for (int round = 1; round <= 2; ++round) {
        Tap(*task->SwitchMachButt);
        EXPECT_TRUE(task->UsingCrane);
        EXPECT_TRUE(car->StopOperating) << "the truck stands while its crane works";
        EXPECT_FALSE(crane->StopOperating);
        EXPECT_TRUE(hook->sceneObject().activeSelf());
        EXPECT_EQ(AdRequests(), before + round);
        Tap(*task->SwitchMachButt);
        // The crane reports at once, but the task acts on the report only in its next frame.
        // Without this frame the second round would begin while the wind-up is still pending.
        Frames(1);
        EXPECT_FALSE(task->UsingCrane);
    }
}

TEST_F(DualMach, GoingBackToDrivingWithALoadPutsItBackAndShowsItsGuideMark) {
    Build();
    Start();
    Vector3 at = load->transform().position();
    Tap(*task->SwitchMachButt);
    Lift(*load);
    ASSERT_EQ(hook->CarriedLoad(), &load->transform());
    // Switching to driving with a load on the hook drops it, so it returns to its holder and old
    // position instead of riding along with the truck.
    Tap(*task->SwitchMachButt);
    EXPECT_EQ(load->transform().parent(), &loads->transform());
    EXPECT_LT((load->transform().position() - at).magnitude(), 1e-4f);
    EXPECT_TRUE(Child(*load, 0).activeSelf()) << "its guide mark shows again";
    EXPECT_FALSE(hook->sceneObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(car->StopOperating) << "the crane reported it was wound up: the truck drives";
    EXPECT_TRUE(SwitchShown());
    Tap(*task->SwitchMachButt);
    Lift(*load);
    EXPECT_EQ(hook->CarriedLoad(), &load->transform()) << "the same load can be taken again";
}

TEST_F(DualMach, WindingUpHidesTheSwitchAndIgnoresTouchesUntilTheCraneReports) {
    Build();
    Start();
    Tap(*task->SwitchMachButt);
    BackToDrivingStillFolding();
    EXPECT_TRUE(task->WindingUp());
    EXPECT_FALSE(SwitchShown());
    task->SwitchMachButt->SetActive(true);  // even a button left on screen is not acted on
    Tap(*task->SwitchMachButt);
    EXPECT_FALSE(task->UsingCrane);
    EXPECT_TRUE(car->StopOperating);
    // Set by hand in place of the crane's report. The task picks it up in the next frame, lets the
    // truck go and shows the switch again.
    task->CraneIsClosedNow = true;
    Frames(1);
    EXPECT_FALSE(task->WindingUp());
    EXPECT_FALSE(car->StopOperating);
    EXPECT_TRUE(SwitchShown());
    // A report left standing would end the next wind-up before the crane had folded.
    EXPECT_FALSE(task->CraneIsClosedNow) << "the report is used up";
}

TEST_F(DualMach, PauseDuringTheWindUpKeepsItAndTheReportStillEndsIt) {
    Build();
    Start();
    Tap(*task->SwitchMachButt);
    BackToDrivingStillFolding();
    taskObject->SendByName("PauseOperation");
    // Resuming normally clears the stop flags at once. During a wind-up they must stay set, and
    // the two frames after it check that no later update clears them either.
    taskObject->SendByName("ResumeOperation");
    Frames(2);
    EXPECT_TRUE(task->StopOperating) << "resume does not cut the wind-up short";
    EXPECT_TRUE(car->StopOperating);
    EXPECT_FALSE(SwitchShown());
    task->CraneIsClosedNow = true;
    Frames(1);
    EXPECT_FALSE(task->StopOperating);
    EXPECT_FALSE(car->StopOperating);
    EXPECT_TRUE(SwitchShown());
}

TEST_F(DualMach, PauseAndResumeInBothStates) {
    Build();
    Start();
    taskObject->SendByName("PauseOperation");
    EXPECT_TRUE(task->StopOperating);
    EXPECT_TRUE(car->StopOperating);
    taskObject->SendByName("ResumeOperation");
    EXPECT_FALSE(task->StopOperating);
    EXPECT_FALSE(car->StopOperating);
    // The first half paused the truck while driving. From here on the crane is in use, so pause
    // and resume must act on the crane and leave the task in its crane state.
    Tap(*task->SwitchMachButt);
    taskObject->SendByName("PauseOperation");
    EXPECT_TRUE(crane->StopOperating);
    taskObject->SendByName("ResumeOperation");
    EXPECT_FALSE(crane->StopOperating);
    EXPECT_FALSE(task->StopOperating);
    EXPECT_TRUE(task->UsingCrane);
}

TEST_F(DualMach, TheLastLoadCompletesAndStopsBothMachines) {
    Build();
    Start();
    Tap(*task->SwitchMachButt);
    Lift(*load);
    SetDown(*load, *point);
    EXPECT_TRUE(completionMenu->activeSelf());
    EXPECT_TRUE(task->StopOperating);
    EXPECT_TRUE(crane->StopOperating);
    EXPECT_TRUE(car->StopOperating);
    EXPECT_FALSE(SwitchShown());
    EXPECT_FALSE(hook->sceneObject().activeSelf());
    // At a standstill a running task would offer the switch, so a button that stays hidden here is
    // due to the task being finished.
    Speed(0);
    EXPECT_FALSE(SwitchShown()) << "a finished task offers no switch";
}

TEST_F(DualMach, WithoutAHookOrWithASingleJointCraneTheTruckDrivesAgainAtOnce) {
    Build(1, false);
    // Only the multi-joint crane reports that it is wound up. With a single-joint one there is no
    // report to wait for, so the truck is checked right after the tap, with no extra frame.
    task->MultipleCraneScript = nullptr;
    task->SingleCraneScript = &Make("Loader").AddComponent<CraneSingle6>();
    Start();
    Tap(*task->SwitchMachButt);
    EXPECT_TRUE(car->StopOperating);
    Tap(*task->SwitchMachButt);
    EXPECT_FALSE(task->UsingCrane);
    EXPECT_FALSE(car->StopOperating) << "a truck left parked after its crane stops would strand the player";
    EXPECT_TRUE(SwitchShown());
}

TEST_F(DualMach, TheRaisedBoomRuleIsForTaskTenOfLevel3Only) {
    struct Case {
        const char* scene;
        int taskId;
        bool raised;
    };
    // Both conditions have to hold: the second case has the right scene with another task, the
    // third the right task in another scene.
    for (Case c : {Case{"Level3", 10, true}, Case{"Level3", 9, false}, Case{"Level7", 10, false}}) {
        SCOPED_TRACE(std::string(c.scene) + " task " + std::to_string(c.taskId));
        Write(std::string("scenes/") + c.scene + ".json", R"({"objects": []})");
        // Level3 has build index 13 here and 3 in the next test. The boom is expected raised in
        // both, so the rule cannot depend on the index.
        Write("build.json", R"({"0": "MainMenu", "12": "Level7", "13": "Level3", "31": "Other"})");
        NewWorld(c.scene);
        // The holders went with the previous world, so Build has to make new ones in each round.
        loads = points = nullptr;
        Build(c.taskId);
        Start();
        // A boom left at rest is 80 degrees away from the raised pose, well over the 70 asked for
        // below, while a raised one must match almost exactly.
        float angle = Quaternion::Angle(boom->transform().localRotation(), Quaternion::Euler({-80, 0, 0}));
        if (c.raised) EXPECT_LT(angle, 0.01f);
        else EXPECT_GT(angle, 70.0f);
    }
}

TEST_F(DualMach, InLevel3TaskTenTheBoomBarWorksOnFromTheRaisedBoom) {
    Write("scenes/Level3.json", R"({"objects": []})");
    Write("build.json", R"({"0": "MainMenu", "3": "Level3", "31": "Other"})");
    NewWorld("Level3");
    loads = points = nullptr;
    Build(10);
    // A crane truck's luff: raised toward negative angles, from -80 up to 0 on its rest.
    crane->ItsMinLimit = {0, -80};
    crane->ItsMaxLimit = {359, 0};
    Start();
    // Makes sure the truck counts as standing, since the switch is offered only at low speed and
    // the tap needs a visible button.
    Speed(0);
    Tap(*task->SwitchMachButt);
    ASSERT_TRUE(task->UsingCrane);
    // The angle between two rotations has no sign, so this gives how far the boom is from fully
    // raised, not in which direction.
    auto fromRaised = [&] { return Quaternion::Angle(boom->transform().localRotation(), Quaternion::Euler({-80, 0, 0})); };
    ControlRecord push;
    push.arm[1] = -1;  // boom up: it is at the top of its range already
    // One call is enough: the push stays in force while the seconds pass. At the limit of -80 the
    // boom must not move.
    crane->Drive(push);
    Seconds(1);
    EXPECT_LT(fromRaised(), 0.01f) << "held raised, not swung back down";
    push.arm[1] = 1;   // boom down for a second: 10 degrees
    crane->Drive(push);
    Seconds(1);
    // Ten degrees down from -80 leaves the boom near -70. Had the crane counted from the rest pose
    // at 0, its lower limit, the result would be about 80; the half degree allows for the frame
    // steps.
    EXPECT_NEAR(fromRaised(), 10, 0.5f);
}

} // namespace
} // namespace gw::careertest
