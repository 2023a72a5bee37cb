#include "career/CareerTask.h"

#include "ads/KRVGlobal.h"
#include "career/LevelCompMenu6.h"
#include "career/TaskCompMenu6.h"
#include "career/TaskOrganizer6.h"
#include "core/MenuKit.h"
#include "core/PauseButtonBase.h"
#include "core/PrefKeys.h"
#include "core/SettingsMenuBase.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(CareerTask) {
    type.Field("TaskID", &CareerTask::TaskID)
        .Field("TaskStartMenu", &CareerTask::TaskStartMenu)
        .Field("ThisTaskPoint", &CareerTask::ThisTaskPoint)
        .Field("NextTaskPoint", &CareerTask::NextTaskPoint)
        .Field("TaskCompMenu", &CareerTask::TaskCompMenu)
        .Field("TaskCompMenuScript", &CareerTask::TaskCompMenuScript)
        .Field("ObjectsSaveLoad", &CareerTask::ObjectsSaveLoad)
        .Field("TaskMoneyValue", &CareerTask::TaskMoneyValue)
        .Field("CamScreenFade", &CareerTask::CamScreenFade)
        .Field("PauseButtScript", &CareerTask::PauseButtScript)
        .Field("SettingsMenuScript", &CareerTask::SettingsMenuScript)
        .Field("ControlsCam", &CareerTask::ControlsCam)
        .Field("XtraObjsToEnable", &CareerTask::XtraObjsToEnable)
        .Field("XtraObjsToDisable", &CareerTask::XtraObjsToDisable)
        .Method("PauseOperation", &CareerTask::PauseOperation)
        .Method("ResumeOperation", &CareerTask::ResumeOperation);
}

GW_REGISTER(LevelEndingTask) {
    type.Base<CareerTask>()
        .Field("LastTask", &LevelEndingTask::LastTask)
        .Field("LevelCompMenu", &LevelEndingTask::LevelCompMenu)
        .Field("LevelCompMenuScript", &LevelEndingTask::LevelCompMenuScript);
}

void CareerTask::SwitchExtraObjects() {
    for (SceneObject* o : XtraObjsToEnable) MenuKit::Show(o, true);
    for (SceneObject* o : XtraObjsToDisable) MenuKit::Show(o, false);
}

void CareerTask::AnnounceStart(bool usingCarNow) {
    world().prefs().SetInt(PrefKeys::LevelProgressKey(world().scenes().activeSceneName()), TaskID);
    if (PauseButtScript) PauseButtScript->Connect(sceneObject());
    MenuKit::Show(CamScreenFade, true);
    if (SettingsMenuScript) SettingsMenuScript->UsingCarNow = usingCarNow;
    MenuKit::Show(TaskStartMenu, true);
}

void CareerTask::Disconnect() {
    if (PauseButtScript) PauseButtScript->Disconnect();
}

void CareerTask::SaveLevel() {
    // Held for the completion's one commit, with the reward (CommitCompletion).
    if (ObjectsSaveLoad) ObjectsSaveLoad->SaveWithPreferences();
}

void CareerTask::OpenTaskCompMenu() {
    // The task is done: a level entered again goes on with the next task, not with this one,
    // which would pay its reward a second time.
    if (NextTaskPoint)
        if (CareerTask* next = NextTaskPoint->GetComponentInChildren<CareerTask>(true))
            world().prefs().SetInt(PrefKeys::LevelProgressKey(world().scenes().activeSceneName()), next->TaskID);
    MenuKit::Show(TaskCompMenu, true);
    if (TaskCompMenuScript) TaskCompMenuScript->UpdateTaskEarnings(TaskMoneyValue, ThisTaskPoint, NextTaskPoint);
    CommitCompletion();
}

void CareerTask::CommitCompletion() {
    // The level file (held since SaveLevel), the reward and the progress: one commit.
    world().prefs().SaveIfDirty();
}

void CareerTask::RequestAfterTaskAd() { KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("ads"); }

void LevelEndingTask::OpenCompletionMenu() {
    if (!LastTask) {
        OpenTaskCompMenu();
        return;
    }
    // Credited before the menu opens: opening it marks the level done and saves the store,
    // which commits the level file, the reward and the level done as one.
    if (LevelCompMenuScript) LevelCompMenuScript->UpdateTaskEarnings(TaskMoneyValue);
    MenuKit::Show(LevelCompMenu, true);
    CommitCompletion();
}

} // namespace gw
