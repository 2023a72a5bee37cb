#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Animation;

/// Switches its own object off a while after every switch-on: after its animation's clip
/// when it has one, otherwise after TimeToDisable. Switched off earlier and on again, it
/// waits the full delay again.
class DisableThisObject6 : public Component {
    GW_COMPONENT(DisableThisObject6)
public:
    Animation* ThisAnimation = nullptr;  ///< replaced at creation by the object's own animation
    float TimeToDisable = 5;             ///< seconds, when there is no animation

    void OnCreate() override;
    void OnEnable() override;

private:
    Routine DisableThisObject();
};

} // namespace gw
