#pragma once
#include "career/CareerTask.h"
#include "career/LiftJob.h"

namespace gw {

class CraneMulti6;
class CraneSingle6;

/// The lift task: the player works a stationary crane and sets its loads down on the
/// placement points one after another. A ramp variant ends instead when an object tagged
/// "Ramps" reaches the ramp trigger (OpenCloseRampsTrigger6).
class CraneTask6 : public LevelEndingTask, public LiftJob {
    GW_COMPONENT(CraneTask6)
public:
    CraneSingle6* SingleCraneScript = nullptr;    ///< the crane if it has one joint
    CraneMulti6* MultipleCraneScript = nullptr;   ///< otherwise, the crane if it has several
    SceneObject* CraneHookBottom = nullptr;        ///< may be absent
    SceneObject* OpenCloseRampsTrigger = nullptr;  ///< may be absent

    void OnCreate() override;
    void OnStart() override;

    void EnableNextGuideMark();
    void JobDone();
    void PauseOperation() override;
    void ResumeOperation() override;

private:
    void StartCrane();
    void StopCrane();
    bool done_ = false;
};

} // namespace gw
