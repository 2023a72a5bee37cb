#include "machines/FrameArticulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/math/MathUtil.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Transform.h"

namespace gw {

GW_REGISTER(FrameArticulation) {
    type.Field("SteeredWheels", &FrameArticulation::SteeredWheels)
        .Field("RearWheel", &FrameArticulation::RearWheel)
        .Field("CarriedWheels", &FrameArticulation::CarriedWheels)
        .Field("CarriedParts", &FrameArticulation::CarriedParts);
}

void FrameArticulation::ValidateLevelData() const {
    if (SteeredWheels.empty()) throw DataError("SteeredWheels: no steered wheel is set");
    for (const WheelCollider* w : SteeredWheels)
        if (!w) throw DataError("SteeredWheels: an entry is not set");
    if (!RearWheel) throw DataError("RearWheel: the rear axle's wheel is not set");
    for (const Transform* t : CarriedWheels)
        if (!t) throw DataError("CarriedWheels: an entry is not set");
    for (const Transform* t : CarriedParts)
        if (!t) throw DataError("CarriedParts: an entry is not set");
}

void FrameArticulation::OnStart() {
    carried_.clear();
    const Quaternion inverse = transform().rotation().inverse();
    for (const Transform* t : CarriedParts)
        carried_.push_back({transform().InverseTransformPoint(t->position()), inverse * t->rotation()});
    wheelPoses_.assign(SteeredWheels.size(), Place{});
    placed_ = false;
}

float FrameArticulation::ArticulationAngle(float steer, float front, float rear) {
    if (std::fabs(steer) < 1e-4f || front + rear <= 0) return 0;
    // With the frame straight, steering the front wheels by `steer` turns the rear axle's
    // middle on a circle of radius k = (front + rear) / tan(steer). Bent by g at the pin, the
    // two axle lines meet on the rear axle line at (front + rear cos g) / sin g from its
    // middle. Equal radii: rear cos g - k sin g = -front, that is
    // sqrt(rear² + k²) cos(g + phi) = -front with phi = atan2(k, rear).
    const double d = std::fabs(steer) * kDeg2Rad;
    const double k = (front + rear) / std::tan(d);
    // A turn tighter than bending can make (a pin far from the rear axle, steer near 90°)
    // takes the sharpest bend there is.
    const double c = std::clamp(-front / std::sqrt(double(rear) * rear + k * k), -1.0, 1.0);
    const double g = std::acos(c) - std::atan2(k, double(rear));
    return static_cast<float>(std::copysign(g * kRad2Deg, steer));
}

void FrameArticulation::OnUpdate() {
    if (SteeredWheels.empty() || !RearWheel) return;
    Transform* rearFrame = transform().parent();
    if (!rearFrame) return;
    float steer = 0, axle = 0;
    for (const WheelCollider* w : SteeredWheels) {
        if (!w) return;
        steer += w->steerAngle;
        axle += rearFrame->InverseTransformPoint(w->transform().position()).z;
    }
    steer /= float(SteeredWheels.size());

    // Nothing to do while the steer, the rear frame and the steered wheels stand as they stood when the
    // poses were last placed (compared exactly, so the placed poses are what they always were).
    bool moved = !placed_ || steer != steer_ || rearFrame->poseStamp() != frameStamp_ ||
                 wheelPoses_.size() != SteeredWheels.size();
    for (size_t i = 0; i < SteeredWheels.size() && i < wheelPoses_.size(); ++i) {
        Place now;
        SteeredWheels[i]->GetWorldPose(now.position, now.rotation);
        Place& was = wheelPoses_[i];
        if (std::memcmp(&now, &was, sizeof now) != 0) moved = true;
        was = now;
    }
    if (!moved) return;
    placed_ = true;
    steer_ = steer;
    frameStamp_ = rearFrame->poseStamp();

    axle /= float(SteeredWheels.size());
    const float pin = transform().localPosition().z;
    const float rear = pin - rearFrame->InverseTransformPoint(RearWheel->transform().position()).z;
    Angle = ArticulationAngle(steer, axle - pin, rear);
    transform().setLocalRotation(Quaternion::AngleAxis(Angle, Vector3::up()));
    for (size_t i = 0; i < carried_.size() && i < CarriedParts.size(); ++i)
        CarriedParts[i]->SetPositionAndRotation(transform().TransformPoint(carried_[i].position),
                                                transform().rotation() * carried_[i].rotation);

    // The front wheels: carried round the pin with the frame, turned by the frame's angle in
    // place of their steer (their poses come from the wheels each physics step).
    const Quaternion turn = transform().rotation() * rearFrame->rotation().inverse();
    const Quaternion unsteer = rearFrame->rotation() * Quaternion::AngleAxis(-steer, Vector3::up()) * rearFrame->rotation().inverse();
    const Vector3 at = transform().position();
    for (size_t i = 0; i < CarriedWheels.size() && i < wheelPoses_.size(); ++i) {
        Transform* wheel = CarriedWheels[i];
        if (!wheel) continue;
        const Place& pose = wheelPoses_[i];
        wheel->SetPositionAndRotation(at + turn * (pose.position - at), turn * unsteer * pose.rotation);
    }
}

} // namespace gw
