#pragma once
#include <limits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"
#include "vehicles/SteerTags.h"

namespace gw {

class PlayerCar6;
class WheelCollider;

/// What the four steering controls share: the vehicle hands the chosen control its
/// steerable wheels with the message "ChangeWheelsForSteer", and from then on the control
/// writes their steer angle every physics step. Without wheels a control does nothing. A
/// control that steers a vehicle (`Driven`, set by the vehicle that shows it) steers through
/// the vehicle's control record instead, and only when its own angle moves, so that a script
/// or a bot steering through the record is not overridden by an idle control.
class SteerControl : public Component {
    GW_COMPONENT(SteerControl)
public:
    /// The wheels whose steer angle this control writes; only two are ever steered.
    std::vector<WheelCollider*> WheelsToSteer;
    PlayerCar6* Driven = nullptr;

    /// Takes the first two wheels and reads the steering settings from their tags. Bad
    /// level data (fewer than two wheels, a tag that is not an integer) is logged with the
    /// control's object name and leaves the control without wheels, so it stays inert.
    void ChangeWheelsForSteer(const std::vector<WheelCollider*>& wheels);

    /// Room for the two steered wheels made with the control, so that taking them in play
    /// takes no heap memory.
    SteerControl() { WheelsToSteer.reserve(2); }

protected:
    bool HasWheels() const { return !WheelsToSteer.empty() && WheelsToSteer.front(); }
    void WriteSteerAngle(float degrees);
    float lastDegrees_ = std::numeric_limits<float>::quiet_NaN();  ///< the angle last written
    /// The control's own reaction to new wheels: its settings from the tags, then its reset.
    virtual void TakeTags(const SteerTags& tags) = 0;
};

} // namespace gw
