// The wheel bookkeeping of PhysicsScene: each registered wheel and the body it pushes.
#include "platform/physics/PhysicsScene.h"

#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace gw {

void PhysicsScene::Add(WheelCollider& w) {
    if (w.registered_) return;
    w.registered_ = true;
    w.slot_ = static_cast<uint32_t>(wheels_.size());
    wheels_.push_back(&w);
    AttachWheel(w);
}

// Does nothing for a wheel that was not added, and leaves grounded_ and compression_ reset so no
// result of an earlier step lingers.
void PhysicsScene::Remove(WheelCollider& w) {
    if (!w.registered_) return;
    DetachWheel(w);
    w.registered_ = false;
    // The last wheel fills the gap, so order is not kept: removing A from A, B, C leaves C, B,
    // with C's slot_ now 0.
    wheels_[w.slot_] = wheels_.back();
    wheels_[w.slot_]->slot_ = w.slot_;
    wheels_.pop_back();
    w.grounded_ = false;
    w.compression_ = 0;
}

void PhysicsScene::AttachWheel(WheelCollider& w) {
    w.body_ = FindBody(w.transform());
    if (w.body_) {
        BodyState& b = *w.body_;
        b.wheels.push_back(&w);
        if (b.motion == Motion::Dynamic) b.body->forceActivationState(DISABLE_DEACTIVATION);
    }
    w.stamp_ = ChainStamp(w.transform(), w.body_);
}

void PhysicsScene::DetachWheel(WheelCollider& w) {
    if (BodyState* b = w.body_) {
        std::erase(b->wheels, &w);
        if (b->wheels.empty() && b->motion == Motion::Dynamic) b->body->forceActivationState(ACTIVE_TAG);
        // A parked body left on fewer wheels settles again (an awake one is not touched).
        b->body->activate(true);
    }
    w.body_ = nullptr;
    w.grounded_ = false;
}

void PhysicsScene::SyncWheel(WheelCollider& w) {
    uint64_t stamp = ChainStamp(w.transform(), w.body_);
    if (stamp == w.stamp_) return;
    if (FindBody(w.transform()) != w.body_) {
        DetachWheel(w);
        AttachWheel(w);
    } else {
        w.stamp_ = stamp;
        // The wheel moved on its body: a parked body stands on it anew.
        if (w.body_) w.body_->body->activate(true);
    }
}

} // namespace gw
