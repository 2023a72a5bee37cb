#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace gw {

namespace {

/// Solid colliders closer than this count as touching (resting contacts hover around zero).
constexpr float kTouchDistance = 0.01f;  ///< metres

SceneObject* BodyObject(const ColliderState* s) {
    if (s->removed) return s->removedBody;
    return s->body ? &s->body->sceneObject() : nullptr;
}

/// The body's velocity at the point as it went into the step, before the contact acted.
Vector3 PointVelocity(const ColliderState* s, const btVector3& point) {
    if (!s->body || s->removed) return {};
    const BodyState& b = *s->body;
    // Spin adds velocity away from the centre of mass: 2 rad/s about y with an arm of 1 m along x
    // adds 2 m/s along -z.
    btVector3 arm = point - b.body->getCenterOfMassPosition();
    return FromBt(b.stepVelocity + b.stepAngularVelocity.cross(arm));
}

template <class Receive> void SendTo(SceneObject* object, Receive&& receive) {
    if (!object || !object->activeInHierarchy()) return;
    size_t n = object->components().size();
    for (size_t i = 0; i < n && i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        if (c->isActiveAndEnabled()) receive(*c);
    }
}

/// Sends to the collider's object and, when another, to the object owning its body; never to
/// an object that already heard the event as the other side (a collider that just joined
/// the other collider's body).
template <class Receive>
void SendToSide(Collider* self, SceneObject* body, const SceneObject* heard0, const SceneObject* heard1,
                Receive&& receive) {
    SceneObject* own = &self->sceneObject();
    if (own != heard0 && own != heard1) SendTo(own, receive);
    if (body != own && body != heard0 && body != heard1) SendTo(body, receive);
}

/// Sends one event to side a, then to side b.
template <class ReceiveA, class ReceiveB>
void SendToBoth(const ContactEvent& e, ReceiveA&& toA, ReceiveB&& toB) {
    SceneObject* ownA = &e.a->sceneObject();
    SendToSide(e.a, e.bodyA, nullptr, nullptr, toA);
    SendToSide(e.b, e.bodyB, ownA, e.bodyA, toB);
}

Collision CollisionFor(const ContactEvent& e, bool sideA) {
    Collision c;
    Collider* other = sideA ? e.b : e.a;
    SceneObject* otherBody = sideA ? e.bodyB : e.bodyA;
    c.collider = other;
    c.sceneObject = otherBody ? otherBody : &other->sceneObject();
    c.point = e.point;
    c.normal = sideA ? e.normal : -e.normal;
    c.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
    return c;
}

} // namespace

void ContactTracker::Gather(btCollisionDispatcher& dispatcher, const PhysicsScene& scene) {
    current_.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0) continue;
        if (scene.ResolvesWhole(m.getBody0()) && scene.ResolvesWhole(m.getBody1())) GatherWhole(m, scene);
        else GatherPoints(m, scene);
    }
    // One entry per pair, the deepest point first.
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
        return x.key != y.key ? x.key < y.key : x.distance < y.distance;
    });
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
}

void ContactTracker::GatherWhole(const btPersistentManifold& m, const PhysicsScene& scene) {
    // Every point names the same two colliders: one entry, at the deepest touching point
    // (the first of equals), and nothing to resolve per point.
    ColliderState* a = scene.Resolve(m.getBody0(), -1);
    ColliderState* b = scene.Resolve(m.getBody1(), -1);
    if (!a || !b || a == b) return;
    bool trigger = a->trigger || b->trigger;
    // Triggers need real overlap: a gap of 0.005 m counts as touching for two solids but not for a
    // trigger.
    float limit = trigger ? 0.0f : kTouchDistance;
    int deepest = -1;
    for (int j = 0; j < m.getNumContacts(); ++j) {
        float d = m.getContactPoint(j).getDistance();
        if (d <= limit && (deepest < 0 || d < m.getContactPoint(deepest).getDistance())) deepest = j;
    }
    if (deepest >= 0) Add(a, b, trigger, m.getContactPoint(deepest));
}

// Looks up the colliders for each point, as the index stored in it picks the part of a compound
// body. The same pair may be added several times; Gather reduces it to one entry.
void ContactTracker::GatherPoints(const btPersistentManifold& m, const PhysicsScene& scene) {
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& pt = m.getContactPoint(j);
        ColliderState* a = scene.Resolve(m.getBody0(), pt.m_index0);
        ColliderState* b = scene.Resolve(m.getBody1(), pt.m_index1);
        if (!a || !b || a == b) continue;
        bool trigger = a->trigger || b->trigger;
        if (pt.getDistance() <= (trigger ? 0.0f : kTouchDistance)) Add(a, b, trigger, pt);
    }
}

void ContactTracker::Add(ColliderState* a, ColliderState* b, bool trigger, const btManifoldPoint& pt) {
    btVector3 normal = pt.m_normalWorldOnB;  // from body1 toward body0
    // The lower id goes first so that a pair gets the same key whichever way round Bullet lists
    // its bodies. The normal turns with the swap, while the point stays on the surface of the
    // manifold's body1.
    if (a->id > b->id) {
        std::swap(a, b);
        normal = -normal;
    }
    // Ids 3 and 7 give 3 * 2^32 + 7, so sorting by key orders pairs by a's id, then by b's.
    uint64_t key = (uint64_t{a->id} << 32) | b->id;
    current_.push_back({key, a, b, trigger, pt.getDistance(), pt.getPositionWorldOnB(), normal});
}

void ContactTracker::ForgetTriggerPoints(btCollisionDispatcher& dispatcher) {
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        // Pairs that sleep are not measured again; they keep what they had.
        bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        // A cleared pair that still overlaps gets new points during the step; otherwise Gather
        // finds it empty and the pair ends. Clearing a sleeping pair would therefore look like an
        // exit.
        if (trigger && (a->isActive() || b->isActive())) m->clearManifold();
    }
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher, const PhysicsScene& scene) {
    Gather(dispatcher, scene);
    using K = ContactEvent::Kind;
    auto prev = previous_.begin();
    auto cur = current_.begin();
    // Both lists are in key order, so one pass finds every difference. With previous keys 5 and 9
    // against current 5 and 12, 5 matches, 9 has ended and 12 has begun.
    while (prev != previous_.end() || cur != current_.end()) {
        if (cur == current_.end() || (prev != previous_.end() && prev->key < cur->key)) {
            // Solid pairs end silently; there is no exit kind for them.
            if (prev->trigger) Queue(K::TriggerExit, *prev);
            ++prev;
        } else if (prev == previous_.end() || cur->key < prev->key) {
            Queue(cur->trigger ? K::TriggerEnter : K::CollisionEnter, *cur);
            ++cur;
        } else {
            // The same two colliders; a pair that changed kind (a collider became a
            // trigger) ends as the old kind and begins as the new one.
            if (prev->trigger != cur->trigger) {
                if (prev->trigger) Queue(K::TriggerExit, *prev);
                Queue(cur->trigger ? K::TriggerEnter : K::CollisionEnter, *cur);
            } else if (!cur->trigger) {
                Queue(K::CollisionStay, *cur);
            }
            ++prev;
            ++cur;
        }
    }
    previous_.swap(current_);
}

void ContactTracker::CloseRemoved() {
    // A stable partition through a kept list (the library's takes heap memory for its
    // buffer): the pairs that stay keep their order, and the closed ones end in theirs.
    closing_.clear();
    size_t kept = 0;
    for (const Pair& p : previous_) {
        if (!p.a->removed && !p.b->removed) previous_[kept++] = p;
        else closing_.push_back(p);
    }
    previous_.erase(previous_.begin() + static_cast<std::ptrdiff_t>(kept), previous_.end());
    for (const Pair& p : closing_)
        if (p.trigger) Queue(ContactEvent::Kind::TriggerExit, p);
}

// Owners and velocities are worked out now, while the pair's states can be read, so delivery needs
// only the colliders and objects named in the event.
void ContactTracker::Queue(ContactEvent::Kind kind, const Pair& p) {
    events_.push_back({kind, p.a->collider, p.b->collider, BodyObject(p.a), BodyObject(p.b), FromBt(p.point),
                       FromBt(p.normal), PointVelocity(p.a, p.point), PointVelocity(p.b, p.point)});
}

ContactTracker::ContactTracker() {
    previous_.reserve(kReservedPairs);
    current_.reserve(kReservedPairs);
    closing_.reserve(kReservedPairs);
    events_.reserve(kReservedEvents);
}

void ContactTracker::TakeEvents(std::vector<ContactEvent>& out) {
    out.clear();
    // The tracker goes on with the caller's emptied buffer, so events queued during delivery do
    // not disturb the list being delivered.
    out.swap(events_);
}

void ContactTracker::Deliver(const ContactEvent& e) {
    using K = ContactEvent::Kind;
    switch (e.kind) {
    case K::TriggerEnter:
        SendToBoth(e, [&](Component& c) { c.OnTriggerEntered(*e.b); }, [&](Component& c) { c.OnTriggerEntered(*e.a); });
        break;
    case K::TriggerExit:
        SendToBoth(e, [&](Component& c) { c.OnTriggerExited(*e.b); }, [&](Component& c) { c.OnTriggerExited(*e.a); });
        break;
    case K::CollisionEnter:
    case K::CollisionStay: {
        bool enter = e.kind == K::CollisionEnter;
        Collision ca = CollisionFor(e, true), cb = CollisionFor(e, false);
        SendToBoth(
            e, [&](Component& c) { enter ? c.OnCollisionStarted(ca) : c.OnCollisionContinued(ca); },
            [&](Component& c) { enter ? c.OnCollisionStarted(cb) : c.OnCollisionContinued(cb); });
        break;
    }
    }
}

void ContactTracker::Deliver(SceneObject& emitter, Collider& hit) {
    RigidBody* rb = hit.attachedRigidBody();
    SendToSide(&hit, rb ? &rb->sceneObject() : nullptr, nullptr, nullptr,
               [&](Component& c) { c.OnParticleHit(emitter); });
}

} // namespace gw
