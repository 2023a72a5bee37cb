// The collider bookkeeping of PhysicsScene: each enabled collider's state, as a child of its
// body's compound shape, as an object that follows its body, or as a static object.
#include "platform/physics/PhysicsScene.h"

#include <new>

#include "platform/io/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace gw {

// Since the chain ends below the body's transform, moving the body as a whole leaves an attached
// collider's stamp unchanged. The result depends on s.body, so it only compares with a stamp taken
// under the same body.
uint64_t PhysicsScene::StampOf(const ColliderState& s) { return ChainStamp(s.collider->transform(), s.body); }


void PhysicsScene::Add(Collider& c) {
    if (c.state_) return;
    std::unique_ptr<ColliderState> s;
    if (spareColliders_.empty()) {
        s = std::make_unique<ColliderState>();
    } else {
        s = std::move(spareColliders_.back());
        spareColliders_.pop_back();
        // Made anew in its room, value-initialised as a fresh one is.
        s->~ColliderState();
        // Fields that are not set below, such as child, removed and stamp, must not carry over
        // from the previous use.
        new (s.get()) ColliderState();
    }
    s->collider = &c;
    s->scene = this;
    s->id = nextId_++;
    s->slot = static_cast<uint32_t>(colliders_.size());
    c.state_ = s.get();
    colliders_.push_back(std::move(s));
    Rebuild(*c.state_);
}

void PhysicsScene::Remove(Collider& c) {
    ColliderState* s = c.state_;
    if (!s) return;
    // Read before Detach, which clears s->body.
    s->removedBody = s->body ? &s->body->sceneObject() : nullptr;
    Detach(*s);
    c.state_ = nullptr;
    s->removed = true;
    uint32_t slot = s->slot;
    removed_.push_back(std::move(colliders_[slot]));
    // The last state fills the gap, so slots stay equal to indices: removing slot 1 of four moves
    // state 3 to index 1 and renumbers it. When the removed state was itself the last, slot equals
    // the new size and nothing is renumbered.
    colliders_[slot] = std::move(colliders_.back());
    colliders_.pop_back();
    if (slot < colliders_.size()) colliders_[slot]->slot = slot;
}

void PhysicsScene::FreeRemoved() {
    if (kKeepSpareStates)
        for (auto& s : removed_) {
            s->object.reset();
            s->shape.reset();
            spareColliders_.push_back(std::move(s));
        }
    removed_.clear();
}

void PhysicsScene::Rebuild(ColliderState& s) {
    // Must come before the shape is replaced, because the compound, the body or the own object
    // still holds a raw pointer to the old one.
    Detach(s);
    Collider& c = *s.collider;
    s.scale = c.transform().lossyScale();
    s.center = c.center;
    s.trigger = c.isTrigger;
    s.key = c.shapeKey();
    s.shape.reset(c.CreateShape(s.scale));
    if (!s.shape) return;  // nothing to simulate until the fields describe a shape
    s.shape->setUserPointer(&s);
    Attach(s);
}

void PhysicsScene::Attach(ColliderState& s) {
    if (!s.shape) return;
    BodyState* b = FindBody(s.collider->transform());
    if (b) AttachToBody(s, *b);
    else {
        AddOwnObject(s);
        PlaceStatic(s);
    }
    // Taken last, since StampOf reads the body that AttachToBody has just set.
    s.stamp = StampOf(s);
}

void PhysicsScene::AttachToBody(ColliderState& s, BodyState& b) {
    s.body = &b;
    // The pose is relative to the object, not to its centre of mass. With an unturned body object
    // at x = 10 and the collider at x = 12, local is x = 2; with an offset of x = 0.5 the compound
    // child sits at x = 1.5.
    s.local = ObjectPose(b.rb->transform()).inverse() * ColliderWorldPose(s);
    bool concave = s.shape->isConcave();
    if (concave && b.motion == Motion::Dynamic)
        Log::Warning("mesh collider on '" + s.collider->sceneObject().name() +
                     "' moves with a dynamic body but adds no mass and is pushed by nothing");
    if (s.trigger || concave) {
        AddOwnObject(s);
        b.followers.push_back(&s);
        PlaceFollowers(b);
        return;
    }
    s.child = static_cast<int>(b.solids.size());
    b.compound->addChildShape(b.offsetInverse() * s.local, s.shape.get());
    b.solids.push_back(&s);
    // A second solid ends direct use of the first one's shape, which changes the offset, so every
    // child pose is worked out again here.
    RefreshShape(b);
}

void PhysicsScene::AddOwnObject(ColliderState& s) {
    s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    o.setUserPointer(&s);
    o.setUserIndex(kRoleCollider);
    // Tags and flags go on before the object enters the world, where the pair filter starts
    // reading them.
    TagForPairs(o, s.body, s.trigger);
    int flags = s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setWorldTransform(s.body ? ObjectPose(s.body->rb->transform()) * s.local : ColliderWorldPose(s));
    // Followers move every step and keep their bounds current; static objects are refreshed
    // only when they move, so they may sleep.
    o.forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsScene::PlaceStatic(ColliderState& s) {
    btCollisionObject& o = *s.object;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // Bodies are woken around the old bounds and again around the new ones, so that one resting on
    // the collider does not stay asleep after its support has moved away.
    WakeAround(lo, hi);
    o.setWorldTransform(ColliderWorldPose(s));
    world_->updateSingleAabb(&o);
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    WakeAround(lo, hi);
}

void PhysicsScene::Detach(ColliderState& s) {
    if (s.object) {
        btVector3 lo, hi;
        s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), lo, hi);
        world_->removeCollisionObject(s.object.get());
        s.object.reset();
        WakeAround(lo, hi);
        if (s.body) std::erase(s.body->followers, &s);
    } else if (s.body && s.child >= 0) {
        BodyState& b = *s.body;
        // Bullet moves the last child into the freed index; the list mirrors that.
        b.compound->removeChildShapeByIndex(s.child);
        // With solids A, B, C and child 0 removed, C takes index 0 and its child becomes 0.
        b.solids[static_cast<size_t>(s.child)] = b.solids.back();
        b.solids[static_cast<size_t>(s.child)]->child = s.child;
        b.solids.pop_back();
        // If the body used this collider's shape directly, it goes back to the compound here,
        // before a caller frees the shape.
        RefreshShape(b);
        b.body->activate(true);
    }
    s.child = -1;
    s.body = nullptr;
}

void PhysicsScene::SyncCollider(ColliderState& s) {
    Collider& c = *s.collider;
    Transform& t = c.transform();
    bool edited = c.isTrigger != s.trigger || c.center != s.center || c.shapeKey() != s.key;
    uint64_t stamp = StampOf(s);
    if (!edited && stamp == s.stamp) return;
    // Scale is built into the shape and the body decides how the collider is attached, so a change
    // in either needs a full rebuild; a plain move only updates the pose below.
    if (edited || t.lossyScale() != s.scale || FindBody(t) != s.body) {
        Rebuild(s);
        return;
    }
    s.stamp = stamp;
    if (!s.body) {
        PlaceStatic(s);
        return;
    }
    BodyState& b = *s.body;
    s.local = ObjectPose(b.rb->transform()).inverse() * ColliderWorldPose(s);
    // The body itself may not have moved, and then FollowIfMoved would leave the follower at its
    // old place.
    if (s.object) b.followersStale = true;
    if (s.child >= 0) {
        RefreshShape(b);
        b.body->activate(true);
    }
}

} // namespace gw
