#pragma once
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace gw {

class PhysicsScene;
class WheelCollider;
struct BodyState;

/// The ray-cast wheel: each wheel casts a ray along its suspension, and the contacts of one
/// body's wheels are solved together, a few sweeps over every wheel, as velocity constraints
/// on the body:
/// - suspension: an implicit spring-damper along the wheel's up axis (stable at any stiffness);
/// - along the tyre: motor torque / radius pushes, and brake torque / radius (plus rolling
///   resistance) stops the contact point, together within forward friction;
/// - side grip: cancels sideways sliding within sideways friction.
/// Gravity of the coming step is included, so a braked vehicle holds still on a slope.
/// A grounded wheel rolls with the ground (or is locked when the brake beats the grip); in
/// the air its spin follows motor and brake torque against its inertia.
class WheelModel {
public:
    void Step(PhysicsScene& scene, BodyState& body, float dt);

private:
    struct Contact {
        WheelCollider* wheel;
        bool grounded;
        float radius, inertia, omega, travel, compression;
        btVector3 point, up, forward, side, arm;
        btVector3 groundVelocity;
        btRigidBody* ground;       ///< a dynamic body under the wheel, pushed back
        float massForward, massSide;
        float softMass, gamma, bias;
        float driveImpulse;        ///< motor torque · dt / radius
        float brakeBudget;         ///< brake torque · dt
        float normalImpulse, forwardImpulse, sideImpulse, brakeImpulse;
    };
    void Probe(PhysicsScene& scene, BodyState& body, WheelCollider& w, float dt, Contact& c);
    void Solve(btRigidBody& body, float dt);
    void SolveContact(Contact& c, btRigidBody& body);
    float Rolling(const Contact& c) const;
    void Finish(btRigidBody& body, float dt);

    std::vector<Contact> contacts_;  ///< reused across bodies and steps
    btVector3 v_, w_;                ///< the body's working velocities
};

} // namespace gw
