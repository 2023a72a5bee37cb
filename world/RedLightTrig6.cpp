/*
 * Moves a blocker between two local positions as its red light is enabled and disabled. OnCreate
 * finds the blocker and works out both positions once; while none is found, enabling and disabling
 * do nothing.
 */
#include "world/RedLightTrig6.h"

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace gw {

GW_REGISTER(RedLightTrig6) {}

namespace {
constexpr int kBlockerChild = 3;
} // namespace

Transform* RedLightTrig6::FindBlocker() const {
    // The blocker is a sibling of this light, so the lookup goes through the shared parent.
    Transform* head = transform().parent();
    return head ? head->GetChild(kBlockerChild) : nullptr;
}

void RedLightTrig6::OnCreate() {
    TriggerObjT = FindBlocker();
    if (!TriggerObjT) return;
    AboveRoadPos = TriggerObjT->localPosition();
    // An authored position of (1, 2, 5) gives (1, 2, 0) on the road.
    OnTheRoadPos = {AboveRoadPos.x, AboveRoadPos.y, 0};
}

void RedLightTrig6::OnEnable() {
    if (TriggerObjT) TriggerObjT->setLocalPosition(OnTheRoadPos);
}

void RedLightTrig6::OnDisable() {
    if (TriggerObjT) TriggerObjT->setLocalPosition(AboveRoadPos);
}

// The blocker must stop AI cars without touching the player's vehicle: a trigger with the
// silent stopping tag.
void RedLightTrig6::ValidateLevelData() const {
    // Looked up afresh, so the check does not rely on OnCreate having run.
    Transform* blocker = FindBlocker();
    if (!blocker) throw DataError("the signal head has no child 3 (the red-light blocker)");
    SceneObject& o = blocker->sceneObject();
    auto* collider = o.GetComponent<Collider>();
    if (!collider || !collider->isTrigger)
        throw DataError("blocker '" + o.name() + "' needs a collider with isTrigger set");
    if (!o.CompareTag("AICAR")) throw DataError("blocker '" + o.name() + "' must be tagged \"AICAR\"");
}

} // namespace gw
