#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Rope;

/// On the scene-root object that holds a rope's links: tells the rope when the links are
/// destroyed before it (a scene unload deletes roots in any order).
class RopeLinks : public Component {
    GW_COMPONENT(RopeLinks)
public:
    Rope* rope = nullptr;

    void OnDestroy() override;
};

} // namespace gw
