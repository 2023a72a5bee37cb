#pragma once
#include <vector>

#include "machines/CraneClosedReport.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class Collider;
class CraneMulti6;
class CraneSingle6;
class PauseButtonBase;
class PlayerCar6;
class SettingsMenuBase;
class TaskOrganizerFMode6;

/// Drives a free-mode vehicle that carries an arm: the vehicle or its arm, switched by the
/// switch button while the vehicle stands (rounded speed below 2), with a memory per vehicle
/// of whether the arm was in use when the vehicle was left, so that coming back to it
/// resumes the arm.
///
/// The arm is the controller on the vehicle's child 5 (the organizer hands it in
/// SingleCraneScript or MultipleCraneScript). While this component runs a multi-joint arm it
/// is that arm's free-mode owner, so the arm reports that it has folded by setting
/// CraneIsClosedNow here.
class DualMachTaskFMode6 : public Component, public CraneClosedReport {
    GW_COMPONENT(DualMachTaskFMode6)
public:
    SettingsMenuBase* SettingsMenuScript = nullptr;
    PauseButtonBase* PauseButtScript = nullptr;
    SceneObject* ThisTaskPoint = nullptr;  ///< not used
    Camera* ControlsCam = nullptr;
    SceneObject* SwitchMachButt = nullptr;
    Collider* SwitchMachButtColl = nullptr;
    Transform* HomeBaseTargetPoint = nullptr;
    PlayerCar6* PlayerCarScript = nullptr;  ///< set by the organizer
    CraneSingle6* SingleCraneScript = nullptr;  ///< set by the organizer for a single-joint arm
    CraneMulti6* MultipleCraneScript = nullptr; ///< set by the organizer for a multi-joint arm
    bool UsingCrane = false;
    TaskOrganizerFMode6* SaveLoadItems = nullptr;
    std::vector<bool> CraneActive;  ///< per vehicle index: its arm was in use when it was left; grows to the indices used
    int ActiveVehicleSeq = 0;
    bool StopOperating = true;
    int VehicleSpeed = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnUpdate() override;

    void SwitchMachine();
    void SwitchToCar();
    void SwitchToCrane();
    void PauseOperation();
    void ResumeOperation();

private:
    bool RemembersArm() const;
    /// Takes the multi-joint arm's back-links: its wind-up report comes here, not to a
    /// career task that used the machine before.
    void OwnMultiJointArm();
    void StartArm(bool fromDualMachTask);
    void StopArm(bool windUp);
    Routine WaitForWindUpCrane();

    RoutineId windUp_ = 0;  ///< the wait for a multi-joint arm's fold, while it runs
    bool paused_ = false;   ///< between PauseOperation and ResumeOperation
};

} // namespace gw
