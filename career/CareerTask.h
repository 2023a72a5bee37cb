#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class LevelCompMenu6;
class PauseButtonBase;
class SettingsMenuBase;
class TaskCompMenu6;
class TaskOrganizer6;

/// The protocol every career task follows, whatever it operates. A task sits on its own
/// task object (an entry of the organizer's AllTasks, or inside one), so activating that
/// object starts it.
///
/// Start: write the level progress key, name itself in the pause button's ConnectedTask,
/// show the screen fade, set the settings menu's UsingCarNow, show the task start menu, then
/// start what it operates. Completion: clear ConnectedTask first (no pause message reaches a
/// finished task), stop what it operated, save the level, open the task completion menu
/// (or, for a level's last task, the level completion menu) with the reward, and request the
/// after-task interstitial. The pause button's "PauseOperation" and "ResumeOperation"
/// messages stop and restart what the task operates.
class CareerTask : public Component {
    GW_COMPONENT(CareerTask)
public:
    int TaskID = 0;                     ///< index in the organizer's AllTasks
    SceneObject* TaskStartMenu = nullptr;
    SceneObject* ThisTaskPoint = nullptr;  ///< deactivated after the task completion menu
    SceneObject* NextTaskPoint = nullptr;  ///< activated after the task completion menu
    SceneObject* TaskCompMenu = nullptr;
    TaskCompMenu6* TaskCompMenuScript = nullptr;
    TaskOrganizer6* ObjectsSaveLoad = nullptr;
    int TaskMoneyValue = 0;             ///< money credited on completion
    SceneObject* CamScreenFade = nullptr;
    PauseButtonBase* PauseButtScript = nullptr;
    SettingsMenuBase* SettingsMenuScript = nullptr;
    Camera* ControlsCam = nullptr;
    std::vector<SceneObject*> XtraObjsToEnable;   ///< activated when the task is created
    std::vector<SceneObject*> XtraObjsToDisable;  ///< deactivated when the task is created

    /// The pause button was hidden / shown again.
    virtual void PauseOperation() = 0;
    virtual void ResumeOperation() = 0;

protected:
    void SwitchExtraObjects();
    /// The start protocol up to starting what the task operates.
    void AnnounceStart(bool usingCarNow);
    void Disconnect();
    /// Stores the level's objects for the completion's commit.
    void SaveLevel();
    /// The task completion menu with the reward, then the completion's commit.
    void OpenTaskCompMenu();
    /// Saves the store with the level file SaveLevel() held: one commit.
    void CommitCompletion();
    static void RequestAfterTaskAd();
};

/// A task kind that can end a level (drive, lift, dual-machine): its LastTask opens the
/// level completion menu instead of the task completion menu.
class LevelEndingTask : public CareerTask {
    GW_COMPONENT(LevelEndingTask)
public:
    bool LastTask = false;
    SceneObject* LevelCompMenu = nullptr;
    LevelCompMenu6* LevelCompMenuScript = nullptr;

protected:
    /// The level or the task completion menu, with this task's reward.
    void OpenCompletionMenu();
};

} // namespace gw
