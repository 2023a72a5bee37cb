#pragma once
#include "career/CareerTask.h"
#include "machines/CraneClosedReport.h"
#include "platform/scene/Routine.h"

namespace gw {

class Collider;
class CraneMulti6;
class CraneSingle6;
class PlayerCar6;
class VariableHolder6;

/// A task whose vehicle carries its own arm or crane: the player switches between driving
/// and working the arm with an on-screen switch button, offered only while the vehicle is
/// (almost) standing, i.e. its speed rounded to a whole number is below 2.
///
/// Driving → arm happens at once. Arm → driving with a multi-joint arm first waits for it to
/// wind itself up (CraneIsClosedNow): meanwhile the switch is hidden and touches ignored.
/// Pause and resume keep whichever state the task is in, the wind-up included.
class MachineSwitchTask : public LevelEndingTask, public CraneClosedReport {
    GW_COMPONENT(MachineSwitchTask)
public:
    static constexpr int kSwitchBelowSpeed = 2;  ///< whole units per second

    VariableHolder6* VariableHolderScript = nullptr;
    SceneObject* SwitchMachButt = nullptr;
    Collider* SwitchMachButtColl = nullptr;
    Transform* MiniMapTargetIcon = nullptr;
    PlayerCar6* PlayerCarScript = nullptr;
    SceneObject* FakeVehicle = nullptr;            ///< static copy hidden when the task starts
    CraneSingle6* SingleCraneScript = nullptr;    ///< the arm if it has one joint
    CraneMulti6* MultipleCraneScript = nullptr;   ///< otherwise, the arm if it has several
    bool UsingCrane = false;
    bool NeedWindUpCrane = false;                 ///< kept for level data; not used
    bool StopOperating = false;
    int VehicleSpeed = 0;

    void SwitchMachine();
    void SwitchToCar();
    void SwitchToCrane();
    /// Winding up after a switch back to driving.
    bool WindingUp() const { return windUp_ != 0; }

    void OnPhysicsStep() override;
    void OnUpdate() override;
    void PauseOperation() override;
    void ResumeOperation() override;

protected:
    /// The start shared by every such task after its own start protocol: driving first,
    /// this task owning the multi-joint arm's wind-up report.
    void StartDriving();
    /// Completion: everything stops and the switch is hidden.
    void StopBoth();
    /// The arm was taken over (after the vehicle stopped and the arm started).
    virtual void ArmTaken() {}
    /// The arm was let go; a single-joint arm or none lets the vehicle drive at once.
    virtual void ArmReleased();
    void StartCrane();

private:
    Routine WaitForWindUpCrane();
    void StopCrane();
    RoutineId windUp_ = 0;
};

} // namespace gw
