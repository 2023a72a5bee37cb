/*
 * Runs a lifting task on one crane of either kind, which StartCrane() and StopCrane() hide from
 * the rest. EnableNextGuideMark() moves on by one load and calls JobDone() after the last.
 * JobDone() can also be called directly, so done_ lets only the first call through.
 */
#include "career/CraneTask6.h"

#include "machines/CraneMulti6.h"
#include "machines/CraneSingle6.h"
#include "core/MenuKit.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(CraneTask6) {
    type.Base<LevelEndingTask>()
        .Field("SingleCraneScript", &CraneTask6::SingleCraneScript)
        .Field("MultipleCraneScript", &CraneTask6::MultipleCraneScript)
        .Field("CraneHookBottom", &CraneTask6::CraneHookBottom)
        .Field("OpenCloseRampsTrigger", &CraneTask6::OpenCloseRampsTrigger)
        .Method("EnableNextGuideMark", &CraneTask6::EnableNextGuideMark)
        .Method("JobDone", &CraneTask6::JobDone);
    RegisterLiftJobFields<CraneTask6>(type);
}

void CraneTask6::OnCreate() { SwitchExtraObjects(); }

void CraneTask6::OnStart() {
    AnnounceStart(false);
    MenuKit::Show(CraneHookBottom, true);
    StartCrane();
    SetUpPlacementPoints(sceneObject());
    MenuKit::Show(OpenCloseRampsTrigger, true);
}

void CraneTask6::StartCrane() {
    // The single crane wins if both are set; StopCrane() tests in the same order, so both act on
    // the same crane.
    if (SingleCraneScript) SingleCraneScript->StartTheCrane(false);
    else if (MultipleCraneScript) MultipleCraneScript->StartTheCrane(false);
}

void CraneTask6::StopCrane() {
    if (SingleCraneScript) SingleCraneScript->StopTheCrane();
    else if (MultipleCraneScript) MultipleCraneScript->StopTheCrane(false);
}

void CraneTask6::EnableNextGuideMark() {
    if (done_) return;
    if (AdvanceToNextLoad()) JobDone();
}

void CraneTask6::JobDone() {
    // The last load and the ramp trigger can both end a ramp task: it pays once.
    if (done_) return;
    // Set before the steps below, so a call arriving while they run returns at once.
    done_ = true;
    Disconnect();
    SaveLevel();
    StopCrane();
    MenuKit::Show(CraneHookBottom, false);
    OpenCompletionMenu();
    RequestAfterTaskAd();
}

void CraneTask6::PauseOperation() { StopCrane(); }

// Doesn't test done_: after completion, it is Disconnect() in JobDone() that keeps a resume
// message from starting the crane again.
void CraneTask6::ResumeOperation() { StartCrane(); }

} // namespace gw
