#pragma once
#include "platform/scene/Component.h"
#include "platform/math/Vector3.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Animation;
class AudioSource;
class Camera;
class Collider;

/// The briefing of the task that just started. It closes by its button or by itself after
/// kAutoCloseSeconds; closing moves the task's information panel (the menu's first child)
/// into the pause menu, where the player can read it again.
///
/// While the briefing is open and the pause menu shows its information, the panel is lent
/// to the pause menu's holder so the player reads the current task there too; it comes back
/// to the briefing when the pause menu closes or shows another sub-menu.
///
/// Closing by the button does not cancel the timed close: when it comes it only moves the
/// panel again (it is already there), and plays nothing because the menu is gone.
class TaskStartMenu6 : public Component {
    GW_COMPONENT(TaskStartMenu6)
public:
    static constexpr float kAutoCloseSeconds = 5;  ///< seconds

    Collider* CloseButtColl = nullptr;       ///< the second child's, at creation
    Animation* CloseButtAnimation = nullptr; ///< the second child's, at creation
    Camera* ControlsCam = nullptr;
    AudioSource* ThisSound = nullptr;        ///< own source, at creation
    SceneObject* TaskInfo = nullptr;          ///< the first child, at creation
    Transform* PauseMenuTaskInfoHolder = nullptr;  ///< where the panel goes in the pause menu

    void OnFieldsLoaded() override;
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    void AllDone();
    void DisableThisObject();

private:
    void LendOrReturnTaskInfo();

    bool lent_ = false;             ///< the panel sits in the pause menu while the briefing is open
    Vector3 restLocalPosition_{};   ///< the panel's place in the briefing while it is lent
};

} // namespace gw
