/*
 * Exposes the wheel's settings by name, joins and leaves the physics world as the component is
 * enabled and disabled, and works out the wheel's pose. The contact, travel and spin behind that
 * pose are written by WheelModel's step, so it changes with them only when a step runs.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <numbers>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(WheelCollider) {
    type.Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle)
        .Field("radius", &WheelCollider::radius)
        .Field("wheelMass", &WheelCollider::wheelMass)
        .Field("center", &WheelCollider::center)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("spring", &WheelCollider::spring)
        .Field("damper", &WheelCollider::damper)
        .Field("forwardStiffness", &WheelCollider::forwardStiffness)
        .Field("sidewaysStiffness", &WheelCollider::sidewaysStiffness)
        .Field("rollingResistance", &WheelCollider::rollingResistance);
}

void WheelCollider::OnEnable() { world().system<PhysicsWorld>().Add(*this); }

void WheelCollider::OnDisable() {
    if (auto* physics = world().findSystem<PhysicsWorld>()) physics->Remove(*this);
}

RigidBody* WheelCollider::attachedRigidBody() const { return body_ ? body_->rb : nullptr; }

void WheelCollider::GetWorldPose(Vector3& pos, Quaternion& rot) const {
    const Transform& t = transform();
    // Off the ground the wheel hangs at full droop; a negative suspension distance counts as zero.
    float travel = grounded_ ? travel_ : std::max(suspensionDistance, 0.0f);
    pos = t.TransformPoint(center) - t.up() * travel;
    float spinDegrees = spinAngle_ * 180.0f / std::numbers::pi_v<float>;
    // The rightmost turn applies first: spin about the axle, then steer, then the object's
    // rotation. Swapping spin and steer would roll a steered wheel about the unsteered axle.
    rot = t.rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
          Quaternion::AngleAxis(spinDegrees, Vector3::right());
}

} // namespace gw
