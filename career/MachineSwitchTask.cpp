/*
 * Hands control back and forth between a vehicle and the arm mounted on it. The physics step
 * measures the speed and shows or hides the switch button, while the frame update looks for a
 * press on that button and calls SwitchMachine. UsingCrane tells which side is active and
 * StopOperating silences both of those checks. A non-zero windUp_ marks a multi-joint arm still
 * folding, a time when UsingCrane is already false but the vehicle has not been restarted.
 * StartDriving sets up the driving state and StopBoth ends it.
 */
#include "career/MachineSwitchTask.h"

#include "core/ControlHitTest.h"
#include "core/VariableHolder6.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "machines/CraneMulti6.h"
#include "machines/CraneSingle6.h"
#include "platform/math/MathUtil.h"
#include "core/MenuKit.h"
#include "core/SettingsMenuBase.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(MachineSwitchTask) {
    type.Base<LevelEndingTask>()
        .Field("VariableHolderScript", &MachineSwitchTask::VariableHolderScript)
        .Field("SwitchMachButt", &MachineSwitchTask::SwitchMachButt)
        .Field("SwitchMachButtColl", &MachineSwitchTask::SwitchMachButtColl)
        .Field("MiniMapTargetIcon", &MachineSwitchTask::MiniMapTargetIcon)
        .Field("PlayerCarScript", &MachineSwitchTask::PlayerCarScript)
        .Field("FakeVehicle", &MachineSwitchTask::FakeVehicle)
        .Field("SingleCraneScript", &MachineSwitchTask::SingleCraneScript)
        .Field("MultipleCraneScript", &MachineSwitchTask::MultipleCraneScript)
        .Field("NeedWindUpCrane", &MachineSwitchTask::NeedWindUpCrane)
        .Method("SwitchMachine", &MachineSwitchTask::SwitchMachine)
        .Method("SwitchToCar", &MachineSwitchTask::SwitchToCar)
        .Method("SwitchToCrane", &MachineSwitchTask::SwitchToCrane);
}

void MachineSwitchTask::StartDriving() {
    StopOperating = false;
    UsingCrane = false;
    if (MultipleCraneScript) {
        // The arm has a separate pointer for each kind of task it can serve, so the other two are
        // cleared to leave this task as the one connected.
        MultipleCraneScript->ConnectedDualMachTaskScript = this;
        MultipleCraneScript->ConnectedFillLandTaskScript = nullptr;
        MultipleCraneScript->ConnectedDualMachTaskFModeScript = nullptr;
    }
    MenuKit::Show(FakeVehicle, false);
    if (PlayerCarScript) {
        PlayerCarScript->sceneObject().SetActive(true);
        PlayerCarScript->StartTheTask(MiniMapTargetIcon, true);
    }
}

// A speed of 1.4 rounds to 1 and shows the button, while 2.3 rounds to 2 and hides it. With
// StopOperating set the button is left as it was, which is why SwitchToCar and StopBoth hide it
// themselves.
void MachineSwitchTask::OnPhysicsStep() {
    if (StopOperating || !PlayerCarScript) return;
    VehicleSpeed = MathUtil::RoundToInt(PlayerCarScript->CarSpeed);
    MenuKit::Show(SwitchMachButt, VehicleSpeed < kSwitchBelowSpeed);
}

void MachineSwitchTask::OnUpdate() {
    if (StopOperating || !SwitchMachButt || !SwitchMachButt->activeSelf()) return;
    if (ControlHitTest::PressedThisFrame(ControlsCam, SwitchMachButtColl)) SwitchMachine();
}

void MachineSwitchTask::SwitchMachine() {
    if (UsingCrane) SwitchToCar();
    else SwitchToCrane();
}

void MachineSwitchTask::SwitchToCrane() {
    UsingCrane = true;
    if (PlayerCarScript) PlayerCarScript->StopTheVehicle(false);
    if (SettingsMenuScript) SettingsMenuScript->UsingCarNow = false;
    StartCrane();
    ArmTaken();
}

void MachineSwitchTask::SwitchToCar() {
    UsingCrane = false;
    if (SingleCraneScript) {
        SingleCraneScript->StopTheCrane();
    } else if (MultipleCraneScript) {
        // The flag is cleared and the wait started before the arm is told to stop. A report left
        // from an earlier wind-up would otherwise end the wait at once, and one raised during
        // StopTheCrane would be wiped.
        CraneIsClosedNow = false;
        StopOperating = true;
        MenuKit::Show(SwitchMachButt, false);
        windUp_ = StartRoutine(WaitForWindUpCrane());
        MultipleCraneScript->StopTheCrane(true);
    }
    ArmReleased();
    if (SettingsMenuScript) SettingsMenuScript->UsingCarNow = true;
}

void MachineSwitchTask::ArmReleased() {
    // A multi-joint arm restarts the vehicle once wound up; with a single-joint arm (which
    // stops at once) or none, the vehicle drives again now rather than staying parked.
    if (!MultipleCraneScript && PlayerCarScript) PlayerCarScript->StartTheVehicle(true);
}

Routine MachineSwitchTask::WaitForWindUpCrane() {
    co_await WaitUntil{[this] { return CraneIsClosedNow; }};
    // From here WindingUp() is false, so a later pause stops the vehicle instead of returning
    // early.
    windUp_ = 0;
    if (PlayerCarScript) PlayerCarScript->StartTheVehicle(true);
    StopOperating = false;
    MenuKit::Show(SwitchMachButt, true);
    CraneIsClosedNow = false;
}

void MachineSwitchTask::StartCrane() {
    if (SingleCraneScript) SingleCraneScript->StartTheCrane(true);
    else if (MultipleCraneScript) MultipleCraneScript->StartTheCrane(true);
}

void MachineSwitchTask::StopCrane() {
    if (SingleCraneScript) SingleCraneScript->StopTheCrane();
    else if (MultipleCraneScript) MultipleCraneScript->StopTheCrane(false);
}

// UsingCrane is left unchanged, so ResumeOperation can tell which side to start again.
void MachineSwitchTask::PauseOperation() {
    StopOperating = true;
    if (WindingUp()) return;  // the vehicle is already stopped and the arm folding
    if (UsingCrane) StopCrane();
    else if (PlayerCarScript) PlayerCarScript->StopTheVehicle(true);
}

void MachineSwitchTask::ResumeOperation() {
    // During the wind-up the wait routine restarts the vehicle and the switch.
    if (WindingUp()) return;
    if (UsingCrane) StartCrane();
    else if (PlayerCarScript) PlayerCarScript->StartTheVehicle(true);
    StopOperating = false;
}

void MachineSwitchTask::StopBoth() {
    StopOperating = true;
    // A wait still pending would restart the vehicle and show the switch after the task has ended,
    // so it is cancelled before the arm is told to stop.
    if (windUp_) StopRoutine(windUp_);
    windUp_ = 0;
    if (PlayerCarScript) PlayerCarScript->StopTheTask();
    if (SingleCraneScript) {
        SingleCraneScript->StopTheCrane();
    } else if (MultipleCraneScript) {
        CraneIsClosedNow = false;
        MultipleCraneScript->StopTheCrane(true);
    }
    MenuKit::Show(SwitchMachButt, false);
}

} // namespace gw
