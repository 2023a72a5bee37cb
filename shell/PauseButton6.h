#pragma once
#include "core/PauseButtonBase.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class Collider;
class VariableHolder6;

/// The on-screen pause button. Pressing it opens the pause menu, which hides the button;
/// hiding the button tells the running task "PauseOperation" and showing it again
/// "ResumeOperation". WentToPauseMenu makes the two messages strictly alternate, so hiding
/// or showing twice in a row sends one message, and the first showing at scene start none.
/// A task that connects while the menu is open is told "PauseOperation" when this frame's
/// delayed calls run, after its own start.
class PauseButton6 : public PauseButtonBase {
    GW_COMPONENT(PauseButton6)
public:
    SceneObject* PauseMenu = nullptr;
    VariableHolder6* VariableHolderScript = nullptr;
    Camera* ControlsCam = nullptr;
    Collider* MoreGame = nullptr;       ///< the more-games button
    SceneObject* newHelp = nullptr;      ///< hint shown until the pause button is first used
    SceneObject* newhelp2 = nullptr;     ///< hint shown until the modes menu is first opened
    SceneObject* ThisObject = nullptr;   ///< own object, at creation
    Collider* ThisCollider = nullptr;   ///< own collider, at creation
    bool WentToPauseMenu = false;       ///< the task was told to pause and not yet to resume

    void OnCreate() override;
    void OnStart() override;
    /// The career levels, when a level's levels button asked for them (PauseMenu6).
    void OpenRequestedLevels();
    static constexpr float kLevelsDelay = 0.1f;  ///< seconds: the scene's menus have started
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void Connect(SceneObject& task) override;
    /// Delivers the pause owed to a task that connected while the game was paused.
    void PauseLateTask();

private:
    bool latePauseOwed_ = false;  ///< a task connected while paused has not been told yet
    void Pressed();
    void Tell(const char* message);
};

} // namespace gw
