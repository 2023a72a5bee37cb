#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class Collider;
class PauseButtonBase;
class PlayerCar6;
class SettingsMenuBase;
class TaskOrganizerFMode6;

/// Drives a free-mode vehicle that carries an arm: the vehicle or its arm, switched by the
/// switch button while the vehicle stands (rounded speed below 2), with a memory per vehicle
/// of whether the arm was in use when the vehicle was left, so that coming back to it
/// resumes the arm.
///
/// The arm is the controller component on the vehicle's child 5 (the organizer hands it in
/// SingleCraneScript or MultipleCraneScript). It is reached through its calls by name:
/// "StartTheCrane"(FromDualMachTask), "StopTheCrane"() for a single-joint arm and
/// "StopTheCrane"(WindUpCrane) for a multi-joint arm; a multi-joint arm reports that it has
/// folded by setting CraneIsClosedNow.
class DualMachTaskFMode6 : public Component {
    GW_COMPONENT(DualMachTaskFMode6)
public:
    SettingsMenuBase* SettingsMenuScript = nullptr;
    PauseButtonBase* PauseButtScript = nullptr;
    GameObject* ThisTaskPoint = nullptr;  ///< not used
    Camera* ControlsCam = nullptr;
    GameObject* SwitchMachButt = nullptr;
    Collider* SwitchMachButtColl = nullptr;
    Transform* HomeBaseTargetPoint = nullptr;
    PlayerCar6* PlayerCarScript = nullptr;  ///< set by the organizer
    Component* SingleCraneScript = nullptr; ///< set by the organizer for a single-joint arm
    Component* MultipleCraneScript = nullptr; ///< set by the organizer for a multi-joint arm
    bool UsingCrane = false;
    TaskOrganizerFMode6* SaveLoadItems = nullptr;
    std::vector<bool> CraneActive;  ///< per vehicle index: its arm was in use when it was left; grows to the indices used
    int ActiveVehicleSeq = 0;
    bool CraneIsClosedNow = false;
    bool StopOperating = true;
    int VehicleSpeed = 0;

    /// The arm controller on `armObject`: the first component that answers "StartTheCrane"
    /// (a multi-joint arm also takes "StopTheCrane" with an argument).
    static Component* FindArm(GameObject& armObject, bool multiJoint);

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
    Component* Arm() const { return SingleCraneScript ? SingleCraneScript : MultipleCraneScript; }
    bool RemembersArm() const;
    void StartArm(bool fromDualMachTask);
    /// Single-joint: "StopTheCrane"(); multi-joint: "StopTheCrane"(windUp).
    void StopArm(bool windUp);
    Routine WaitForWindUpCrane();
};

} // namespace gw
