/*
 * Moves one machine at a time between driving and arm work, with the state held in Selected,
 * Working and WindingUp. A normal switch calls Release, changes the state, then calls Use; both
 * look up the machine and its mode from those fields, so the order matters. A working crane truck
 * takes a longer path: ToggleDriveWork asks it to fold and returns, and OnUpdate completes the
 * switch once CraneIsClosedNow is set. Until then both buttons do nothing.
 */
#include "machines/MachineYard6.h"

#include <string>

#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "core/MenuKit.h"
#include "machines/CraneMulti6.h"
#include "machines/CraneSingle6.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/World.h"
#include "vehicles/MainCamera6.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(MachineYard6) {
    type.Field("Machines", &MachineYard6::Machines)
        .Field("MainCamScript", &MachineYard6::MainCamScript)
        .Field("ControlsCam", &MachineYard6::ControlsCam)
        .Field("NextMachineButton", &MachineYard6::NextMachineButton)
        .Field("DriveOrWorkButton", &MachineYard6::DriveOrWorkButton)
        .Field("MachineName", &MachineYard6::MachineName)
        .Field("Signs", &MachineYard6::Signs)
        .Field("DriveLabel", &MachineYard6::DriveLabel)
        .Field("WorkLabel", &MachineYard6::WorkLabel)
        .Field("Selected", &MachineYard6::Selected)
        .Field("Working", &MachineYard6::Working)
        .Method("NextMachine", &MachineYard6::NextMachine)
        .Method("ToggleDriveWork", &MachineYard6::ToggleDriveWork);
}

// The other methods dereference the machines and their arm child and index by Selected without
// tests of their own, so they rely on what is checked here.
void MachineYard6::ValidateLevelData() const {
    if (Machines.empty()) throw DataError("Machines: the yard needs at least one machine");
    for (size_t i = 0; i < Machines.size(); ++i) {
        std::string at = "Machines[" + std::to_string(i) + "]";
        if (!Machines[i]) throw DataError(at + " is empty");
        Transform* arm = Machines[i]->transform().GetChild(kArmChild);
        if (!arm || (!arm->sceneObject().GetComponent<CraneMulti6>() && !arm->sceneObject().GetComponent<CraneSingle6>()))
            throw DataError(at + " ('" + Machines[i]->sceneObject().name() + "') has no arm controller on its child " +
                            std::to_string(kArmChild));
    }
    if (Selected < 0 || Selected >= static_cast<int>(Machines.size()))
        throw DataError("Selected: " + std::to_string(Selected) + " is not an index of Machines");
}

void MachineYard6::OnCreate() {
    // Entries must line up with Machines, since Selected indexes both. Clearing first keeps a
    // repeated call from appending a second set.
    arms_.clear();
    for (PlayerCar6* car : Machines) {
        SceneObject& arm = car->transform().GetChild(kArmChild)->sceneObject();
        arms_.push_back({arm.GetComponent<CraneMulti6>(), arm.GetComponent<CraneSingle6>()});
    }
}

void MachineYard6::OnStart() { Use(false); }

void MachineYard6::OnUpdate() {
    // A report counts only while one is awaited. Working is already false by now, so Use starts
    // the vehicle and not the arm.
    if (WindingUp && CraneIsClosedNow) {
        WindingUp = false;
        if (DriveOrWorkButton) DriveOrWorkButton->sceneObject().SetActive(true);
        Use(true);
    }
    for (const Touch& t : world().input().touches()) {
        if (!HeldControl::IsPress(t)) continue;
        Collider* hit = ControlHitTest::Hit(ControlsCam, t);
        if (!hit) continue;
        if (hit == NextMachineButton) NextMachine();
        else if (hit == DriveOrWorkButton) ToggleDriveWork();
    }
}

void MachineYard6::NextMachine() {
    if (WindingUp) return;
    Release();
    // Wraps at the end: with three machines, index 2 gives 3 % 3 = 0. Release has to run before
    // this, while Selected still names the machine to stop. A yard with one machine stops it and
    // starts it again on its arm.
    Selected = (Selected + 1) % static_cast<int>(Machines.size());
    Working = true;
    Use(false);
}

void MachineYard6::ToggleDriveWork() {
    if (WindingUp) return;
    const Arm& arm = arms_[static_cast<size_t>(Selected)];
    if (Working && arm.multi && arm.multi->IsThisCraneTruck) {
        // The truck drives only once it is folded: the yard takes the report as its task.
        Working = false;
        // Cleared before the stop is requested, so a report left from an earlier fold cannot end
        // this wait at once, and one raised during the call is not wiped.
        CraneIsClosedNow = false;
        arm.multi->ConnectedDualMachTaskScript = this;
        arm.multi->ConnectedFillLandTaskScript = nullptr;
        arm.multi->ConnectedDualMachTaskFModeScript = nullptr;
        WindingUp = true;
        arm.multi->StopTheCrane(true);
        // Hidden while the truck folds; OnUpdate shows it again when the report arrives.
        if (DriveOrWorkButton) DriveOrWorkButton->sceneObject().SetActive(false);
        ShowNames();
        return;
    }
    Release();
    Working = !Working;
    Use(true);
}

void MachineYard6::Use(bool switching) {
    PlayerCar6& car = *Machines[static_cast<size_t>(Selected)];
    // The chase camera listens to the flags of the machine in use, so that holding one of
    // its controls does not orbit the view.
    if (MainCamScript) MainCamScript->VariableHolderScript = car.VariableHolderScript;
    const Arm& arm = arms_[static_cast<size_t>(Selected)];
    // Where a machine has both arm controllers, the multi one is used, here and in Release alike,
    // so the controller that was started is the one stopped.
    if (!Working) car.StartTheVehicle(switching);
    else if (arm.multi) arm.multi->StartTheCrane(switching);
    else if (arm.single) arm.single->StartTheCrane(switching);
    ShowNames();
}

void MachineYard6::Release() {
    PlayerCar6& car = *Machines[static_cast<size_t>(Selected)];
    const Arm& arm = arms_[static_cast<size_t>(Selected)];
    if (!Working) car.StopTheVehicle(true);
    else if (arm.multi) arm.multi->StopTheCrane(false);
    else if (arm.single) arm.single->StopTheCrane();
}

void MachineYard6::ShowNames() {
    auto i = static_cast<size_t>(Selected);
    if (MachineName) MachineName->text = i < Signs.size() && Signs[i] ? Signs[i]->text : Machines[i]->sceneObject().name();
    // The label names the mode that a press leads to, not the present one.
    MenuKit::Show(DriveLabel, Working);
    MenuKit::Show(WorkLabel, !Working);
}

} // namespace gw
