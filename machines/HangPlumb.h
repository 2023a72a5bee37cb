#pragma once
#include <cstdint>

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

private:
    // The stamps of the parent's pose and of this one's as last levelled: while neither
    // moved, the rotation is left alone, so a resting hook stays at rest for visibility.
    uint64_t parentStamp_ = 0, ownStamp_ = 0;
};

} // namespace gw
