// What the player's vehicle relies on while it is driven.
#include <array>

#include "app/ContentChecks.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

namespace {

/// The steering control each "SteerID" of the settings selects, in that order.
constexpr std::array<const char*, 4> kSteerControlTypes = {"SteerWheel6", "SteerButtons6", "TiltControl6",
                                                           "TwoWayJoystick6"};

} // namespace

GW_CONTENT_CHECK(PlayerCar6) {
    // The child layout the vehicle finds its parts by is refused at load (VehicleLayout), and
    // the checker reports load errors as they are.
    if (c.SteerControls.empty()) return;  // a vehicle steered by other means (machines)
    if (c.SteerControls.size() != kSteerControlTypes.size())
        report.Problem(c, "SteerControls", "has " + std::to_string(c.SteerControls.size()) +
                                               " entries; the settings choose SteerID 0 to 3, so it needs 4");
    for (size_t i = 0; i < std::min(c.SteerControls.size(), kSteerControlTypes.size()); ++i) {
        const SceneObject* control = c.SteerControls[i];
        const std::string at = "SteerControls[" + std::to_string(i) + "]";
        if (!control) {
            report.Problem(c, at, "is empty");
        } else if (!control->GetComponent(kSteerControlTypes[i])) {
            report.Problem(c, at, "object \"" + control->name() + "\" has no " + kSteerControlTypes[i] +
                                      ", the control SteerID " + std::to_string(i) + " selects");
        }
    }
    if (!c.GasPedalColl) report.Problem(c, "GasPedalColl", "is empty: the gas pedal cannot be pressed");
    if (!c.BrakePedalColl) report.Problem(c, "BrakePedalColl", "is empty: the brake pedal cannot be pressed");
}

} // namespace gw
