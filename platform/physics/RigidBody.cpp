/*
 * Routes reads and writes of one body's motion to whichever copy is current. While state_ is set,
 * getters read the Bullet body and pose changes go through its scene; otherwise cached fields and
 * the transform stand in. The setters that take vectors or rotations check for non-finite input
 * before changing anything.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>

#include "platform/io/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// The result is false in every case, so Accept can log and reject in one expression.
bool Refuse(const RigidBody& rb, const char* what) {
    Log::Warning(std::string("RigidBody on '") + rb.sceneObject().name() + "': ignored a non-finite " + what);
    return false;
}

/// A non-finite value would spread through the whole simulation; it is refused instead.
template <class V> bool Accept(const RigidBody& rb, V value, const char* what) {
    return Finite(value) || Refuse(rb, what);
}

} // namespace

GW_REGISTER(RigidBody) {
    type.Field("mass", &RigidBody::mass)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("isKinematic", &RigidBody::kinematic_)
        .Field("centerOfMass", &RigidBody::centerOfMass_);
}

void RigidBody::OnEnable() { world().system<PhysicsWorld>().Add(*this); }

void RigidBody::OnDisable() {
    // The lookup may give null, and then there is nothing to leave.
    if (auto* physics = world().findSystem<PhysicsWorld>()) physics->Remove(*this);
}

Vector3 RigidBody::velocity() const { return state_ ? FromBt(state_->body->getLinearVelocity()) : velocity_; }

void RigidBody::setVelocity(Vector3 v) {
    if (!Accept(*this, v, "velocity")) return;
    // Kept even without a live body. On a kinematic body only this field changes, while velocity()
    // still reads Bullet.
    velocity_ = v;
    if (state_ && state_->motion == Motion::Dynamic) {
        state_->body->setLinearVelocity(ToBt(v));
        // Bullet does not wake a sleeping body when its velocity is set, so without this it would
        // stay still.
        state_->body->activate(true);
    }
}

Vector3 RigidBody::angularVelocity() const {
    return state_ ? FromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vector3 w) {
    if (!Accept(*this, w, "angular velocity")) return;
    angularVelocity_ = w;
    if (state_ && state_->motion == Motion::Dynamic) {
        state_->body->setAngularVelocity(ToBt(w));
        state_->body->activate(true);
    }
}

void RigidBody::setCenterOfMass(Vector3 local) {
    if (Accept(*this, local, "centre of mass")) centerOfMass_ = local;
}

void RigidBody::setKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (state_) state_->scene->SetMotion(*state_, kinematic ? Motion::Kinematic : Motion::Dynamic);
}

void RigidBody::MovePosition(Vector3 p) {
    if (!Accept(*this, p, "position")) return;
    if (!state_) transform().setPosition(p);
    else if (state_->motion == Motion::Kinematic) state_->targetPosition = p;
    else {
        // Starting from the current pose keeps the rotation; only the origin is replaced.
        btTransform pose = state_->ObjectPose();
        pose.setOrigin(ToBt(p));
        state_->scene->Teleport(*state_, pose);
    }
}

void RigidBody::MoveRotation(Quaternion q) {
    if (!Accept(*this, q, "rotation")) return;
    // Scaled to unit length before use: (0, 0, 0, 2) becomes (0, 0, 0, 1).
    q = q.normalized();
    if (!state_) transform().setRotation(q);
    else if (state_->motion == Motion::Kinematic) state_->targetRotation = q;
    else {
        btTransform pose = state_->ObjectPose();
        pose.setRotation(ToBt(q));
        state_->scene->Teleport(*state_, pose);
    }
}

void RigidBody::Teleport(Vector3 p, Quaternion q) {
    // Both values are checked before either is applied, so a bad rotation cannot leave a half-made
    // move. If both are bad, only the position is logged.
    if (!Accept(*this, p, "position") || !Accept(*this, q, "rotation")) return;
    q = q.normalized();
    if (!state_) {
        transform().SetPositionAndRotation(p, q);
        return;
    }
    // Drops targets left by earlier MovePosition or MoveRotation calls, which would otherwise
    // still be pending after the jump.
    state_->targetPosition.reset();
    state_->targetRotation.reset();
    state_->scene->Teleport(*state_, btTransform(ToBt(q), ToBt(p)));
}

Vector3 RigidBody::position() const {
    return state_ ? FromBt(state_->ObjectOrigin()) : transform().position();
}

Quaternion RigidBody::rotation() const {
    return state_ ? FromBt(state_->ObjectRotation()) : transform().rotation();
}

} // namespace gw
