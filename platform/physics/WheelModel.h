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
///
/// A body whose wheels all stand on static ground, with no motor torque and no joint, that
/// has stayed still for a second is parked: Bullet puts it to sleep and its wheels are
/// neither probed nor solved. It wakes when a wheel's input changes (motor torque, brake
/// torque, steer angle), when a wheel is added, removed or moved on it, and whenever Bullet
/// wakes it (a contact, a teleport, a set velocity, the ground under it removed or moved).
class WheelModel {
public:
    /// The wheels of one dynamic body for the coming step (or nothing while it is parked).
    void Step(PhysicsScene& scene, BodyState& body, float dt);
    /// The ends of the ray a wheel casts along its suspension, at its transform's pose.
    static void RaySpan(const WheelCollider& w, btVector3& from, btVector3& to);

private:
    struct Contact {
        WheelCollider* wheel;
        bool grounded;
        float radius, inertia, omega, travel, compression;
        btVector3 point, up, forward, side, arm;
        btVector3 groundVelocity;
        btRigidBody* ground;       ///< a dynamic body under the wheel, pushed back
        bool onStatic;             ///< the ground is a static collider
        float massForward, massSide;
        /// Per direction d (up, along, across): the lever arm × d, which the body's spin
        /// meets in the point's speed along d; the spin an impulse along d gives
        /// (inverse inertia · (arm × d)); the ground's speed along d.
        btVector3 leverUp, leverForward, leverSide;
        btVector3 turnUp, turnForward, turnSide;
        float groundUp, groundForward, groundSide;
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
    /// Whether the body stood still on its wheels through this step.
    bool Resting(const BodyState& body) const;
    static void Park(BodyState& body);
    static bool InputsChanged(const BodyState& body);

    std::vector<Contact> contacts_;  ///< reused across bodies and steps
    btVector3 v_, w_;                ///< the body's working velocities
};

} // namespace gw
