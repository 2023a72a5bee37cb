#pragma once
#include "vehicles/SteerControl.h"

namespace gw {

/// Steering by tilting the device: the sideways acceleration sets the steer angle.
class TiltControl6 : public SteerControl {
    GW_COMPONENT(TiltControl6)
public:
    float MaxSteerAngle = 0;  ///< degrees
    float SteerOrigin = 1;    ///< steering sense, 1 or -1

    static constexpr float kTiltGain = 2500;  ///< degrees per g per second of physics step

    void OnPhysicsStep() override;

private:
    void TakeTags(const SteerTags& tags) override;
};

} // namespace gw
