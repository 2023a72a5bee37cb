/*
 * Turns the device's sideways acceleration into a steer angle at each physics step, limited by the
 * wheel tags' maximum.
 */
#include "vehicles/TiltControl6.h"

#include "platform/math/MathUtil.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(TiltControl6) {
    type.Base<SteerControl>()
        .Field("MaxSteerAngle", &TiltControl6::MaxSteerAngle)
        .Field("SteerOrigin", &TiltControl6::SteerOrigin);
}

void TiltControl6::TakeTags(const SteerTags& tags) {
    MaxSteerAngle = static_cast<float>(tags.maxSteerAngle);
    SteerOrigin = static_cast<float>(tags.steerSense);
}

void TiltControl6::OnPhysicsStep() {
    if (!HasWheels()) return;
    float tilt = world().input().acceleration().x;
    // With a step of 0.02 s the gain is 50 degrees per g, so a tilt of 0.5 asks for 25 degrees
    // before clamping.
    float angle = SteerOrigin * kTiltGain * tilt * world().time().dt();
    WriteSteerAngle(MathUtil::Clamp(angle, -MaxSteerAngle, MaxSteerAngle));
}

} // namespace gw
