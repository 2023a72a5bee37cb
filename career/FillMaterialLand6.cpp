/*
 * Turns particle hits on the task's object into fill progress and closes the task once the fill
 * reaches 1. OnCreate picks the pour speed and draws the starting fill, OnStart links the task to
 * the crane, and after that OnParticleHit drives the work. FillRate is the shared value that
 * ShowFill copies to both scales.
 */
#include "career/FillMaterialLand6.h"

#include "core/MenuKit.h"
#include "machines/CraneMulti6.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "vehicles/MainCamera6.h"

namespace gw {

GW_REGISTER(FillMaterialLand6) {
    type.Base<MachineSwitchTask>()
        .Field("FillIndicatorBar", &FillMaterialLand6::FillIndicatorBar)
        .Field("FillRate", &FillMaterialLand6::FillRate)
        .Field("MainCamScript", &FillMaterialLand6::MainCamScript)
        .Field("CameraTargetT", &FillMaterialLand6::CameraTargetT)
        .Field("LandToFill", &FillMaterialLand6::LandToFill)
        .Field("EndProduct", &FillMaterialLand6::EndProduct)
        .Field("AreaTrigger", &FillMaterialLand6::AreaTrigger)
        .Field("BucketTrigger", &FillMaterialLand6::BucketTrigger)
        .Method("JobDone", &FillMaterialLand6::JobDone);
}

void FillMaterialLand6::OnCreate() {
    ShowFill();
    // Chosen once, by whether a bucket trigger is set: from empty, the land needs 20 seconds of
    // hits with one and 10 without.
    PourSpeed = BucketTrigger ? kBucketPourSpeed : kPourSpeed;
    SwitchExtraObjects();
}

void FillMaterialLand6::ShowFill() {
    if (FillIndicatorBar) FillIndicatorBar->setLocalScale({FillRate, 1, 1});
    if (LandToFill) LandToFill->setLocalScale({1, 1, FillRate});
}

void FillMaterialLand6::ShowTriggers(bool shown) {
    MenuKit::Show(AreaTrigger, shown);
    MenuKit::Show(BucketTrigger, shown);
}

void FillMaterialLand6::OnStart() {
    AnnounceStart(true);
    MenuKit::Show(SwitchMachButt, true);
    ShowTriggers(true);
    if (MainCamScript) MainCamScript->ChangeTarget(CameraTargetT, 8, false);
    StartDriving();
    // The arm reports its wind-up to this task as the land-filling one.
    if (MultipleCraneScript) {
        MultipleCraneScript->ConnectedFillLandTaskScript = this;
        // The two links change as a pair, so a dual-machine task set on the crane earlier does not
        // stay beside this one.
        MultipleCraneScript->ConnectedDualMachTaskScript = nullptr;
    }
}

void FillMaterialLand6::OnParticleHit(SceneObject&) {
    if (FillRate < 1) {
        FillRate += PourSpeed * world().time().deltaTime;
        ShowFill();
    }
    // Tested outside the growth step because FillRate is a registered field: a fill that starts at
    // 1 still completes on its first hit.
    if (FillRate >= 1 && !ItsCompleted) JobDone();
}

void FillMaterialLand6::JobDone() {
    // JobDone is also registered by name, so the flag keeps a second call from saving and opening
    // the menu again.
    if (ItsCompleted) return;
    Disconnect();
    ItsCompleted = true;
    ShowTriggers(false);
    if (MainCamScript) MainCamScript->Target = nullptr;
    PauseOperation();
    MenuKit::Show(LandToFill ? &LandToFill->sceneObject() : nullptr, false);
    MenuKit::Show(EndProduct, true);
    SaveLevel();
    StopBoth();
    OpenTaskCompMenu();
    RequestAfterTaskAd();
}

} // namespace gw
