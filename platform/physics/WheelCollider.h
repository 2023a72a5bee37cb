#pragma once
#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class RigidBody;
struct BodyState;

/// A ray-cast wheel on a child object of a dynamic rigid body. The wheel hangs along the
/// object's down axis from center: a spring-damper suspension pushes the body up, motor and
/// brake torque drive the wheel's spin, and tyre friction turns the spin and the sideways
/// motion into forces on the body. See docs/physics.md for the model.
class WheelCollider : public Component {
    GW_COMPONENT(WheelCollider)
public:
    // Drive.
    float motorTorque = 0;  ///< N·m about the axle; positive drives forward (+Z)
    float brakeTorque = 0;  ///< N·m, opposes the wheel's spin (never reverses it)
    float steerAngle = 0;   ///< degrees about the wheel's up axis; positive turns toward +X

    // Shape.
    float radius = 0.5f;    ///< metres
    float wheelMass = 20;   ///< kg, for the spin inertia (½·m·r²)
    Vector3 center;         ///< wheel centre with the suspension fully compressed, object-local metres

    // Suspension.
    float suspensionDistance = 0.3f;  ///< metres of travel, downward from center
    float spring = 35000;             ///< N/m
    float damper = 4500;              ///< N·s/m

    // Tyre.
    float forwardStiffness = 1.0f;    ///< friction coefficient along the wheel's forward axis
    float sidewaysStiffness = 1.0f;   ///< friction coefficient across the wheel
    float rollingResistance = 0.015f; ///< share of the wheel load that resists rolling

    /// Revolutions per minute of the wheel's spin; positive rolls forward.
    float rpm() const { return spin_ * 9.5492966f; }
    bool isGrounded() const { return grounded_; }
    /// World pose of the wheel's visual centre: suspension travel, steer and spin applied.
    void GetWorldPose(Vector3& pos, Quaternion& rot) const;
    /// The body the wheel pushes on, or nullptr while not attached.
    RigidBody* attachedRigidBody() const;
    /// Compression of the suspension from full droop, metres (0 when in the air).
    float compression() const { return compression_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    friend class WheelModel;
    BodyState* body_ = nullptr;
    uint32_t slot_ = 0;        ///< index in the scene's wheel list
    uint64_t stamp_ = 0;       ///< latest transform change seen below the body
    bool registered_ = false;
    float spin_ = 0;           ///< rad/s
    float spinAngle_ = 0;      ///< radians, for the pose
    float compression_ = 0;    ///< metres
    float travel_ = 0;         ///< metres from center down to the wheel centre
    bool grounded_ = false;
    float parkedBrake_ = 0;    ///< brake torque when its body was parked
    float parkedSteer_ = 0;    ///< steer angle when its body was parked
};

} // namespace gw
