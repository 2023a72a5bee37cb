#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// Keeps its object hanging straight down from the point its parent holds it at: each frame
/// its world rotation becomes upright, facing the parent's heading (the horizontal at right
/// angles to the parent's x axis), so a hook and its cable hang plumb from a boom that
/// rises and falls about that axis. The object's position stays its parent's.
class HangPlumb : public Component {
    GW_COMPONENT(HangPlumb)
public:
    void OnUpdate() override;
};

} // namespace gw
