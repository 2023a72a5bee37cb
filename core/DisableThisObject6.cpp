#include "core/DisableThisObject6.h"

#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"

namespace gw {

GW_REGISTER(DisableThisObject6) {
    type.Field("ThisAnimation", &DisableThisObject6::ThisAnimation)
        .Field("TimeToDisable", &DisableThisObject6::TimeToDisable);
}

void DisableThisObject6::OnCreate() {
    if (Animation* own = sceneObject().GetComponent<Animation>()) ThisAnimation = own;
}

// Switching the object off stops this routine, so every switch-on starts a fresh delay.
void DisableThisObject6::OnEnable() { StartRoutine(DisableThisObject()); }

Routine DisableThisObject6::DisableThisObject() {
    co_await WaitSeconds{ThisAnimation ? ThisAnimation->ClipLength() : TimeToDisable};
    sceneObject().SetActive(false);
}

} // namespace gw
