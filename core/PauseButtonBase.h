#pragma once
#include "platform/scene/Component.h"

namespace gw {

/// The pause button as the task protocol sees it: the running task names its own object here
/// to receive "PauseOperation" and "ResumeOperation", and clears it when it ends. The button
/// itself lives in shell/, above the tasks that hold this base in their level data.
class PauseButtonBase : public Component {
public:
    GameObject* ConnectedTask = nullptr;  ///< the running task's object, set and cleared by tasks
};

} // namespace gw
