#include "core/DisableObjets6.h"

#include "platform/scene/SceneObject.h"

namespace gw {

GW_REGISTER(DisableObjets6) { type.Field("ObjectToDisable", &DisableObjets6::ObjectToDisable); }

void DisableObjets6::OnEnable() {
    // Copy first: switching an object off runs its callbacks, which may edit this list.
    std::vector<SceneObject*> targets = ObjectToDisable;
    for (SceneObject* o : targets)
        if (o) o->SetActive(false);
}

} // namespace gw
