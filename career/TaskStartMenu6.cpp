/*
 * Moves one information panel between two parents, the briefing it starts under and the pause
 * menu's holder. OnCreate finds the panel and the close button by child order, and OnEnable
 * empties the holder's view and starts the timed close. OnUpdate then polls for the pause menu and
 * for presses. Button and timer both end in AllDone, which hands the panel over and switches the
 * briefing off after the press delay.
 */
#include "career/TaskStartMenu6.h"

#include "core/MenuKit.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/CalledByName.h"

namespace gw {

GW_REGISTER(TaskStartMenu6) {
    type.Field("ControlsCam", &TaskStartMenu6::ControlsCam)
        .Field("PauseMenuTaskInfoHolder", &TaskStartMenu6::PauseMenuTaskInfoHolder)
        .Method("AllDone", &TaskStartMenu6::AllDone)
        .Method("DisableThisObject", &TaskStartMenu6::DisableThisObject);
}

void TaskStartMenu6::OnFieldsLoaded() {
    // This task's panel joins the pause menu's holder in play: its room is made at load.
    if (PauseMenuTaskInfoHolder) PauseMenuTaskInfoHolder->MakeRoomForChild();
}

void TaskStartMenu6::OnCreate() {
    ThisSound = sceneObject().GetComponent<AudioSource>();
    if (Transform* info = transform().GetChild(0)) TaskInfo = &info->sceneObject();
    if (Transform* close = transform().GetChild(1)) {
        CloseButtColl = close->sceneObject().GetComponent<Collider>();
        CloseButtAnimation = close->sceneObject().GetComponent<Animation>();
    }
}

void TaskStartMenu6::OnEnable() {
    // The previous task's panel leaves the pause menu; this task's arrives when closing.
    if (PauseMenuTaskInfoHolder)
        for (int i = 0; i < PauseMenuTaskInfoHolder->childCount(); ++i)
            PauseMenuTaskInfoHolder->GetChild(i)->sceneObject().SetActive(false);
    CallLater(GW_METHOD(TaskStartMenu6, AllDone), kAutoCloseSeconds);
}

void TaskStartMenu6::OnUpdate() {
    LendOrReturnTaskInfo();
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) {
        if (&hit != CloseButtColl) return false;
        AllDone();
        return true;
    });
}

void TaskStartMenu6::LendOrReturnTaskInfo() {
    if (!TaskInfo || !PauseMenuTaskInfoHolder) return;
    Transform& info = TaskInfo->transform();
    const bool pauseShowsInfo = PauseMenuTaskInfoHolder->sceneObject().activeInHierarchy();
    // The parent test matters after AllDone: lent_ is false again, but the briefing stays active
    // until its delayed switch-off. Without the test an open pause menu would borrow the panel
    // again, and closing it would pull the panel back into the briefing.
    if (!lent_ && pauseShowsInfo && info.parent() == &transform()) {
        // Read before the reparenting, since afterwards the local position is relative to the
        // holder.
        restLocalPosition_ = info.localPosition();
        info.SetParent(PauseMenuTaskInfoHolder, true);
        info.setPosition(PauseMenuTaskInfoHolder->position());
        lent_ = true;
    } else if (lent_ && !pauseShowsInfo) {
        info.SetParent(&transform(), true);
        // Back to first place, the child order OnCreate relies on.
        info.SetSiblingIndex(0);
        info.setLocalPosition(restLocalPosition_);
        lent_ = false;
    }
}

void TaskStartMenu6::AllDone() {
    // Closing hands the panel to the pause menu for good, lent or not.
    lent_ = false;
    if (TaskInfo && PauseMenuTaskInfoHolder) {
        TaskInfo->transform().SetParent(PauseMenuTaskInfoHolder, true);
        TaskInfo->transform().setPosition(PauseMenuTaskInfoHolder->position());
    }
    if (!sceneObject().activeInHierarchy()) return;
    // The returned value is the delay before the switch-off, so the menu stays active meanwhile.
    const float press = MenuKit::PlayPress(CloseButtAnimation);
    if (ThisSound) ThisSound->Play();
    CallLater(GW_METHOD(TaskStartMenu6, DisableThisObject), press);
}

void TaskStartMenu6::DisableThisObject() { sceneObject().SetActive(false); }

} // namespace gw
