// The arm driving component with stand-in arm controllers that answer the arm's calls by
// name: the per-vehicle memory of the arm in use across vehicle switches, and the wait for a
// multi-joint arm to fold before the vehicle drives again.
#include <gtest/gtest.h>

#include "core/SettingsMenuBase.h"
#include "freemode/DualMachTaskFMode6.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace gw {

/// A single-joint arm as the driving component sees it.
class StandInSingleArm : public Component {
    GW_COMPONENT(StandInSingleArm)
public:
    int starts = 0, stops = 0;
    bool operating = false;
    void StartTheCrane(bool) { ++starts, operating = true; }
    void StopTheCrane() { ++stops, operating = false; }
};
GW_REGISTER(StandInSingleArm) {
    type.Method("StartTheCrane", &StandInSingleArm::StartTheCrane).Method("StopTheCrane", &StandInSingleArm::StopTheCrane);
}

/// A multi-joint arm: StopTheCrane takes the wind-up flag.
class StandInMultiArm : public Component {
    GW_COMPONENT(StandInMultiArm)
public:
    bool operating = false, woundUp = false;
    void StartTheCrane(bool) { operating = true; }
    void StopTheCrane(bool windUp) { operating = false, woundUp = windUp; }
};
GW_REGISTER(StandInMultiArm) {
    type.Method("StartTheCrane", &StandInMultiArm::StartTheCrane).Method("StopTheCrane", &StandInMultiArm::StopTheCrane);
}

class StandInSettings : public SettingsMenuBase {
    GW_COMPONENT(StandInSettings)
};
GW_REGISTER(StandInSettings) {}

namespace {

constexpr float kFrame = 1.0f / 60;

class ArmDriving : public ::testing::Test {
protected:
    ArmDriving() : world(WorldConfig{}) {
        settings = &world.CreateObject("Settings").AddComponent<StandInSettings>();
        GameObject& armObject = world.CreateObject("Arm");
        single = &armObject.AddComponent<StandInSingleArm>();
        multi = &world.CreateObject("MultiArm").AddComponent<StandInMultiArm>();
        button = &world.CreateObject("SwitchButton", nullptr, false);
        GameObject& taskObject = world.CreateObject("ArmTask", nullptr, false);
        task = &taskObject.AddComponent<DualMachTaskFMode6>();
        task->SwitchMachButt = button;
        task->SettingsMenuScript = settings;
        world.Step(kFrame);
    }
    /// What the organizer does to start and stop vehicle `index` with `arm`.
    void Start(int index, Component* arm, bool multiJoint) {
        task->SingleCraneScript = multiJoint ? nullptr : arm;
        task->MultipleCraneScript = multiJoint ? arm : nullptr;
        task->ActiveVehicleSeq = index;
        task->gameObject().SetActive(true);
        world.Step(kFrame);
    }
    void Stop(int index) {
        task->ActiveVehicleSeq = index;
        task->gameObject().SetActive(false);
        task->SingleCraneScript = task->MultipleCraneScript = nullptr;
        world.Step(kFrame);
    }

    World world;
    StandInSettings* settings = nullptr;
    StandInSingleArm* single = nullptr;
    StandInMultiArm* multi = nullptr;
    GameObject* button = nullptr;
    DualMachTaskFMode6* task = nullptr;
};

TEST_F(ArmDriving, FindsTheArmControllerOfEachKind) {
    EXPECT_EQ(DualMachTaskFMode6::FindArm(single->gameObject(), false), single);
    EXPECT_EQ(DualMachTaskFMode6::FindArm(multi->gameObject(), true), multi);
    EXPECT_EQ(DualMachTaskFMode6::FindArm(single->gameObject(), true), nullptr) << "a single-joint arm is not multi";
}

TEST_F(ArmDriving, AVehicleLeftWithItsArmInUseComesBackWithTheArm) {
    Start(5, single, false);
    EXPECT_FALSE(task->UsingCrane);
    task->SwitchMachine();
    ASSERT_TRUE(single->operating);
    EXPECT_FALSE(settings->UsingCarNow);
    Stop(5);  // the player takes another vehicle
    EXPECT_FALSE(single->operating) << "stopping the vehicle stops its arm";
    Start(2, nullptr, false);
    EXPECT_FALSE(task->UsingCrane) << "vehicle 2 never used its arm";
    Stop(2);

    const int startsBefore = single->starts;
    Start(5, single, false);
    EXPECT_TRUE(task->UsingCrane);
    EXPECT_EQ(single->starts, startsBefore + 1) << "the arm is resumed";
    EXPECT_TRUE(button->activeSelf()) << "the switch button is shown";
    task->SwitchMachine();
    Stop(5);
    Start(5, single, false);
    EXPECT_FALSE(task->UsingCrane) << "left while driving: comes back driving";
}

TEST_F(ArmDriving, AMultiJointArmFoldsBeforeTheVehicleDrivesAgain) {
    Start(6, multi, true);
    task->SwitchToCrane();
    task->SwitchToCar();
    EXPECT_TRUE(multi->woundUp) << "switching back winds the arm up";
    EXPECT_TRUE(task->StopOperating);
    EXPECT_FALSE(button->activeSelf()) << "no switching while it folds";
    world.Step(kFrame);
    EXPECT_TRUE(task->StopOperating);
    task->CraneIsClosedNow = true;  // the arm reports that it has folded
    world.Step(kFrame);
    EXPECT_FALSE(task->StopOperating);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(task->CraneIsClosedNow);
}

} // namespace
} // namespace gw
