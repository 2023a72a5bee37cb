#include "career/DualMachTask6.h"

#include "core/PrefKeys.h"
#include "machines/CraneHookBottom6.h"
#include "machines/CraneSingle6.h"
#include "machines/CraneMulti6.h"
#include "machines/RopeController.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "core/MenuKit.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(DualMachTask6) {
    type.Base<MachineSwitchTask>()
        .Field("CraneHookBottom", &DualMachTask6::CraneHookBottom)
        .Method("EnableNextGuideMark", &DualMachTask6::EnableNextGuideMark)
        .Method("JobDone", &DualMachTask6::JobDone);
    RegisterLiftJobFields<DualMachTask6>(type);
}

void DualMachTask6::OnCreate() { SwitchExtraObjects(); }

void DualMachTask6::OnStart() {
    AnnounceStart(true);
    RaiseBoomForLevelRule();
    MenuKit::Show(SwitchMachButt, true);
    SetUpPlacementPoints(sceneObject());
    CraneHookScript = CraneHookBottom ? CraneHookBottom->GetComponent<CraneHookBottom6>() : nullptr;
    StartDriving();
}

void DualMachTask6::RaiseBoomForLevelRule() {
    const std::string& scene = world().scenes().activeSceneName();
    if (scene != kRaisedBoomLevel || world().prefs().GetInt(PrefKeys::LevelProgressKey(scene), 0) != kRaisedBoomTask) return;
    CraneMulti6* crane = MultipleCraneScript;
    if (!crane || crane->CraneParts.size() < 2 || !crane->CraneParts[1]) return;
    crane->CraneParts[1]->setLocalEulerAngles({kRaisedBoomAngle, 0, 0});
    // The crane turns each part toward its target angle: the targets are read again from the
    // raised pose, or the boom bar would first swing the boom back to where it was, whichever
    // way it is pushed. (A crane not started yet reads them when it starts.)
    if (crane->ArrayLength > 0) crane->GetCranePartsAngles();
    // The rope was laid along the lowered boom: left so, the raised tip would yank the hook
    // up metres at once and swing it about. It hangs at rest under the raised tip instead.
    if (crane->RopeScript) crane->RopeScript->HangBelowReel();
}

void DualMachTask6::ArmTaken() {
    RequestAfterTaskAd();
    MenuKit::Show(CraneHookBottom, true);
}

void DualMachTask6::ArmReleased() {
    MachineSwitchTask::ArmReleased();
    if (!CraneHookBottom) return;
    if (CraneHookScript && CraneHookScript->CarriedLoad()) CraneHookScript->DropTheObject();
    else CraneHookBottom->SetActive(false);
}

void DualMachTask6::EnableNextGuideMark() {
    if (done_) return;
    if (AdvanceToNextLoad()) JobDone();
}

void DualMachTask6::JobDone() {
    // The last load and the parking trigger can both end a task: it pays once.
    if (done_) return;
    done_ = true;
    Disconnect();
    SaveLevel();
    StopBoth();
    MenuKit::Show(CraneHookBottom, false);
    OpenCompletionMenu();
    RequestAfterTaskAd();
}

} // namespace gw
