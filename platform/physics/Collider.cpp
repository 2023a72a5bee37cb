/*
 * Registers colliders with the physics world while they are enabled and answers queries from the
 * state_ record, which may be null.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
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

// Null when the collider has no state or no body.
Rigidbody* Collider::attachedRigidbody() const { return state_ && state_->body ? state_->body->rb : nullptr; }

} // namespace gw
