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
    Collider* exact = Cast(controlsCam, touch.position, kMaxDistance);
    if (exact || touch.phase != TouchPhase::Began) return exact;
    return CastFingertip(controlsCam, touch.position);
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

Collider* ControlHitTest::CastFingertip(Camera* camera, Vector2 screenPoint) {
    if (!camera || !camera->orthographic) return nullptr;
    const float fingertip = camera->world().input().fingertipPixels();
    const float viewHeight = camera->pixelRect().height;
    if (!(fingertip > 0) || !(viewHeight > 0)) return nullptr;
    // A sphere of the fingertip's radius swept along the ray: among controls at one depth it
    // meets the one nearest the touch first.
    const float radius = fingertip * 0.5f * (2 * camera->orthographicSize / viewHeight);
    Ray ray = camera->ScreenPointToRay(screenPoint);
    auto hit = camera->world().system<PhysicsWorld>().SphereCast(ray.origin, radius, ray.direction, kMaxDistance);
    return hit ? hit->collider : nullptr;
}

} // namespace gw
