#pragma once
#include "career/LiftJob.h"
#include "career/MachineSwitchTask.h"

namespace gw {

class CraneHookBottom6;

/// The dual-machine task: the player drives a crane truck to the site, switches to its
/// crane, sets the loads down on the placement points, switches back and drives on. It ends
/// with the last load placed, or when the truck reaches the task's parking trigger.
///
/// Going back to driving with a load on the hook puts the load back where it was taken.
/// In "Level3", task 10 starts with the crane's boom holder (CraneParts[1]) raised and the hook
/// hanging at rest under its tip.
class DualMachTask6 : public MachineSwitchTask, public LiftJob {
    GW_COMPONENT(DualMachTask6)
public:
    static constexpr const char* kRaisedBoomLevel = "Level3";
    static constexpr int kRaisedBoomTask = 10;
    static constexpr float kRaisedBoomAngle = -80;  ///< degrees about the part's local x

    SceneObject* CraneHookBottom = nullptr;          ///< may be absent
    CraneHookBottom6* CraneHookScript = nullptr;    ///< found when the task starts

    void OnCreate() override;
    void OnStart() override;

    void EnableNextGuideMark();
    void JobDone();

protected:
    void ArmTaken() override;
    void ArmReleased() override;

private:
    void RaiseBoomForLevelRule();
    bool done_ = false;
};

} // namespace gw
