#include "core/ControlHitTest.h"

#include <limits>

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ModalPanel.h"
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
    // Without the button test, a touch that hits nothing would count as a press: Hit returns
    // nullptr, which equals a null button.
    if (!controlsCam || !button) return false;
    for (const Touch& t : controlsCam->world().input().touches())
        if (t.phase == TouchPhase::Began && Hit(controlsCam, t) == button) return true;
    return false;
}

Collider* ControlHitTest::Cast(Camera* camera, Vector2 screenPoint, float maxDistance) {
    if (!camera) return nullptr;
    Ray ray = camera->ScreenPointToRay(screenPoint);
    PhysicsWorld& physics = camera->world().system<PhysicsWorld>();
    auto hit = physics.Raycast(ray, maxDistance);
    if (!hit) return nullptr;
    // Under an open panel only its own colliders (and those of panels above it) take the
    // touch, however near the camera a control behind it lies: the ray goes on past them.
    const int cover = ModalPanel::CoverAt(camera->world(), screenPoint);
    if (cover == 0) return hit->collider;
    constexpr float kPast = 1e-3f;  // world units beyond a passed-over collider's surface
    float travelled = 0;
    for (int passed = 0; passed < kMaxPassedOver && hit; ++passed) {
        if (ModalPanel::OrderOf(hit->collider->sceneObject()) >= cover) return hit->collider;
        travelled += hit->distance + kPast;
        if (travelled >= maxDistance) return nullptr;
        hit = physics.Raycast(Ray(ray.origin + ray.direction * travelled, ray.direction), maxDistance - travelled);
    }
    return nullptr;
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
    if (!hit) return nullptr;
    // A fingertip at a panel's edge does not reach a control beside it behind the panel.
    return ModalPanel::OrderOf(hit->collider->sceneObject()) >= ModalPanel::CoverAt(camera->world(), screenPoint)
               ? hit->collider
               : nullptr;
}

} // namespace gw
