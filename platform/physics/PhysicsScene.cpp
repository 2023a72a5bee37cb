#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/io/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/GameObject.h"

namespace gw {

namespace {

constexpr float kMaxRayDistance = 1e5f;  ///< metres; longer casts are cut to this length
constexpr float kMinMass = 1e-4f;        ///< kg

struct PairView {
    const BodyState* body;
    bool trigger;
    Motion motion;
};

PairView ViewOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kRoleBody) {
        auto* b = static_cast<const BodyState*>(o->getUserPointer());
        return {b, false, b->motion};
    }
    auto* c = static_cast<const ColliderState*>(o->getUserPointer());
    return {c->body, c->trigger, c->body ? c->body->motion : Motion::Static};
}

/// Decides which pairs the broadphase hands to the narrowphase: parts of one body never
/// meet; trigger events need a rigid body on one side; solid contacts need a dynamic body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        PairView a = ViewOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        PairView b = ViewOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (a.body && a.body == b.body) return false;
        if (a.trigger || b.trigger) return a.body || b.body;
        return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
    }
};

/// The nearest hit on an enabled collider whose object's layer is in the mask.
struct LayerRayCallback : btCollisionWorld::RayResultCallback {
    LayerRayCallback(const PhysicsScene& scene, uint32_t mask) : scene_(scene), mask_(mask) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = scene_.Resolve(r.m_collisionObject, child);
        if (!s || !(mask_ & (1u << (s->collider->gameObject().layer() & 31)))) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = s->collider;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};

private:
    const PhysicsScene& scene_;
    uint32_t mask_;
};

/// The latest change on the chain from t up to, not including, the body's transform (the
/// whole chain without a body): the body's own moves do not move its parts within it.
uint64_t ChainStamp(const Transform& t, const BodyState* body) {
    if (!body) return t.hierarchyStamp();
    const Transform* stop = &body->rb->transform();
    uint64_t latest = 0;
    for (const Transform* p = &t; p && p != stop; p = p->parent()) latest = std::max(latest, p->changeStamp());
    return latest;
}

uint64_t StampOf(const ColliderState& s) { return ChainStamp(s.collider->transform(), s.body); }

template <class T> void SwapErase(std::vector<std::unique_ptr<T>>& list, uint32_t slot) {
    std::swap(list[slot], list.back());
    list[slot]->slot = slot;
    list.pop_back();
}

} // namespace

btTransform BodyState::ObjectPose() const {
    return body->getWorldTransform() * offset.inverse();
}

GameObject& BodyState::gameObject() const { return rb->gameObject(); }

PhysicsScene::PhysicsScene()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects are refreshed by hand when they move; Bullet keeps the moving ones.
    world_->setForceUpdateAllAabbs(false);
    // Pair updates in one batch per step: keeps the per-body cost flat in large scenes.
    static_cast<btDbvtBroadphase*>(broadphase_.get())->m_deferedcollide = true;
}

PhysicsScene::~PhysicsScene() {
    // Components may already be gone (the world deletes objects before systems): only
    // Bullet's side is taken down here.
    for (auto& s : colliders_)
        if (s->object) world_->removeCollisionObject(s->object.get());
    for (auto& b : bodies_) world_->removeRigidBody(b->body.get());
}

btTransform PhysicsScene::ObjectPose(const Transform& t) { return ToBt(t.position(), t.rotation()); }

BodyState* PhysicsScene::FindBody(Transform& t) {
    for (Transform* p = &t; p; p = p->parent())
        for (auto& c : p->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->state_) return rb->state_;
    return nullptr;
}

btTransform PhysicsScene::ColliderWorldPose(const ColliderState& s) {
    const Transform& t = s.collider->transform();
    Vector3 offset = t.rotation() * Vector3::Scale(s.collider->center, t.lossyScale());
    return ToBt(t.position() + offset, t.rotation());
}

// ---- colliders ------------------------------------------------------------------------

void PhysicsScene::Add(Collider& c) {
    if (c.state_) return;
    auto s = std::make_unique<ColliderState>();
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
    s->removedBody = s->body ? &s->body->gameObject() : nullptr;
    Detach(*s);
    c.state_ = nullptr;
    s->removed = true;
    uint32_t slot = s->slot;
    removed_.push_back(std::move(colliders_[slot]));
    colliders_[slot] = std::move(colliders_.back());
    colliders_.pop_back();
    if (slot < colliders_.size()) colliders_[slot]->slot = slot;
}

void PhysicsScene::Rebuild(ColliderState& s) {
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
    s.stamp = StampOf(s);
}

void PhysicsScene::AttachToBody(ColliderState& s, BodyState& b) {
    s.body = &b;
    s.local = ObjectPose(b.rb->transform()).inverse() * ColliderWorldPose(s);
    bool concave = s.shape->isConcave();
    if (concave && b.motion == Motion::Dynamic)
        Log::Warning("mesh collider on '" + s.collider->gameObject().name() +
                     "' moves with a dynamic body but adds no mass and is pushed by nothing");
    if (s.trigger || concave) {
        AddOwnObject(s);
        b.followers.push_back(&s);
        PlaceFollowers(b);
        return;
    }
    s.child = static_cast<int>(b.solids.size());
    b.compound->addChildShape(b.offset.inverse() * s.local, s.shape.get());
    b.solids.push_back(&s);
    RefreshShape(b);
}

void PhysicsScene::AddOwnObject(ColliderState& s) {
    s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    o.setUserPointer(&s);
    o.setUserIndex(kRoleCollider);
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
        b.solids[static_cast<size_t>(s.child)] = b.solids.back();
        b.solids[static_cast<size_t>(s.child)]->child = s.child;
        b.solids.pop_back();
        RefreshShape(b);
        b.body->activate(true);
    }
    s.child = -1;
    s.body = nullptr;
}

void PhysicsScene::SetMotion(BodyState& b, Motion motion) {
    if (b.motion == motion) return;
    b.motion = motion;
    ApplyMotion(b);
}

void PhysicsScene::SyncCollider(ColliderState& s) {
    Collider& c = *s.collider;
    Transform& t = c.transform();
    bool edited = c.isTrigger != s.trigger || c.center != s.center || c.shapeKey() != s.key;
    uint64_t stamp = StampOf(s);
    if (!edited && stamp == s.stamp) return;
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
    if (s.child >= 0) {
        RefreshShape(b);
        b.body->activate(true);
    }
}

// ---- bodies ---------------------------------------------------------------------------

void PhysicsScene::Add(Rigidbody& rb) {
    if (rb.state_) return;
    auto st = std::make_unique<BodyState>();
    BodyState& b = *st;
    b.rb = &rb;
    b.scene = this;
    b.slot = static_cast<uint32_t>(bodies_.size());
    b.motion = rb.isKinematic() ? Motion::Kinematic : Motion::Dynamic;
    b.com = rb.centerOfMass_;
    b.offset = btTransform(btQuaternion::getIdentity(), ToBt(b.com));
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
    info.m_friction = 0.6f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kRoleBody);
    btTransform pose = ObjectPose(rb.transform()) * b.offset;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.stamp = rb.transform().hierarchyStamp();
    rb.state_ = &b;
    bodies_.push_back(std::move(st));
    ApplyMotion(b);
    if (b.motion == Motion::Dynamic) {
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    AdoptChildren(b);
    if (b.massDirty) ApplyMass(b);
}

void PhysicsScene::AdoptChildren(BodyState& b) {
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>())
        if (c->state_ && c->state_->body != &b && FindBody(c->transform()) == &b) Rebuild(*c->state_);
    for (WheelCollider* w : b.gameObject().GetComponentsInChildren<WheelCollider>())
        if (w->registered_ && w->body_ != &b && FindBody(w->transform()) == &b) {
            DetachWheel(*w);
            AttachWheel(*w);
        }
}

void PhysicsScene::Remove(Rigidbody& rb) {
    BodyState* bp = rb.state_;
    if (!bp) return;
    BodyState& b = *bp;
    rb.velocity_ = FromBt(b.body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
    rb.state_ = nullptr;
    DetachJoints(b);
    // Its parts move to the next body up, or become static.
    std::vector<ColliderState*> parts = b.solids;
    parts.insert(parts.end(), b.followers.begin(), b.followers.end());
    for (ColliderState* s : parts) Rebuild(*s);
    for (WheelCollider* w : std::vector<WheelCollider*>(b.wheels)) {
        DetachWheel(*w);
        AttachWheel(*w);
    }
    btVector3 lo, hi;
    b.body->getAabb(lo, hi);
    world_->removeRigidBody(b.body.get());
    WakeAround(lo, hi);
    SwapErase(bodies_, b.slot);
}

// ---- joints --------------------------------------------------------------------------

void PhysicsScene::AddJoint(btTypedConstraint& joint, JointOwner& owner) {
    joint.setUserConstraintPtr(&owner);
    world_->addConstraint(&joint, true);
    for (btRigidBody* body : {&joint.getRigidBodyA(), &joint.getRigidBodyB()})
        if (body->getUserIndex() == kRoleBody) static_cast<BodyState*>(body->getUserPointer())->joints.push_back(&joint);
}

void PhysicsScene::RemoveJoint(btTypedConstraint& joint) {
    world_->removeConstraint(&joint);
    // A body that loses what held it must not stay asleep in the air.
    joint.getRigidBodyA().activate(true);
    joint.getRigidBodyB().activate(true);
    for (btRigidBody* body : {&joint.getRigidBodyA(), &joint.getRigidBodyB()})
        if (body->getUserIndex() == kRoleBody) std::erase(static_cast<BodyState*>(body->getUserPointer())->joints, &joint);
}

void PhysicsScene::DetachJoints(BodyState& b) {
    while (!b.joints.empty()) {
        btTypedConstraint& joint = *b.joints.back();
        RemoveJoint(joint);
        static_cast<JointOwner*>(joint.getUserConstraintPtr())->JointDetached(joint);
    }
}

btRigidBody* PhysicsScene::BulletBody(const Rigidbody& rb) { return rb.state_ ? rb.state_->body.get() : nullptr; }

btTransform PhysicsScene::BulletFrame(const Rigidbody& rb) {
    return rb.state_ ? rb.state_->offset : btTransform(btQuaternion::getIdentity(), ToBt(rb.centerOfMass_));
}

void PhysicsScene::ApplyMotion(BodyState& b) {
    if (b.body->getBroadphaseHandle()) world_->removeRigidBody(b.body.get());
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    b.gravity = b.rb->useGravity;
    if (b.motion == Motion::Kinematic) {
        // Zero mass marks a body static in Bullet; the flags set after it say kinematic.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
        b.massDirty = false;
    } else {
        body.setCollisionFlags(flags);
        body.setMassProps(std::max(b.rb->mass, kMinMass), btVector3(1, 1, 1));
        body.forceActivationState(b.wheels.empty() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        b.massDirty = true;
    }
    body.setFlags((body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) | (b.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY));
    RefreshShape(b);
    world_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!b.gravity) body.setGravity(btVector3(0, 0, 0));
    ReinsertFollowers(b);
    ApplyMass(b);
}

void PhysicsScene::RefreshShape(BodyState& b) {
    // A body of one solid collider uses that shape itself when it may: Bullet's compound
    // contacts allocate memory every step. A kinematic body has no mass distribution to
    // respect; a dynamic one only when the collider sits at the centre of mass, unturned.
    btTransform atCom(btQuaternion::getIdentity(), ToBt(b.com));
    bool direct = false;
    if (b.solids.size() == 1) {
        const btTransform& local = b.solids.front()->local;
        direct = b.motion == Motion::Kinematic ||
                 ((local.getOrigin() - atCom.getOrigin()).length2() < 1e-10f &&
                  std::abs(std::abs(local.getRotation().w()) - 1) < 1e-6f);
    }
    btTransform offset = direct ? b.solids.front()->local : atCom;
    btCollisionShape* shape = direct ? b.solids.front()->shape.get() : b.compound.get();
    btTransform object = b.ObjectPose();
    b.offset = offset;
    b.direct = direct;
    for (ColliderState* s : b.solids) b.compound->updateChildTransform(s->child, offset.inverse() * s->local, false);
    b.compound->recalculateLocalAabb();
    bool inWorld = b.body->getBroadphaseHandle() != nullptr;
    if (shape != b.body->getCollisionShape()) {
        // Bullet keeps per-pair state for the old shape: the body re-enters the world.
        if (inWorld) world_->removeRigidBody(b.body.get());
        b.body->setCollisionShape(shape);
        if (inWorld) {
            world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            if (!b.gravity) b.body->setGravity(btVector3(0, 0, 0));
        }
    }
    btTransform pose = object * offset;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.massDirty = true;
}

void PhysicsScene::ReinsertFollowers(BodyState& b) {
    // The pair filter reads the body's motion, so pairs are found again under the new one.
    for (ColliderState* s : b.followers) {
        world_->removeCollisionObject(s->object.get());
        world_->addCollisionObject(s->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

void PhysicsScene::ApplyMass(BodyState& b) {
    b.massDirty = false;
    if (b.motion != Motion::Dynamic) return;
    b.mass = b.rb->mass;
    float mass = std::max(b.mass, kMinMass);
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a 1 m ball when there is no shape
    if (!b.solids.empty()) b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
    b.body->activate(true);
}

void PhysicsScene::SyncBody(BodyState& b) {
    Rigidbody& rb = *b.rb;
    Motion motion = rb.isKinematic() ? Motion::Kinematic : Motion::Dynamic;
    if (motion != b.motion || rb.useGravity != b.gravity) {
        b.motion = motion;
        ApplyMotion(b);
    }
    if (rb.centerOfMass_ != b.com) {
        b.com = rb.centerOfMass_;
        RefreshShape(b);
    }
    if (b.massDirty || (b.motion == Motion::Dynamic && rb.mass != b.mass)) ApplyMass(b);
    uint64_t stamp = rb.transform().hierarchyStamp();
    if (stamp == b.stamp) return;
    b.stamp = stamp;
    btTransform pose = ObjectPose(rb.transform()) * b.offset;
    if (b.motion == Motion::Kinematic) {
        // A kinematic body driven by its transform moves there at the next step.
        if (!b.targetPosition) b.targetPosition = rb.transform().position();
        if (!b.targetRotation) b.targetRotation = rb.transform().rotation();
        return;
    }
    // A dynamic body whose transform was set from outside is teleported, keeping its velocity.
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
}

void PhysicsScene::Teleport(BodyState& b, const btTransform& objectPose) {
    Transform& t = b.rb->transform();
    t.SetPositionAndRotation(FromBt(objectPose.getOrigin()), FromBt(objectPose.getRotation()));
    btTransform pose = objectPose * b.offset;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    b.stamp = t.hierarchyStamp();
}

// ---- wheels ---------------------------------------------------------------------------

void PhysicsScene::Add(WheelCollider& w) {
    if (w.registered_) return;
    w.registered_ = true;
    w.slot_ = static_cast<uint32_t>(wheels_.size());
    wheels_.push_back(&w);
    AttachWheel(w);
}

void PhysicsScene::Remove(WheelCollider& w) {
    if (!w.registered_) return;
    DetachWheel(w);
    w.registered_ = false;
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
    }
}

// ---- the step -------------------------------------------------------------------------

void PhysicsScene::Sync() {
    // Bodies first: their colliders' local poses are taken relative to them.
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    for (size_t i = 0; i < wheels_.size(); ++i) SyncWheel(*wheels_[i]);
    for (auto& b : bodies_)
        if (b->massDirty) ApplyMass(*b);
}

void PhysicsScene::PrepareStep(float dt) {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (b.motion == Motion::Kinematic) {
            if (b.targetPosition || b.targetRotation) {
                btTransform object = b.ObjectPose();
                if (b.targetPosition) object.setOrigin(ToBt(*b.targetPosition));
                if (b.targetRotation) object.setRotation(ToBt(b.targetRotation->normalized()));
                // Bullet derives the kinematic velocity from the previous pose, so contacts
                // see a moving body rather than a teleport.
                b.body->setWorldTransform(object * b.offset);
            }
        } else if (b.body->isActive()) {
            Rigidbody& rb = *b.rb;
            b.body->setLinearVelocity(b.body->getLinearVelocity() / (1 + std::max(0.0f, rb.drag) * dt));
            b.body->setAngularVelocity(b.body->getAngularVelocity() / (1 + std::max(0.0f, rb.angularDrag) * dt));
        }
        PlaceFollowers(b);
    }
}

void PhysicsScene::RecordStepVelocities() {
    for (auto& b : bodies_) {
        b->stepVelocity = b->body->getLinearVelocity();
        b->stepAngularVelocity = b->body->getAngularVelocity();
    }
}

void PhysicsScene::PlaceFollowers(BodyState& b) {
    if (b.followers.empty()) return;
    btTransform object = b.ObjectPose();
    for (ColliderState* s : b.followers) s->object->setWorldTransform(object * s->local);
}

void PhysicsScene::WriteBack() {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        Transform& t = b.rb->transform();
        if (b.motion == Motion::Dynamic) {
            if (!b.body->isActive()) continue;
            btTransform object = b.ObjectPose();
            t.SetPositionAndRotation(FromBt(object.getOrigin()), FromBt(object.getRotation()));
        } else if (b.targetPosition || b.targetRotation) {
            if (b.targetPosition) t.setPosition(*b.targetPosition);
            if (b.targetRotation) t.setRotation(b.targetRotation->normalized());
            b.targetPosition.reset();
            b.targetRotation.reset();
        } else {
            continue;
        }
        b.stamp = t.hierarchyStamp();
    }
}

// ---- queries --------------------------------------------------------------------------

ColliderState* PhysicsScene::Resolve(const btCollisionObject* obj, int childIndex) const {
    if (obj->getUserIndex() == kRoleCollider) return static_cast<ColliderState*>(obj->getUserPointer());
    if (obj->getUserIndex() != kRoleBody) return nullptr;
    auto* b = static_cast<const BodyState*>(obj->getUserPointer());
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->solids.size())
        return b->solids[static_cast<size_t>(childIndex)];
    return b->solids.size() == 1 ? b->solids.front() : nullptr;
}

std::optional<RaycastHit> PhysicsScene::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
    if (!(maxDistance > 0) || ray.direction.sqrMagnitude() == 0) return std::nullopt;
    float length = std::min(maxDistance, kMaxRayDistance);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
    LayerRayCallback cb(*this, layerMask);
    world_->rayTest(from, to, cb);
    if (!cb.hit) return std::nullopt;
    float fraction = cb.m_closestHitFraction;
    return RaycastHit{cb.hit, ray.GetPoint(fraction * length), FromBt(cb.normal.normalized()), fraction * length};
}

Bounds PhysicsScene::BoundsOf(const ColliderState& s) {
    btVector3 lo, hi;
    s.shape->getAabb(ColliderWorldPose(s), lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

void PhysicsScene::WakeAround(const btVector3& lo, const btVector3& hi) {
    // Bodies resting on something that moved or vanished must not sleep in the air.
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kRoleBody && !o->isStaticOrKinematicObject()) o->activate(true);
            return true;
        }
    } waker;
    btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase_->aabbTest(lo - pad, hi + pad, waker);
}

} // namespace gw
