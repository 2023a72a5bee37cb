// PhysicsScene's self-check: the bookkeeping that the add, remove and sync paths keep by
// hand, compared with itself and with Bullet's world. Run after each sync and step in the
// sanitizer build and the physics tests (PhysicsWorld::SetMirrorFaultHandler).
#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"

namespace gw {

namespace {

std::string NameOf(const ColliderState& s) { return "collider " + std::to_string(s.id); }

template <class T> bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

/// The states the scene owns, for membership tests that never read a freed state.
struct PhysicsScene::MirrorIndex {
    // The sets hold addresses, so a lookup compares pointers and reads nothing behind them. That
    // lets a pointer that may be stale be tested first and followed only once it is found here.
    std::unordered_set<const ColliderState*> live;
    // States that have left the simulation but still wait to be freed. A contact pair may go on
    // referring to these, so they count as valid for the held list but not as live.
    std::unordered_set<const ColliderState*> removed;
    std::unordered_set<const BodyState*> bodies;
};

// Returns the first fault found, or an empty string. Every loop stops as soon as the fault text is
// filled, so a later check runs only when the earlier ones passed. The Bullet comparison comes
// last because it relies on the scene's own lists being consistent.
std::string PhysicsScene::MirrorFault(const std::vector<const ColliderState*>& held) const {
    MirrorIndex index;
    for (auto& s : colliders_) index.live.insert(s.get());
    for (auto& s : removed_) index.removed.insert(s.get());
    for (auto& b : bodies_) index.bodies.insert(b.get());
    // A held pointer is looked up but never followed, which is why this message, unlike the
    // others, cannot name the collider's id.
    for (const ColliderState* s : held)
        if (!index.live.contains(s) && !index.removed.contains(s))
            return "a contact pair refers to a freed collider state";
    std::string fault = SlotFault();
    for (size_t i = 0; fault.empty() && i < colliders_.size(); ++i) fault = ColliderFault(*colliders_[i], index);
    for (size_t i = 0; fault.empty() && i < bodies_.size(); ++i) fault = BodyFault(*bodies_[i], index);
    for (size_t i = 0; fault.empty() && i < wheels_.size(); ++i) fault = WheelFault(*wheels_[i], index);
    for (size_t i = 0; fault.empty() && i < removed_.size(); ++i) fault = RemovedFault(*removed_[i], index);
    return fault.empty() ? BulletFault(index) : fault;
}

// Checks that each list entry knows its own index and that owner and state point at each other.
// Removal by slot depends on this: a wrong slot would take out another entry.
std::string PhysicsScene::SlotFault() const {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        const ColliderState& s = *colliders_[i];
        if (s.slot != i) return NameOf(s) + " has slot " + std::to_string(s.slot) + " at index " + std::to_string(i);
        if (s.scene != this || s.removed || s.collider->state_ != &s)
            return NameOf(s) + " is listed but not its collider's live state";
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        const BodyState& b = *bodies_[i];
        if (b.slot != i) return "body at index " + std::to_string(i) + " has slot " + std::to_string(b.slot);
        if (b.scene != this || b.rb->state_ != &b)
            return "body at index " + std::to_string(i) + " is not its rigid body's state";
    }
    // Removing a wheel moves the last one into the gap. With four wheels, removing slot 1 puts the
    // wheel of slot 3 at index 1, and its slot must then read 1.
    for (size_t i = 0; i < wheels_.size(); ++i)
        if (wheels_[i]->slot_ != i || !wheels_[i]->registered_)
            return "wheel at index " + std::to_string(i) + " has slot " + std::to_string(wheels_[i]->slot_);
    return {};
}

// A collider takes part in one of three ways, tested in turn: as a child of its body's compound
// (child is 0 or more), through its own Bullet object, or not at all. Each branch returns, so the
// last test sees only colliders with neither a child index nor an object.
std::string PhysicsScene::ColliderFault(const ColliderState& s, const MirrorIndex& index) const {
    if (s.body && !index.bodies.contains(s.body)) return NameOf(s) + " refers to a body that is not in the scene";
    if (s.child >= 0) {
        if (s.object || !s.body) return NameOf(s) + " is a compound child without a body, or with its own object";
        // The range test must precede the indexing. A collider with child 2 needs at least three
        // solids in its body and must be the one at solids[2].
        if (static_cast<size_t>(s.child) >= s.body->solids.size() || s.body->solids[static_cast<size_t>(s.child)] != &s)
            return NameOf(s) + " is not its body's solid " + std::to_string(s.child);
        return {};
    }
    if (s.object) {
        if (s.object->getUserPointer() != &s) return NameOf(s) + "'s object points at another state";
        // A collider with both its own object and a body is a follower: the body has to list it,
        // or it would be left behind when the body moves.
        if (s.body && !Contains(s.body->followers, &s)) return NameOf(s) + " moves with a body that does not list it";
        return {};
    }
    if (s.shape || s.body) return NameOf(s) + " has a shape or a body but is in the simulation neither way";
    return {};
}

// Checks the body's side of the links that ColliderFault and WheelFault check from the other end.
// The child count is compared first, so that getChildShape below is asked only for indices that
// exist.
std::string PhysicsScene::BodyFault(const BodyState& b, const MirrorIndex& index) const {
    const std::string name = "body of '" + b.sceneObject().name() + "'";
    if (b.compound->getNumChildShapes() != static_cast<int>(b.solids.size()))
        return name + " has " + std::to_string(b.compound->getNumChildShapes()) + " compound children for " +
               std::to_string(b.solids.size()) + " solids";
    for (size_t i = 0; i < b.solids.size(); ++i) {
        const ColliderState* s = b.solids[i];
        // Membership comes before the next test, which reads the state.
        if (!index.live.contains(s)) return name + " lists a solid that is not a live collider";
        const int child = static_cast<int>(i);
        if (s->child != child || s->body != &b || b.compound->getChildShape(child) != s->shape.get())
            return name + "'s solid " + std::to_string(i) + " does not match its compound child";
    }
    for (const ColliderState* f : b.followers)
        if (!index.live.contains(f) || f->body != &b || !f->object)
            return name + " lists a follower that does not follow it";
    for (const WheelCollider* w : b.wheels)
        if (!w->registered_ || w->body_ != &b) return name + " lists a wheel that is not registered on it";
    // Has to come before the shape is chosen, since front() on an empty list is undefined. The
    // compound is held to its solids even when the body simulates the single collider's shape
    // directly.
    if (b.direct && b.solids.size() != 1)
        return name + " uses one collider's shape but has " + std::to_string(b.solids.size()) + " solids";
    const btCollisionShape* shape = b.direct ? b.solids.front()->shape.get() : b.compound.get();
    if (b.body->getCollisionShape() != shape) return name + " simulates a shape other than its own";
    return FollowerFault(b);
}

// Called at the end of BodyFault, once every follower is known to be live and to have an object,
// because both are read here without a further test.
std::string PhysicsScene::FollowerFault(const BodyState& b) {
    // Followers marked current for the body's pose must stand exactly where it puts them.
    if (b.followersStale || !(b.body->getWorldTransform() == b.followedPose)) return {};
    btTransform object = b.ObjectPose();
    // The comparison is exact, with no tolerance. Code that places followers must therefore form
    // the same product, object pose times local pose; a different rounding would be reported as a
    // fault.
    for (const ColliderState* f : b.followers)
        if (!(f->object->getWorldTransform() == object * f->local))
            return "follower " + std::to_string(f->id) + " of '" + b.sceneObject().name() +
                   "' is not where its body puts it, yet marked current";
    return {};
}

// A wheel without a body is valid: AttachWheel leaves it so when it finds none. Otherwise the body
// must be in the scene, which is tested before its wheel list is read.
std::string PhysicsScene::WheelFault(const WheelCollider& w, const MirrorIndex& index) const {
    if (!w.body_) return {};
    if (!index.bodies.contains(w.body_) || !Contains(w.body_->wheels, &w))
        return "wheel of '" + w.sceneObject().name() + "' pushes a body that does not list it";
    return {};
}

// A state waiting to be freed must have let go of its object, body and child index and be gone
// from the live list, so that freeing it leaves nothing in the simulation pointing at it.
std::string PhysicsScene::RemovedFault(const ColliderState& s, const MirrorIndex& index) const {
    if (!s.removed || s.object || s.body || s.child >= 0 || index.live.contains(&s))
        return NameOf(s) + " waits to be freed but is still in the simulation";
    return {};
}

// Compares totals, then matches each Bullet object to the state that owns it. Compound children
// have no object of their own and are not counted: three bodies and two colliders with objects
// make five.
std::string PhysicsScene::BulletFault(const MirrorIndex& index) const {
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    size_t own = 0;
    for (auto& s : colliders_) own += s->object ? 1 : 0;
    if (static_cast<size_t>(objects.size()) != bodies_.size() + own)
        return "Bullet holds " + std::to_string(objects.size()) + " objects for " + std::to_string(bodies_.size()) +
               " bodies and " + std::to_string(own) + " own collider objects";
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        const void* state = o->getUserPointer();
        // The user index says which type the user pointer has. The address is looked up before it
        // is followed, and the state must own this very object, so two objects cannot both pass
        // with one state.
        bool known = o->getUserIndex() == kRoleBody
                         ? index.bodies.contains(static_cast<const BodyState*>(state)) &&
                               static_cast<const BodyState*>(state)->body.get() == o
                         : index.live.contains(static_cast<const ColliderState*>(state)) &&
                               static_cast<const ColliderState*>(state)->object.get() == o;
        if (!known) return "Bullet object " + std::to_string(i) + " refers to no live state of the scene";
        // Reached only for a known state, so its fields can be read. A body's object is never
        // tagged as a trigger; a collider's object takes the tag of the body it follows, if there
        // is one.
        std::string tag = o->getUserIndex() == kRoleBody
                              ? PairTagFault(*o, static_cast<const BodyState*>(state), false)
                              : PairTagFault(*o, static_cast<const ColliderState*>(state)->body,
                                             static_cast<const ColliderState*>(state)->trigger);
        if (!tag.empty()) return "Bullet object " + std::to_string(i) + " " + tag;
    }
    return {};
}

// The tags are copies of the body's id, with 0 for no body, and of its flags, kept on the Bullet
// object for the pair filter. A change of body, trigger setting or motion has to rewrite them.
std::string PhysicsScene::PairTagFault(const btCollisionObject& o, const BodyState* body, bool trigger) {
    if (o.getUserIndex3() != (body ? static_cast<int>(body->id) : 0)) return "carries the pair tag of another body";
    if (o.getUserIndex2() != PairFlags(body, trigger)) return "carries stale trigger or motion flags for the pair filter";
    return {};
}

} // namespace gw
