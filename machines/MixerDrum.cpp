/*
 * Eases Speed toward a target chosen from the pump's and vehicle's state, sums it into an angle
 * and rebuilds the rotation from the start pose, so rounding errors do not pile up in the
 * transform.
 */
#include "machines/MixerDrum.h"

#include <cmath>

#include "machines/CementTruckPump6.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(MixerDrum) {
    type.Field("Vehicle", &MixerDrum::Vehicle)
        .Field("Pump", &MixerDrum::Pump)
        .Field("AgitateSpeed", &MixerDrum::AgitateSpeed)
        .Field("MixSpeed", &MixerDrum::MixSpeed)
        .Field("DischargeSpeed", &MixerDrum::DischargeSpeed)
        .Field("Acceleration", &MixerDrum::Acceleration)
        .Field("DrivingSpeed", &MixerDrum::DrivingSpeed);
}

float MixerDrum::TargetSpeed() const {
    if (Pump && Pump->Pouring()) return DischargeSpeed;
    if (!Vehicle || Vehicle->StopOperating) return 0;
    return Vehicle->CarSpeed > DrivingSpeed ? AgitateSpeed : MixSpeed;
}

void MixerDrum::OnStart() { rest_ = transform().localRotation(); }

void MixerDrum::OnUpdate() {
    const float dt = world().time().deltaTime;
    // With the default values, going from 84 to -60 is a change of 144, which takes 3.6 seconds at
    // 40 per second.
    Speed = MathUtil::MoveTowards(Speed, TargetSpeed(), Acceleration * dt);
    if (Speed == 0) return;
    angle_ = std::fmod(angle_ + Speed * dt, 360.0f);
    // fmod keeps the sign: 0.5 less 1.2 gives -0.7, which becomes 359.3.
    if (angle_ < 0) angle_ += 360.0f;
    transform().setLocalRotation(rest_ * Quaternion::AngleAxis(angle_, Vector3::forward()));
}

} // namespace gw
