/*
 * Casts a ray down from the hook each frame and moves the symbol to the hit point, showing and
 * hiding the symbol along with the component.
 */
#include "machines/CraneHookTarget6.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(CraneHookTarget6) {
    type.Field("TargetSymbol", &CraneHookTarget6::TargetSymbol).Field("RayCastDist", &CraneHookTarget6::RayCastDist);
}

void CraneHookTarget6::OnCreate() { ThisTransform = &transform(); }

void CraneHookTarget6::OnEnable() {
    if (TargetSymbol) TargetSymbol->sceneObject().SetActive(true);
}

void CraneHookTarget6::OnDisable() {
    // At teardown the symbol's object may be destroyed before this component is disabled, so that
    // is checked before use.
    if (TargetSymbol && !TargetSymbol->sceneObject().destroyed()) TargetSymbol->sceneObject().SetActive(false);
}

void CraneHookTarget6::OnUpdate() {
    if (!TargetSymbol) return;
    auto hit = world().system<PhysicsWorld>().Raycast(transform().position(), Vector3::down(), RayCastDist);
    if (hit) TargetSymbol->setPosition(hit->point);
}

} // namespace gw
