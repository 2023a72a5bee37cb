// The body bookkeeping of PhysicsScene: each enabled rigid body's Bullet body, its shape
// (the compound of its solid colliders, or the one collider's shape), motion and mass.
#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"

namespace gw {

namespace {

constexpr float kMinMass = 1e-4f;  ///< kg

/// A spare body state as a new one, its lists emptied but keeping their room.
void Renew(BodyState& b) {
    std::vector<ColliderState*> solids = std::move(b.solids);
    std::vector<ColliderState*> followers = std::move(b.followers);
    std::vector<WheelCollider*> wheels = std::move(b.wheels);
    std::vector<btTypedConstraint*> joints = std::move(b.joints);
    b = BodyState{};
    solids.clear();
    followers.clear();
    wheels.clear();
    joints.clear();
    b.solids = std::move(solids);
    b.followers = std::move(followers);
    b.wheels = std::move(wheels);
    b.joints = std::move(joints);
}

/// Borrows a kept list for one walk, so that a walk started inside another gets its own.
template <class T> struct Borrowed {
    explicit Borrowed(std::vector<T>& kept) : kept_(kept), list(std::move(kept)) { list.clear(); }
    ~Borrowed() {
        list.clear();
        if (list.capacity() > kept_.capacity()) kept_ = std::move(list);
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    std::vector<T>& kept_;
    std::vector<T> list;
};

} // namespace

void PhysicsScene::Add(RigidBody& rb) {
    if (rb.state_) return;
    std::unique_ptr<BodyState> st;
    if (spareBodies_.empty()) {
        st = NewBodyState();
    } else {
        st = std::move(spareBodies_.back());
        spareBodies_.pop_back();
        Renew(*st);
    }
    BodyState& b = *st;
    b.rb = &rb;
    b.scene = this;
    b.id = nextId_++;
    b.slot = static_cast<uint32_t>(bodies_.size());
    b.motion = rb.isKinematic() ? Motion::Kinematic : Motion::Dynamic;
    b.com = rb.centerOfMass_;
    b.SetOffset(btTransform(btQuaternion::getIdentity(), ToBt(b.com)));
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
    info.m_friction = 0.6f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kRoleBody);
    btTransform pose = ObjectPose(rb.transform()) * b.offset();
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
    Borrowed<Collider*> colliders(scratchColliders_);
    b.sceneObject().GetComponentsInChildren(colliders.list);
    for (Collider* c : colliders.list)
        if (c->state_ && c->state_->body != &b && FindBody(c->transform()) == &b) Rebuild(*c->state_);
    Borrowed<WheelCollider*> wheels(scratchWheels_);
    b.sceneObject().GetComponentsInChildren(wheels.list);
    for (WheelCollider* w : wheels.list)
        if (w->registered_ && w->body_ != &b && FindBody(w->transform()) == &b) {
            DetachWheel(*w);
            AttachWheel(*w);
        }
}

void PhysicsScene::Remove(RigidBody& rb) {
    BodyState* bp = rb.state_;
    if (!bp) return;
    BodyState& b = *bp;
    rb.velocity_ = FromBt(b.body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
    rb.state_ = nullptr;
    DetachJoints(b);
    // Its parts move to the next body up, or become static.
    {
        Borrowed<ColliderState*> parts(scratchParts_);
        parts.list.insert(parts.list.end(), b.solids.begin(), b.solids.end());
        parts.list.insert(parts.list.end(), b.followers.begin(), b.followers.end());
        for (ColliderState* s : parts.list) Rebuild(*s);
        Borrowed<WheelCollider*> wheels(scratchWheels_);
        wheels.list.assign(b.wheels.begin(), b.wheels.end());
        for (WheelCollider* w : wheels.list) {
            DetachWheel(*w);
            AttachWheel(*w);
        }
    }
    btVector3 lo, hi;
    b.body->getAabb(lo, hi);
    world_->removeRigidBody(b.body.get());
    WakeAround(lo, hi);
    const uint32_t slot = b.slot;
    std::swap(bodies_[slot], bodies_.back());
    bodies_[slot]->slot = slot;
    // Bullet's body and shape go now, as before; the state keeps its lists' room.
    bodies_.back()->body.reset();
    bodies_.back()->compound.reset();
    if (kKeepSpareStates) spareBodies_.push_back(std::move(bodies_.back()));
    bodies_.pop_back();
}

void PhysicsScene::SetMotion(BodyState& b, Motion motion) {
    if (b.motion == motion) return;
    b.motion = motion;
    ApplyMotion(b);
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

btRigidBody* PhysicsScene::BulletBody(const RigidBody& rb) { return rb.state_ ? rb.state_->body.get() : nullptr; }

btTransform PhysicsScene::BulletFrame(const RigidBody& rb) {
    return rb.state_ ? rb.state_->offset() : btTransform(btQuaternion::getIdentity(), ToBt(rb.centerOfMass_));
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
    TagForPairs(body, &b, false);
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
    b.SetOffset(offset);
    b.direct = direct;
    b.followersStale = true;  // their poses are derived through the offset
    for (ColliderState* s : b.solids) b.compound->updateChildTransform(s->child, b.offsetInverse() * s->local, false);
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
        TagForPairs(*s->object, &b, s->trigger);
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
    RigidBody& rb = *b.rb;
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
    btTransform pose = ObjectPose(rb.transform()) * b.offset();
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
    btTransform pose = objectPose * b.offset();
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    b.stamp = t.hierarchyStamp();
}

} // namespace gw
