#pragma once
#include "platform/scene/Component.h"

namespace gw {

/// The pause button as the task protocol sees it: the running task names its own object here
/// to receive "PauseOperation" and "ResumeOperation", and clears it when it ends. The button
/// itself lives in shell/, above the tasks that hold this base in their level data.
class PauseButtonBase : public Component {
public:
    SceneObject* ConnectedTask = nullptr;  ///< the running task's object, set and cleared by tasks

    /// A task starting: from now on it receives the pause messages. A task that starts
    /// while the game is paused is paused too, once its start is over (its start switches
    /// its vehicle or machine on, which the pause must come after).
    virtual void Connect(SceneObject& task) { ConnectedTask = &task; }
    /// The task ended: it receives no more messages.
    void Disconnect() { ConnectedTask = nullptr; }
};

} // namespace gw
