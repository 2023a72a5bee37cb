/*
 * Fills a truck over time with a routine that runs one step per frame, then completes the task.
 * OnStart and ResumeOperation both go through StartFilling, while PauseOperation stops the pour
 * and the routine together. FillRate lives in the component and not in the routine, so a resumed
 * fill goes on from where it stopped.
 */
#include "career/FillMaterialTruck6.h"

#include "core/MenuKit.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "vehicles/MainCamera6.h"

namespace gw {

GW_REGISTER(FillMaterialTruck6) {
    type.Base<CareerTask>()
        .Field("FillIndicatorBar", &FillMaterialTruck6::FillIndicatorBar)
        .Field("FillRate", &FillMaterialTruck6::FillRate)
        .Field("MainCamScript", &FillMaterialTruck6::MainCamScript)
        .Field("CameraTargetT", &FillMaterialTruck6::CameraTargetT)
        .Field("MaterialPour", &FillMaterialTruck6::MaterialPour)
        .Field("FillLevelTruck", &FillMaterialTruck6::FillLevelTruck)
        .Method("JobDone", &FillMaterialTruck6::JobDone);
}

void FillMaterialTruck6::OnCreate() { ShowFill(); }

void FillMaterialTruck6::ShowFill() {
    if (FillIndicatorBar) FillIndicatorBar->setLocalScale({FillRate, 1, 1});
    if (FillLevelTruck) FillLevelTruck->setLocalScale({1, 1, FillRate});
}

void FillMaterialTruck6::OnStart() {
    AnnounceStart(false);
    if (MainCamScript) MainCamScript->ChangeTarget(CameraTargetT, 8, false);
    if (FillLevelTruck) {
        // Flattened before it is switched on, so it does not appear at an old size. FillRate is
        // not reset here; the first filling step sets the scale from it again.
        FillLevelTruck->setLocalScale({1, 1, 0});
        FillLevelTruck->sceneObject().SetActive(true);
    }
    StartFilling();
}

void FillMaterialTruck6::StartFilling() {
    // A second resume without a pause between must not run two fills at double the rate.
    StopAllRoutines();
    // Played first: a truck already full completes in the routine's first step, which stops it.
    if (MaterialPour) MaterialPour->Play();
    StartRoutine(FillTheTruck());
}

Routine FillMaterialTruck6::FillTheTruck() {
    while (FillRate < 1) {
        // A frame of 0.02 s adds 0.002, so an empty truck takes about ten seconds. The last step
        // is not clamped and can end slightly above 1.
        FillRate += kFillPerSecond * world().time().deltaTime;
        ShowFill();
        co_await NextFrame{};
    }
    JobDone();
}

void FillMaterialTruck6::PauseOperation() {
    if (MaterialPour) MaterialPour->Stop();
    StopAllRoutines();
}

void FillMaterialTruck6::ResumeOperation() { StartFilling(); }

void FillMaterialTruck6::JobDone() {
    Disconnect();
    if (MainCamScript) MainCamScript->Target = nullptr;
    // When the truck fills up, this stops the routine that called JobDone, so FillTheTruck has no
    // work after that call.
    PauseOperation();
    SaveLevel();
    OpenTaskCompMenu();
    RequestAfterTaskAd();
}

} // namespace gw
