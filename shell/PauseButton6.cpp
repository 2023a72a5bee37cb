#include "shell/PauseButton6.h"

#include "ads/KRVGlobal.h"
#include "core/MenuKit.h"
#include "core/PrefKeys.h"
#include "core/VariableHolder6.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/scene/CalledByName.h"
#include "platform/scene/SceneManager.h"
#include "shell/PauseMenu6.h"

namespace gw {

GW_REGISTER(PauseButton6) {
    type.Field("PauseMenu", &PauseButton6::PauseMenu)
        .Field("VariableHolderScript", &PauseButton6::VariableHolderScript)
        .Field("ControlsCam", &PauseButton6::ControlsCam)
        .Field("MoreGame", &PauseButton6::MoreGame)
        .Field("newHelp", &PauseButton6::newHelp)
        .Field("newhelp2", &PauseButton6::newhelp2)
        .Field<SceneObject*>("ConnectedTask", &PauseButton6::ConnectedTask)
        .Field("WentToPauseMenu", &PauseButton6::WentToPauseMenu)
        .Method("PauseLateTask", &PauseButton6::PauseLateTask)
        .Method("OpenRequestedLevels", &PauseButton6::OpenRequestedLevels);
}

void PauseButton6::OnCreate() {
    ThisObject = &sceneObject();
    ThisCollider = sceneObject().GetComponent<Collider>();
    if (world().prefs().GetInt(PrefKeys::Help2, 0) == PrefValues::FlagSet) MenuKit::Show(newhelp2, false);
}

// A level's levels button brought the player here: the career levels open as soon as the
// pause button is up (after the first start's tutorial, which hides it, if that shows).
void PauseButton6::OnStart() {
    if (PauseMenu6::levelsRequested) CallLater(GW_METHOD(PauseButton6, OpenRequestedLevels), kLevelsDelay);
}

void PauseButton6::OpenRequestedLevels() {
    if (!PauseMenu6::levelsRequested || !sceneObject().activeInHierarchy()) return;
    if (world().scenes().activeSceneName() != PauseMenu6::kFreeModeScene) return;
    PauseMenu6::levelsRequested = false;
    if (auto* menu = PauseMenu ? PauseMenu->GetComponent<PauseMenu6>() : nullptr) menu->OpenCareerLevels();
}

void PauseButton6::OnUpdate() {
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) {
        if (&hit == ThisCollider) {
            Pressed();
            return true;
        }
        if (&hit == MoreGame) KRVGlobal::MoreGame();
        return false;
    });
}

void PauseButton6::Pressed() {
    MenuKit::Show(PauseMenu, true);
    Preferences& prefs = world().prefs();
    if (prefs.GetInt(PrefKeys::Help1, 0) == 0) {
        MenuKit::Show(newHelp, false);
        prefs.SetInt(PrefKeys::Help1, PrefValues::FlagSet);
    }
    KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("full");
    KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("ads");
}

void PauseButton6::OnDisable() {
    if (WentToPauseMenu) return;
    if (VariableHolderScript) VariableHolderScript->MenuOpen = true;
    Tell(GW_MESSAGE(PauseOperation));
    WentToPauseMenu = true;
}

void PauseButton6::OnEnable() {
    if (PauseMenu6::levelsRequested) CallLater(GW_METHOD(PauseButton6, OpenRequestedLevels), kLevelsDelay);
    if (!WentToPauseMenu) return;
    if (VariableHolderScript) VariableHolderScript->MenuOpen = false;
    // A task that was never told to pause is not told to resume either.
    if (!latePauseOwed_) Tell(GW_MESSAGE(ResumeOperation));
    latePauseOwed_ = false;
    WentToPauseMenu = false;
}

void PauseButton6::Connect(SceneObject& task) {
    PauseButtonBase::Connect(task);
    if (!WentToPauseMenu) return;
    // The task is starting now and switches its vehicle or machine on as it does: the pause
    // goes to it once that is over, with this frame's delayed calls (they run while this
    // button is hidden).
    latePauseOwed_ = true;
    CallLater(GW_METHOD(PauseButton6, PauseLateTask), 0);
}

void PauseButton6::PauseLateTask() {
    if (!latePauseOwed_) return;
    latePauseOwed_ = false;
    if (WentToPauseMenu) Tell(GW_MESSAGE(PauseOperation));
}

void PauseButton6::Tell(const char* message) {
    if (ConnectedTask) ConnectedTask->SendByName(message);
}

} // namespace gw
