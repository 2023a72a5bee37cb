#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

struct BodyState;

/// Makes its object a simulated body. The body's shape is the compound of the colliders on
/// its object and on its children (down to the next rigid body). Dynamic bodies write their
/// pose to the transform after each step; kinematic ones follow their transform or the
/// targets given by MovePosition / MoveRotation and push dynamic bodies without being pushed.
class RigidBody : public Component {
    GW_COMPONENT(RigidBody)
public:
    float mass = 1.0f;         ///< kg
    float drag = 0.0f;         ///< linear damping, 1/s (0 = none)
    float angularDrag = 0.05f; ///< angular damping, 1/s
    bool useGravity = true;

    Vector3 velocity() const;  ///< m/s, world space
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;  ///< rad/s, world space
    void setAngularVelocity(Vector3 w);

    /// Centre of mass in the body's local space (metres); the body's origin by default.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vector3 local);

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    /// Kinematic bodies: the pose reached at the next physics step (a dynamic body is
    /// placed there at once).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    /// Puts the body at this world pose at once. A kinematic body does not travel there at
    /// the next step (pushing and dragging what it touches or is joined to, at the speed of
    /// the jump): it is there already, at rest.
    void Teleport(Vector3 position, Quaternion rotation);

    /// The simulated pose (the object's world pose after the last step).
    Vector3 position() const;
    Quaternion rotation() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    BodyState* state_ = nullptr;  ///< owned by the PhysicsWorld while enabled
    Vector3 centerOfMass_;
    bool kinematic_ = false;
    Vector3 velocity_;            ///< taken by the body when it enters the simulation
    Vector3 angularVelocity_;
};

} // namespace gw
