#include "core/ControlHitTest.h"

#include <limits>

#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace gw {

Collider* ControlHitTest::Hit(Camera* controlsCam, const Touch& touch) {
    // A touch that a control has acted on presses nothing else.
    if (touch.usedUp) return nullptr;
    return Cast(controlsCam, touch.position, kMaxDistance);
}

Collider* ControlHitTest::HitUnbounded(Camera* camera, Vector2 screenPoint) {
    return Cast(camera, screenPoint, std::numeric_limits<float>::infinity());
}

bool ControlHitTest::PressedThisFrame(Camera* controlsCam, const Collider* button) {
    if (!controlsCam || !button) return false;
    for (const Touch& t : controlsCam->world().input().touches())
        if (t.phase == TouchPhase::Began && Hit(controlsCam, t) == button) return true;
    return false;
}

Collider* ControlHitTest::Cast(Camera* camera, Vector2 screenPoint, float maxDistance) {
    if (!camera) return nullptr;
    Ray ray = camera->ScreenPointToRay(screenPoint);
    auto hit = camera->world().system<PhysicsWorld>().Raycast(ray, maxDistance);
    return hit ? hit->collider : nullptr;
}

} // namespace gw
