// What the player's vehicle relies on while it is driven.
#include <array>

#include "app/ContentChecks.h"
#include "platform/physics/Collider.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

namespace {

/// The steering control each "SteerID" of the settings selects, in that order.
constexpr std::array<const char*, 4> kSteerControlTypes = {"SteerWheel6", "SteerButtons6", "TiltControl6",
                                                           "TwoWayJoystick6"};

const Transform* Child(const Transform* t, int index) { return t ? t->GetChild(index) : nullptr; }

std::string Named(const Transform* t) { return t ? " ('" + t->gameObject().name() + "')" : ""; }

/// The vehicle finds its parts by child index when it is created: child 1 the visual wheels
/// (one per collider wheel, in the same order), child 2 the lights (1 brake, 2 reverse), and
/// the pedals object's child 3 the horn button; an excavator turns child 5's first child.
void CheckLayout(const PlayerCar6& c, ContentReport& report) {
    const Transform& root = c.transform();
    const Transform* wheels = root.GetChild(1);
    if (!wheels || wheels->childCount() < int(c.ColliderWheels.size()))
        report.Problem(c, "ColliderWheels", std::to_string(c.ColliderWheels.size()) +
                                                " wheels, but the vehicle's child 1" + Named(wheels) + " holds " +
                                                std::to_string(wheels ? wheels->childCount() : 0) + " visual wheels");
    const Transform* lights = root.GetChild(2);
    if (!Child(lights, 2))
        report.Problem(c.gameObject(), "child 2" + Named(lights) +
                                           " must hold the lights: child 1 brake lights, child 2 reverse lights");
    const std::string& name = c.gameObject().name();
    const bool hornless = name.starts_with("Excav") || name.starts_with("Load") || name.starts_with("Roll");
    const Transform* horn = Child(c.PedalsObject ? &c.PedalsObject->transform() : nullptr, 3);
    if (!hornless && c.PedalsObject && (!horn || !horn->gameObject().GetComponent<Collider>()))
        report.Problem(c, "PedalsObject", "child 3" + Named(horn) + " must be the horn button, with a collider");
    if (name.starts_with("Excav") && !Child(root.GetChild(5), 0))
        report.Problem(c.gameObject(), "an excavator needs child 5 holding its upper body as its first child");
}

} // namespace

GW_CONTENT_CHECK(PlayerCar6) {
    CheckLayout(c, report);
    if (c.SteerControls.empty()) return;  // a vehicle steered by other means (machines)
    if (c.SteerControls.size() != kSteerControlTypes.size())
        report.Problem(c, "SteerControls", "has " + std::to_string(c.SteerControls.size()) +
                                               " entries; the settings choose SteerID 0 to 3, so it needs 4");
    for (size_t i = 0; i < std::min(c.SteerControls.size(), kSteerControlTypes.size()); ++i) {
        const GameObject* control = c.SteerControls[i];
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
