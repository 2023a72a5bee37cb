#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// Clips everything inside the element to its rectangle, in drawing and in touches: what
/// scrolls out of a mask is neither seen nor pressed.
class UiMask : public Component {
    GW_COMPONENT(UiMask)
};

} // namespace gw
