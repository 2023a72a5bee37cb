/*
 * Runs a machine that is both a vehicle and an arm, with one of them in use at a time. UsingCrane
 * holds the current mode, and the switch button, the pause messages and enabling all start or stop
 * the matching side. Going from a multi-joint arm back to the vehicle takes time: a routine waits
 * for the arm to report itself closed, and StopOperating blocks the switch button meanwhile.
 * Disabling cancels that wait and remembers the mode per vehicle, so the next enable resumes in
 * it.
 */
#include "freemode/DualMachTaskFMode6.h"

#include "core/ControlHitTest.h"
#include "core/MenuKit.h"
#include "core/PauseButtonBase.h"
#include "core/SettingsMenuBase.h"
#include "freemode/TaskOrganizerFMode6.h"
#include "machines/CraneMulti6.h"
#include "machines/CraneSingle6.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/math/MathUtil.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(DualMachTaskFMode6) {
    type.Field("SettingsMenuScript", &DualMachTaskFMode6::SettingsMenuScript)
        .Field("PauseButtScript", &DualMachTaskFMode6::PauseButtScript)
        .Field("ThisTaskPoint", &DualMachTaskFMode6::ThisTaskPoint)
        .Field("ControlsCam", &DualMachTaskFMode6::ControlsCam)
        .Field("SwitchMachButt", &DualMachTaskFMode6::SwitchMachButt)
        .Field("SwitchMachButtColl", &DualMachTaskFMode6::SwitchMachButtColl)
        .Field("HomeBaseTargetPoint", &DualMachTaskFMode6::HomeBaseTargetPoint)
        .Field("SaveLoadItems", &DualMachTaskFMode6::SaveLoadItems)
        .Field("ActiveVehicleSeq", &DualMachTaskFMode6::ActiveVehicleSeq)
        .Field("CraneIsClosedNow", static_cast<bool DualMachTaskFMode6::*>(&DualMachTaskFMode6::CraneIsClosedNow))
        .Method("SwitchMachine", &DualMachTaskFMode6::SwitchMachine)
        .Method("SwitchToCar", &DualMachTaskFMode6::SwitchToCar)
        .Method("SwitchToCrane", &DualMachTaskFMode6::SwitchToCrane)
        .Method("PauseOperation", &DualMachTaskFMode6::PauseOperation)
        .Method("ResumeOperation", &DualMachTaskFMode6::ResumeOperation);
}

// An index that is negative or past the end of the list counts as "no arm", so a vehicle not yet
// recorded starts in driving mode.
bool DualMachTaskFMode6::RemembersArm() const {
    return ActiveVehicleSeq >= 0 && ActiveVehicleSeq < static_cast<int>(CraneActive.size()) &&
           CraneActive[ActiveVehicleSeq];
}

// Clears the arm's links to the other kinds of task, leaving this one as its only connected task
// among the three.
void DualMachTaskFMode6::OwnMultiJointArm() {
    if (!MultipleCraneScript) return;
    MultipleCraneScript->ConnectedDualMachTaskScript = nullptr;
    MultipleCraneScript->ConnectedFillLandTaskScript = nullptr;
    MultipleCraneScript->ConnectedDualMachTaskFModeScript = this;
}

// When both arms are set the single one wins. StopArm uses the same order, so the arm that was
// started is the one stopped.
void DualMachTaskFMode6::StartArm(bool fromDualMachTask) {
    if (SingleCraneScript) SingleCraneScript->StartTheCrane(fromDualMachTask);
    else if (MultipleCraneScript) MultipleCraneScript->StartTheCrane(fromDualMachTask);
}

void DualMachTaskFMode6::StopArm(bool windUp) {
    if (SingleCraneScript) SingleCraneScript->StopTheCrane();
    else if (MultipleCraneScript) MultipleCraneScript->StopTheCrane(windUp);
}

void DualMachTaskFMode6::OnEnable() {
    StopOperating = false;
    OwnMultiJointArm();
    if (RemembersArm()) {
        if (SettingsMenuScript) SettingsMenuScript->UsingCarNow = false;
        UsingCrane = true;
        StartArm(true);
    } else {
        UsingCrane = false;
        if (SettingsMenuScript) SettingsMenuScript->UsingCarNow = true;
        if (PlayerCarScript) PlayerCarScript->StartTheTask(HomeBaseTargetPoint, true);
    }
    if (PauseButtScript) PauseButtScript->Connect(sceneObject());
    MenuKit::Show(SwitchMachButt, true);
    StopOperating = false;
}

// A wait still running must be stopped here, or it could later start the vehicle and show the
// switch button for a task that is no longer enabled. Clearing windUp_ and paused_ keeps the next
// enable from inheriting either state.
void DualMachTaskFMode6::OnDisable() {
    StopOperating = true;
    if (windUp_) StopRoutine(windUp_);
    windUp_ = 0;
    paused_ = false;
    if (SaveLoadItems) SaveLoadItems->SaveOwnedVehicles();
    MenuKit::Show(SwitchMachButt, false);
    // The list grows only when needed: with 2 entries and index 3 it becomes 4 long, and the
    // skipped entry 2 reads as "no arm". A negative index stores nothing.
    if (ActiveVehicleSeq >= static_cast<int>(CraneActive.size()) && ActiveVehicleSeq >= 0)
        CraneActive.resize(static_cast<size_t>(ActiveVehicleSeq) + 1);
    if (ActiveVehicleSeq >= 0) CraneActive[ActiveVehicleSeq] = UsingCrane;
    if (PlayerCarScript) PlayerCarScript->StopTheTask();
    if (MultipleCraneScript) CraneIsClosedNow = false;
    StopArm(true);
}

// The button is offered only near standstill. The speed is rounded first, so 1.4 becomes 1 and
// shows it, while 1.6 becomes 2 and hides it. Nothing is changed while StopOperating is set, so a
// button hidden during folding stays hidden.
void DualMachTaskFMode6::OnPhysicsStep() {
    if (StopOperating || !PlayerCarScript) return;
    VehicleSpeed = MathUtil::RoundToInt(PlayerCarScript->CarSpeed);
    MenuKit::Show(SwitchMachButt, VehicleSpeed < 2);
}

void DualMachTaskFMode6::OnUpdate() {
    if (StopOperating) return;
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) {
        // Returning false lets the search go on to other touches; returning true uses up the
        // touch, so the same press cannot switch twice.
        if (&hit != SwitchMachButtColl) return false;
        SwitchMachine();
        return true;
    });
}

void DualMachTaskFMode6::SwitchMachine() {
    if (UsingCrane) SwitchToCar();
    else SwitchToCrane();
}

// The vehicle is stopped before the arm starts, so the two are not both started by this switch.
void DualMachTaskFMode6::SwitchToCrane() {
    UsingCrane = true;
    if (PlayerCarScript) PlayerCarScript->StopTheVehicle(false);
    if (SettingsMenuScript) SettingsMenuScript->UsingCarNow = false;
    StartArm(true);
}

void DualMachTaskFMode6::SwitchToCar() {
    UsingCrane = false;
    // Only a multi-joint arm used as the active one needs the wait; with a single arm the switch
    // button stays available.
    if (MultipleCraneScript && !SingleCraneScript) {
        // Cleared before the routine starts, because a report left from an earlier folding would
        // end the wait at once.
        CraneIsClosedNow = false;
        windUp_ = StartRoutine(WaitForWindUpCrane());
        StopOperating = true;
        MenuKit::Show(SwitchMachButt, false);
    }
    StopArm(true);
    if (PlayerCarScript) PlayerCarScript->StartTheVehicle(true);
    if (SettingsMenuScript) SettingsMenuScript->UsingCarNow = true;
}

Routine DualMachTaskFMode6::WaitForWindUpCrane() {
    // A report that comes while the game is paused waits for the resume: the vehicle must
    // not start under the pause menu.
    co_await WaitUntil{[this] { return CraneIsClosedNow && !paused_; }};
    // Zeroed first, so that a later resume no longer sees a wait in progress and OnDisable does
    // not try to stop a finished routine.
    windUp_ = 0;
    if (PlayerCarScript) PlayerCarScript->StartTheVehicle(true);
    StopOperating = false;
    MenuKit::Show(SwitchMachButt, true);
    CraneIsClosedNow = false;
}

// StopOperating also keeps the switch button from being pressed or shown again by speed while
// paused. The arm is stopped with false here, unlike the true passed when leaving it, so a pause
// does not ask it to wind up.
void DualMachTaskFMode6::PauseOperation() {
    paused_ = true;
    StopOperating = true;
    if (!UsingCrane) {
        if (PlayerCarScript) PlayerCarScript->StopTheVehicle(true);
    } else {
        StopArm(false);
    }
}

// paused_ is cleared first, which lets a report that arrived during the pause complete the wait.
// If windUp_ is still nonzero, StopOperating stays true and the routine clears it; otherwise the
// switch works again at once.
void DualMachTaskFMode6::ResumeOperation() {
    paused_ = false;
    if (!UsingCrane) {
        if (PlayerCarScript) PlayerCarScript->StartTheVehicle(true);
    } else {
        StartArm(true);
    }
    // While the crane still folds, the wait gives the switch back once it has reported.
    StopOperating = windUp_ != 0;
}

} // namespace gw
