#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/CameraSystem.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(Collider) {
    type.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

void Collider::OnEnable() { world().system<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    if (auto* physics = world().findSystem<PhysicsWorld>()) physics->Remove(*this);
}

Bounds Collider::bounds() const {
    if (state_) state_->scene->SyncCollider(*state_);  // fields may have changed since the last step
    // Without a shape the result is a zero-size box at the object's position, not an error.
    if (!state_ || !state_->shape) return Bounds(transform().position(), Vector3::zero());
    return PhysicsScene::BoundsOf(*state_);
}

namespace {

// The cameras aim at the centre of an object's first enabled collider, the shape a touch
// hits, when they say where the object is on screen.
std::optional<Vector3> FirstColliderCentre(const SceneObject& object) {
    for (auto& c : object.components())
        if (auto* collider = dynamic_cast<const Collider*>(c.get()); collider && collider->enabled() && !c->destroyed())
            return collider->bounds().center;
    return std::nullopt;
}

[[maybe_unused]] const bool kAimsTheCameras = (CameraSystem::shapeCentreOf = &FirstColliderCentre, true);

} // namespace

RigidBody* Collider::attachedRigidBody() const { return state_ && state_->body ? state_->body->rb : nullptr; }

} // namespace gw
