#include "platform/physics/WheelModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"

namespace gw {

namespace {

constexpr int kIterations = 10;
constexpr float kMaxSpin = 400;       ///< rad/s
constexpr float kMinRadius = 0.01f;   ///< metres
constexpr float kMinInertia = 1e-3f;  ///< kg·m²
// A body is parked after this many steps in a row below both speeds (1 s at 0.02 s).
constexpr uint16_t kStepsToPark = 50;
constexpr float kParkSpeed = 0.02f;   ///< m/s of the centre of mass
constexpr float kParkSpin = 0.02f;    ///< rad/s of the body

/// The nearest solid hit that is not part of the wheel's own body.
struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
    WheelRayCallback(const btVector3& from, const btVector3& to, const PhysicsScene& scene, const BodyState& own)
        : ClosestRayResultCallback(from, to), scene_(scene), own_(own) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kRoleBody && o->getUserPointer() == &own_) return false;
        // An object that stands for one collider is decided before Bullet casts against it:
        // the road's trigger volumes and the body's own parts are passed over unmeasured.
        if (!PhysicsScene::ResolvesWhole(o)) return true;
        const ColliderState* s = scene_.Resolve(o, -1);
        return s && !s->trigger && s->body != &own_;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderState* s = scene_.Resolve(r.m_collisionObject, child);
        if (!s || s->trigger || s->body == &own_) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    const PhysicsScene& scene_;
    const BodyState& own_;
};

/// The spin of a wheel off the ground: motor torque speeds it up, the brake slows it to a stop.
float Airborne(float omega, float motorImpulse, float brakeImpulse, float inertia) {
    omega += motorImpulse / inertia;
    float slow = brakeImpulse / inertia;
    return omega > 0 ? std::max(0.0f, omega - slow) : std::min(0.0f, omega + slow);
}

float EffectiveMass(const btRigidBody& body, const btVector3& arm, const btVector3& dir) {
    btVector3 rxd = arm.cross(dir);
    float inv = body.getInvMass() + rxd.dot(body.getInvInertiaTensorWorld() * rxd);
    return inv > 0 ? 1 / inv : 0;
}

/// The ray of a wheel at rotation (its transform's, read once by the caller): it starts one
/// radius above the top of the travel, so a wheel pressed into the ground still finds it.
void Span(const Transform& t, const Quaternion& rotation, const WheelCollider& w, float radius, float length,
          btVector3& from, btVector3& to) {
    const btVector3 up = ToBt(rotation * Vector3::up());
    btVector3 top = ToBt(t.position() + rotation * Vector3::Scale(t.lossyScale(), w.center));
    from = top + up * radius;
    to = from - up * length;
}

} // namespace

void WheelModel::RaySpan(const WheelCollider& w, btVector3& from, btVector3& to) {
    const float radius = std::max(w.radius, kMinRadius);
    const Transform& t = w.transform();
    Span(t, t.rotation(), w, radius, std::max(w.suspensionDistance, 0.0f) + 2 * radius, from, to);
}

void WheelModel::Step(PhysicsScene& scene, BodyState& body, float dt) {
    btRigidBody& rb = *body.body;
    if (rb.getActivationState() == ISLAND_SLEEPING && !InputsChanged(body)) return;
    if (rb.getActivationState() != DISABLE_DEACTIVATION) {
        // Woken, by an input or by Bullet: the wheels hold it up again from this step on.
        rb.forceActivationState(DISABLE_DEACTIVATION);
        body.restSteps = 0;
    }
    contacts_.resize(body.wheels.size());
    for (size_t i = 0; i < body.wheels.size(); ++i) Probe(scene, body, *body.wheels[i], dt, contacts_[i]);
    Solve(rb, dt);
    Finish(rb, dt);
    if (!Resting(body)) body.restSteps = 0;
    else if (++body.restSteps >= kStepsToPark) Park(body);
}

bool WheelModel::Resting(const BodyState& body) const {
    if (!body.joints.empty()) return false;
    for (const Contact& c : contacts_)
        if (!c.grounded || !c.onStatic || c.wheel->motorTorque != 0) return false;
    return v_.length2() < kParkSpeed * kParkSpeed && w_.length2() < kParkSpin * kParkSpin;
}

void WheelModel::Park(BodyState& body) {
    // Bullet leaves a sleeping body where it is (no gravity, no integration) until a
    // contact or an activation wakes it; the wheels keep their last contact for the pose.
    btRigidBody& rb = *body.body;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.forceActivationState(ISLAND_SLEEPING);
    for (WheelCollider* w : body.wheels) {
        w->spin_ = 0;
        w->parkedBrake_ = w->brakeTorque;
        w->parkedSteer_ = w->steerAngle;
    }
}

bool WheelModel::InputsChanged(const BodyState& body) {
    for (const WheelCollider* w : body.wheels)
        if (w->motorTorque != 0 || w->brakeTorque != w->parkedBrake_ || w->steerAngle != w->parkedSteer_) return true;
    return false;
}

void WheelModel::Probe(PhysicsScene& scene, BodyState& body, WheelCollider& w, float dt, Contact& c) {
    const Transform& t = w.transform();
    c = Contact{};
    c.wheel = &w;
    c.radius = std::max(w.radius, kMinRadius);
    c.inertia = std::max(0.5f * w.wheelMass * c.radius * c.radius, kMinInertia);
    c.driveImpulse = w.motorTorque * dt / c.radius;
    c.brakeBudget = std::max(w.brakeTorque, 0.0f) * dt;
    c.omega = Airborne(w.spin_, w.motorTorque * dt, c.brakeBudget, c.inertia);
    float travel = std::max(w.suspensionDistance, 0.0f);
    c.travel = travel;
    // The world rotation once for the three directions and the point below (each read of it
    // walks the parent chain); the same expressions as up(), forward() and TransformPoint.
    const Quaternion rotation = t.rotation();
    const Vector3 up = rotation * Vector3::up();
    c.up = ToBt(up);
    float length = travel + 2 * c.radius;
    btVector3 from, to;
    Span(t, rotation, w, c.radius, length, from, to);
    WheelRayCallback ray(from, to, scene, body);
    scene.bullet().rayTest(from, to, ray);
    if (!ray.hasHit()) return;
    btVector3 n = ray.m_hitNormalWorld.normalized();
    btVector3 f0 = ToBt(Quaternion::AngleAxis(w.steerAngle, up) * (rotation * Vector3::forward()));
    btVector3 f = f0 - n * f0.dot(n);
    if (f.length2() < 1e-6f) return;  // the wheel faces straight into the surface
    float d = ray.m_closestHitFraction * length;
    c.grounded = true;
    c.compression = length - d;
    c.travel = std::clamp(d - 2 * c.radius, 0.0f, travel);
    c.point = ray.m_hitPointWorld;
    c.forward = f.normalized();
    c.side = n.cross(c.forward);
    const btRigidBody& self = *body.body;
    c.arm = c.point - self.getCenterOfMassPosition();
    c.massForward = EffectiveMass(self, c.arm, c.forward);
    c.massSide = EffectiveMass(self, c.arm, c.side);
    float massUp = EffectiveMass(self, c.arm, c.up);
    // Soft constraint form of spring k and damper b: the implicit step of the spring-damper.
    float k = std::max(w.spring, 0.0f), b = std::max(w.damper, 0.0f);
    float soft = std::max(b + k * dt, 1e-6f);
    c.gamma = 1 / (dt * soft);
    c.bias = -k * c.compression / soft;
    c.softMass = massUp > 0 ? 1 / (1 / massUp + c.gamma) : 0;
    c.groundVelocity = btVector3(0, 0, 0);
    if (btRigidBody* g = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject))) {
        c.groundVelocity = g->getVelocityInLocalPoint(c.point - g->getCenterOfMassPosition());
        if (!g->isStaticOrKinematicObject()) c.ground = g;
    }
    // What the sweeps need of each direction, worked out once for the step's ten sweeps.
    const btMatrix3x3& invInertia = self.getInvInertiaTensorWorld();
    c.leverUp = c.arm.cross(c.up);
    c.leverForward = c.arm.cross(c.forward);
    c.leverSide = c.arm.cross(c.side);
    c.turnUp = invInertia * c.leverUp;
    c.turnForward = invInertia * c.leverForward;
    c.turnSide = invInertia * c.leverSide;
    c.groundUp = c.groundVelocity.dot(c.up);
    c.groundForward = c.groundVelocity.dot(c.forward);
    c.groundSide = c.groundVelocity.dot(c.side);
    c.onStatic = ray.m_collisionObject->isStaticObject() && ray.m_collisionObject->getUserIndex() != kRoleBody;
}

void WheelModel::Solve(btRigidBody& body, float dt) {
    v_ = body.getLinearVelocity() + body.getGravity() * dt;
    w_ = body.getAngularVelocity();
    for (int it = 0; it < kIterations; ++it)
        for (Contact& c : contacts_) SolveContact(c, body);
}

void WheelModel::SolveContact(Contact& c, btRigidBody& body) {
    if (!c.grounded) return;
    const WheelCollider& w = *c.wheel;
    // Worked on in copies: the stores into the contact cannot reach them, so the compiler
    // keeps them in registers through the three constraints.
    btVector3 velocity = v_, spin = w_;
    const float invMass = body.getInvMass();
    // An impulse of size j along d: the body's velocity gains d · j / mass, its spin turn · j.
    auto apply = [&](const btVector3& d, const btVector3& turn, float j) {
        velocity += d * (j * invMass);
        spin += turn * j;
    };
    // The contact point's speed along d over the ground's: (v + ω × arm) · d - ground · d.
    auto relative = [&](const btVector3& d, const btVector3& lever, float ground) {
        return velocity.dot(d) + spin.dot(lever) - ground;
    };

    float dn = -c.softMass * (relative(c.up, c.leverUp, c.groundUp) + c.bias + c.gamma * c.normalImpulse);
    float n = std::max(0.0f, c.normalImpulse + dn);
    apply(c.up, c.turnUp, n - c.normalImpulse);
    c.normalImpulse = n;

    // Along the tyre: the motor's push plus a braking part that stops the contact point
    // within the brake's budget (brake torque and rolling resistance, through the radius),
    // all within forward friction.
    float brakeMax = c.brakeBudget + std::max(w.rollingResistance, 0.0f) * n * c.radius;
    brakeMax /= c.radius;
    c.brakeImpulse = std::clamp(c.brakeImpulse - c.massForward * relative(c.forward, c.leverForward, c.groundForward),
                                -brakeMax, brakeMax);
    float maxForward = std::max(w.forwardStiffness, 0.0f) * n;
    float fwd = std::clamp(c.driveImpulse + c.brakeImpulse, -maxForward, maxForward);
    apply(c.forward, c.turnForward, fwd - c.forwardImpulse);
    c.forwardImpulse = fwd;

    float maxSide = std::max(w.sidewaysStiffness, 0.0f) * n;
    float side = std::clamp(c.sideImpulse - c.massSide * relative(c.side, c.leverSide, c.groundSide), -maxSide, maxSide);
    apply(c.side, c.turnSide, side - c.sideImpulse);
    c.sideImpulse = side;
    v_ = velocity;
    w_ = spin;
}

float WheelModel::Rolling(const Contact& c) const {
    // A wheel skidding on a brake that beats the grip is locked; otherwise it rolls.
    float grip = std::max(c.wheel->forwardStiffness, 0.0f) * c.normalImpulse;
    bool locked = c.brakeBudget / c.radius > grip && std::abs(c.forwardImpulse) >= grip;
    if (locked) return 0;
    btVector3 v = v_ + w_.cross(c.arm) - c.groundVelocity;
    return v.dot(c.forward) / c.radius;
}

void WheelModel::Finish(btRigidBody& body, float dt) {
    // The working velocities hold the coming step's gravity, which Bullet adds itself.
    body.setLinearVelocity(v_ - body.getGravity() * dt);
    body.setAngularVelocity(w_);
    for (Contact& c : contacts_) {
        WheelCollider& w = *c.wheel;
        if (c.ground) {
            btVector3 impulse = c.up * c.normalImpulse + c.forward * c.forwardImpulse + c.side * c.sideImpulse;
            c.ground->applyImpulse(-impulse, c.point - c.ground->getCenterOfMassPosition());
            c.ground->activate(true);
        }
        if (c.grounded) c.omega = Rolling(c);
        w.spin_ = std::clamp(c.omega, -kMaxSpin, kMaxSpin);
        w.spinAngle_ = std::fmod(w.spinAngle_ + w.spin_ * dt, 2 * std::numbers::pi_v<float>);
        w.grounded_ = c.grounded;
        w.compression_ = c.grounded ? c.compression : 0;
        w.travel_ = c.travel;
    }
}

} // namespace gw
