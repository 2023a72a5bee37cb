// The drive task and its triggers: the parking count, the road roller's markers, the cargo
// on the load bed, and what completing a task or the level leaves behind.
#include <gtest/gtest.h>

#include "CareerFixture.h"
#include "career/CarTask6.h"
#include "career/CarTaskComp6.h"
#include "career/DropCargoCount6.h"
#include "career/LevelCompMenu6.h"
#include "career/RollerRoadTrigger6.h"
#include "career/TaskCompMenu6.h"
#include "career/TaskOrganizer6.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/TextMesh.h"
#include "shell/PauseButton6.h"

namespace gw::careertest {
namespace {

// Wires a task, its menus and a parking trigger by hand, then calls the trigger handlers directly
// instead of driving a vehicle in. The collision count therefore depends on the order of Enter and
// Leave calls, not on where the colliders stand. Build leaves the task inactive, so a test can
// still change fields such as LastTask before Start switches it on.
class DriveTask : public CareerWorld {
protected:
    /// Task 1 of a level: its object (tagged `tag`) with a parking area child, the next task,
    /// the two completion menus, the pause button and the organizer.
    void Build(const std::string& tag = "CarPark") {
        pauseButton = &Make("PauseButton").AddComponent<PauseButton6>();
        // Both completion menus start inactive, so activeSelf() turning true later is the sign
        // that a completion opened one.
        SceneObject& compMenuObject = Make("TaskCompMenu", nullptr, false);
        compMenu = &compMenuObject.AddComponent<TaskCompMenu6>();
        compMenu->TaskMoneyEarnedText = &Make("Earned", &compMenuObject).AddComponent<TextMesh>();
        SceneObject& levelMenuObject = Make("LevelCompMenu", nullptr, false);
        levelMenu = &levelMenuObject.AddComponent<LevelCompMenu6>();
        // Kept different from the task's 1500, so the tests can tell the displayed level figure
        // from the money really credited.
        levelMenu->LevelMoneyEarned = 9000;
        levelMenu->LevelMoneyEarnedText = &Make("LevelEarned", &levelMenuObject).AddComponent<TextMesh>();
        levelMenu->TotalMoneyText = &Make("Total", &levelMenuObject).AddComponent<TextMesh>();
        // Inactive while it is wired: the organizer is switched on at the end of Build, once the
        // task, the menus and the parking area exist.
        SceneObject& organizerObject = Make("Organizer", nullptr, false);
        organizer = &organizerObject.AddComponent<TaskOrganizer6>();

        task = &Make("Task1", nullptr, false);
        task->setTag(tag);
        next = &Make("Task2", nullptr, false);
        car = &task->AddComponent<CarTask6>();
        car->TaskID = 1;
        car->ThisTaskPoint = task;
        car->NextTaskPoint = next;
        car->TaskCompMenu = &compMenuObject;
        car->TaskCompMenuScript = compMenu;
        car->LevelCompMenu = &levelMenuObject;
        car->LevelCompMenuScript = levelMenu;
        car->ObjectsSaveLoad = organizer;
        car->TaskMoneyValue = 1500;
        car->PauseButtScript = pauseButton;
        parking = &Make("ParkingArea", task).AddComponent<CarTaskComp6>();
        for (const char* name : {"FrontLeft", "RearRight", "Cab"}) {
            SceneObject& c = Make(name);
            // The std::string makes == compare the text; two const char* would compare addresses.
            // FrontLeft and RearRight get "Parking", and Cab gets "Vehicle" as the collider that
            // must not count.
            c.setTag(std::string(name) == "Cab" ? "Vehicle" : "Parking");
            colliders.push_back(&c.AddComponent<BoxCollider>());
        }
        organizerObject.SetActive(true);
    }
    // Activates the task and runs one 0.02 s step, so that its start-up work is done before a test
    // looks at it. Fields the task reads at start must be set before this call.
    void Start() {
        task->SetActive(true);
        Frames(1);
    }
    // The index is into colliders: 0 and 1 are parking colliders, 2 is the body. Nothing stops the
    // same index entering twice, which the tests use to push the count past two.
    void Enter(int i) { parking->OnTriggerEntered(*colliders[i]); }
    void Leave(int i) { parking->OnTriggerExited(*colliders[i]); }

    // These pointers are borrowed: the world owns the objects, so they dangle once the scene is
    // replaced or the world is reset.
    PauseButton6* pauseButton = nullptr;
    TaskCompMenu6* compMenu = nullptr;
    LevelCompMenu6* levelMenu = nullptr;
    TaskOrganizer6* organizer = nullptr;
    SceneObject* task = nullptr;
    SceneObject* next = nullptr;
    CarTask6* car = nullptr;
    CarTaskComp6* parking = nullptr;
    std::vector<Collider*> colliders;  ///< two "Parking" colliders, then one of the body
};

TEST_F(DriveTask, StartWritesTheProgressAndConnectsThePauseButton) {
    Build();
    Start();
    // The progress is stored under the scene's name and must equal the TaskID given in Build. The
    // default of -1 tells a missing key from a stored number.
    EXPECT_EQ(prefs().GetInt(kLevel, -1), 1);
    EXPECT_EQ(pauseButton->ConnectedTask, task);
}

// Traces the count through 1, 2, 3, 2, 1, 2. Money goes from 100 to 1600 at the first arrival at
// two, stays there through the third entry and both exits, and reaches 3100 when an entry brings
// the count to two again. Completion thus hangs on an entry that makes the count exactly two, and
// it is not limited to once.
TEST_F(DriveTask, ParkingCompletesExactlyWhenTheCountReachesTwo) {
    Build();
    Start();
    const int32_t before = 100;
    prefs().SetInt("Money", before);
    Enter(2);  // the body's collider is not a parking collider
    Enter(0);
    EXPECT_EQ(parking->CollisionCount, 1);
    EXPECT_FALSE(compMenu->sceneObject().activeSelf()) << "one collider inside does nothing";
    Enter(1);
    EXPECT_TRUE(compMenu->sceneObject().activeSelf()) << "the second completes the task";
    EXPECT_EQ(prefs().GetInt("Money", 0), before + 1500);
    EXPECT_EQ(pauseButton->ConnectedTask, nullptr) << "no pause message reaches a finished task";
    EXPECT_EQ(compMenu->NextTask, next);
    EXPECT_EQ(compMenu->TaskMoneyEarnedText->text, "+ 1,500");

    Enter(0);  // a third entry: 3, no completion
    EXPECT_EQ(prefs().GetInt("Money", 0), before + 1500);
    Leave(0);  // back to exactly 2: completes again
    EXPECT_EQ(parking->CollisionCount, 2);
    EXPECT_EQ(prefs().GetInt("Money", 0), before + 1500) << "leaving does not complete";
    Leave(1);
    Enter(1);
    EXPECT_EQ(prefs().GetInt("Money", 0), before + 3000) << "re-entering to exactly 2 completes again";
}

TEST_F(DriveTask, CompletionSavesTheLevelAndMovesOnAfterTwoSeconds) {
    Build();
    Start();
    // Removes a save that may already exist, so the file found after the two entries must have
    // been written by the completion.
    fs::remove(SaveFile());
    Enter(0), Enter(1);
    EXPECT_TRUE(fs::exists(SaveFile())) << "saved at completion";
    EXPECT_FALSE(levelMenu->sceneObject().activeSelf()) << "not the last task";
    // At 0.02 s a frame this is 95 frames, and the next wait adds 10: the switch to the next task
    // must fall between 1.9 and 2.1 seconds.
    Seconds(1.9f);
    EXPECT_TRUE(task->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(task->activeSelf());
    EXPECT_FALSE(compMenu->sceneObject().activeSelf());
}

TEST_F(DriveTask, RewardCreditedBeforeMoneyExistsIsExactlyTheReward) {
    Build();
    Start();
    // Guards the premise: had the set-up already stored a balance, the 1500 below would prove
    // nothing about a missing key.
    ASSERT_FALSE(prefs().HasKey("Money"));
    Enter(0), Enter(1);
    EXPECT_EQ(prefs().GetInt("Money", -1), 1500) << "from 0, not from the starting balance";
}

TEST_F(DriveTask, LastTaskCompletesTheLevelAndFlushesTheStoreAtOnce) {
    Build();
    // Set between Build and Start, while the task is still inactive.
    car->LastTask = true;
    car->TaskMoneyValue = 2500;
    prefs().SetInt("Money", 1000);
    Start();
    Enter(0), Enter(1);
    EXPECT_TRUE(levelMenu->sceneObject().activeSelf());
    EXPECT_FALSE(compMenu->sceneObject().activeSelf());
    EXPECT_EQ(levelMenu->LevelMoneyEarnedText->text, "+ 9,000") << "the level's own figure";
    // 1000 plus the task's 2500 gives 3,500; adding the level's 9000 as well would show 12,500.
    EXPECT_EQ(levelMenu->TotalMoneyText->text, "3,500") << "the balance grew by the last reward only";
    // What the file on disk holds already, before any button is touched.
    Preferences onDisk(config.dataDir / Preferences::kFileName);
    // A second store reads the same file, so values held only in the running world's memory cannot
    // satisfy these checks.
    onDisk.Load();
    EXPECT_EQ(onDisk.GetInt(kLevel, -1), 99);
    EXPECT_EQ(onDisk.GetInt("Level7DoneOnce", 0), 1);
    // 31 is the number the fixture's build list gives to "Other", the entry after Level7's 12.
    EXPECT_EQ(onDisk.GetInt("SavedLevel", -1), 31);
    // Longer than the two seconds after which an ordinary task gives way to the next.
    Seconds(3);
    EXPECT_TRUE(task->activeSelf()) << "the last task's object stays until the scene is left";
}

// The tag sits on the task object, not on the colliders: the same two entries that complete a
// "CarPark" task must leave the menu closed and the pause button still connected.
TEST_F(DriveTask, ParkingUnderAnUnknownTaskTagCompletesNothing) {
    Build("Untagged");
    Start();
    Enter(0), Enter(1);
    EXPECT_FALSE(compMenu->sceneObject().activeSelf());
    EXPECT_EQ(pauseButton->ConnectedTask, task);
}

TEST_F(DriveTask, PauseAndResumeMessagesReachTheTask) {
    Build();
    Start();
    // Messages go out by string, so a renamed handler would still compile; the returned 1 is what
    // shows that it was reached.
    EXPECT_EQ(task->SendByName("PauseOperation"), 1);
    EXPECT_EQ(task->SendByName("ResumeOperation"), 1);
}

class RoadRoller : public DriveTask {
protected:
    // Extends the parking set-up with a road of markers under the task. It must run before Start,
    // and it leaves CountToComplete and ConnTaskScript unset because the test expects starting the
    // task to fill them in.
    void BuildRoad(int markers) {
        Build();
        SceneObject& road = Make("Road", task);  // the task object's first child
        // Build made the parking area first, so it is child 0 here; detaching it moves Road up to
        // that place. Creating Road alone would leave it second.
        task->transform().GetChild(0)->SetParent(nullptr);  // the parking area goes elsewhere
        for (int i = 0; i < markers; ++i) {
            SceneObject& m = Make("Marker" + std::to_string(i), &road);
            m.setTag("Roller");
            // The parameter hides the member of the same name, hence this->.
            this->markers.push_back(&m.AddComponent<BoxCollider>());
        }
        counterObject = &Make("RollerCounter", nullptr, false);
        counter = &counterObject->AddComponent<RollerRoadTrigger6>();
        // Created inactive, so finding it active after Start shows that the counting switched it
        // on.
        drum = &Make("Drum", nullptr, false);
        counter->RollerDrumCollObj = drum;
        car->RollerRoadMaker = counterObject;
    }
    SceneObject* counterObject = nullptr;
    RollerRoadTrigger6* counter = nullptr;
    SceneObject* drum = nullptr;
    std::vector<Collider*> markers;
};

TEST_F(RoadRoller, FifthMarkerOfFiveCompletesAndStopsTheCounting) {
    BuildRoad(5);
    TextMesh& count = Make("RolledCount").AddComponent<TextMesh>();
    // Assigned before Start because the text must already read "0/5" after the first frame.
    counter->CountText = &count;
    Start();
    EXPECT_EQ(count.text, "0/5") << "the count shows from the start";
    EXPECT_EQ(counter->ConnTaskScript, car);
    EXPECT_TRUE(drum->activeSelf()) << "the drum's collider is on while counting";
    EXPECT_EQ(counter->CountToComplete, 5);
    // Stops one short of the five, so the checks that follow see the count at 4 with the menu
    // still closed.
    for (int i = 0; i < 4; ++i) counter->OnTriggerEntered(*markers[i]);
    counter->OnTriggerEntered(*colliders[2]);  // the roller touching anything else counts nothing
    EXPECT_EQ(counter->CurrentBoxesCount, 4);
    EXPECT_EQ(count.text, "4/5") << "only markers count";
    EXPECT_FALSE(markers[3]->sceneObject().activeSelf()) << "a rolled marker disappears";
    EXPECT_FALSE(compMenu->sceneObject().activeSelf());
    counter->OnTriggerEntered(*markers[4]);
    EXPECT_TRUE(compMenu->sceneObject().activeSelf());
    EXPECT_FALSE(counterObject->activeSelf()) << "completion switches the counter off";
    EXPECT_FALSE(drum->activeSelf());
}

class CargoBed : public CareerWorld {
protected:
    // The crates are parented to the holder before the bed is activated, because the total is
    // expected right after Build, with no frame run in between. The bed stays inactive until its
    // holder, text and menu are assigned.
    void Build(int pieces) {
        holder = &Make("CargoHolder");
        for (int i = 0; i < pieces; ++i) {
            SceneObject& p = Make("Crate" + std::to_string(i), holder);
            p.setTag("Cargo");
            cargo.push_back(&p.AddComponent<BoxCollider>());
        }
        failed = &Make("LevelFailedMenu", nullptr, false);
        SceneObject& bed = Make("LoadBed", nullptr, false);
        counter = &bed.AddComponent<DropCargoCount6>();
        counter->CargoHolderObj = &holder->transform();
        counter->CargoCountText = &Make("CargoText").AddComponent<TextMesh>();
        counter->LevelFailedMenu = failed;
        bed.SetActive(true);
    }
    SceneObject* holder = nullptr;
    SceneObject* failed = nullptr;
    DropCargoCount6* counter = nullptr;
    std::vector<Collider*> cargo;
};

TEST_F(CargoBed, FiveOfSixLostShowsTheCountTheSixthFailsAndReloads) {
    Build(6);
    EXPECT_EQ(counter->CargoCountText->text, "6/6");
    // Exits are reported by hand, one for each crate, so 6 falls to 1 without any physics.
    for (int i = 0; i < 5; ++i) counter->OnTriggerExited(*cargo[i]);
    EXPECT_EQ(counter->CargoCountText->text, "1/6");
    EXPECT_FALSE(failed->activeSelf());
    counter->OnTriggerExited(*cargo[5]);
    EXPECT_EQ(counter->CargoCountText->text, "0/6");
    EXPECT_TRUE(failed->activeSelf());
    // 145 frames, then 10 more: the reload must come between 2.9 and 3.1 seconds after the last
    // loss.
    Seconds(2.9f);
    EXPECT_NE(world->Find("LevelFailedMenu"), nullptr) << "still the same scene";
    Seconds(0.2f);
    // Looked up by name, since the reload destroys the object that failed points to. The level's
    // scene file is empty, so anything built in code is gone after loading, and a menu that cannot
    // be found proves the reload.
    EXPECT_EQ(world->Find("LevelFailedMenu"), nullptr) << "the scene was loaded again";
    EXPECT_EQ(world->scenes().activeSceneName(), kLevel);
}

} // namespace
} // namespace gw::careertest
