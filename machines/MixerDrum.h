#pragma once
#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class CementTruckPump6;
class PlayerCar6;

/// Turns a mixer truck's drum about its own Z axis at the speed the truck's work asks:
/// slowly while it drives (the load kept stirred), fast while it stands with the engine
/// running (mixing before a pour), the other way while either of its pump's streams pours
/// (the drum's spiral carries the load out), and not at all with the engine off. The speed
/// follows its target at `Acceleration`, so the drum runs up, slows and reverses as a
/// hydraulic drive does instead of jumping.
class MixerDrum : public Component {
    GW_COMPONENT(MixerDrum)
public:
    PlayerCar6* Vehicle = nullptr;        ///< the mixer; none: the drum never turns but to pour
    CementTruckPump6* Pump = nullptr;     ///< its pump panel; none: the drum never reverses
    float AgitateSpeed = 12;              ///< degrees/s while driving (2 rpm)
    float MixSpeed = 84;                  ///< degrees/s standing with the engine running (14 rpm)
    float DischargeSpeed = -60;           ///< degrees/s while pouring (10 rpm the other way)
    float Acceleration = 40;              ///< degrees/s² the drum's speed changes at
    float DrivingSpeed = 0.5f;            ///< units/s above which the mixer counts as driving
    float Speed = 0;                      ///< degrees/s now (run time)

    /// The speed the drum is heading for in the mixer's present state.
    float TargetSpeed() const;

    void OnStart() override;
    void OnUpdate() override;

private:
    Quaternion rest_;   ///< the drum's own rotation in the level data, the turn applied after it
    float angle_ = 0;   ///< degrees turned, kept in [0, 360)
};

} // namespace gw
