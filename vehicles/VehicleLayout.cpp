/*
 * Tests a vehicle's child objects by index and stops at the first mismatch by throwing DataError.
 * Wheels and lights come first, then the cabin; the horn and upper body checks depend on how the
 * object's name starts. Require builds its message from an index under the vehicle root, while the
 * horn check throws its own because its index counts from the pedals object.
 */
#include "vehicles/VehicleLayout.h"

#include <string>

#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Transform.h"
#include "vehicles/InCarCamera6.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

namespace {
std::string NameOf(const Transform* t) { return t ? "\"" + t->sceneObject().name() + "\"" : "nothing"; }

void Require(bool ok, const std::string& what, int index, const Transform* found) {
    if (!ok) throw DataError("child " + std::to_string(index) + " must be " + what + ", found " + NameOf(found));
}

bool IsLight(const Transform* t) { return t && t->sceneObject().GetComponent<Light>(); }

bool HoldsWheels(const Transform* t, size_t wheels) {
    // The count is a minimum: for 4 collider wheels, 5 children without a Light pass and 3 fail.
    if (!t || t->childCount() < static_cast<int>(wheels)) return false;
    // A visible wheel is a mesh, never a lamp: the lights object has the same shape.
    for (int i = 0; i < t->childCount(); ++i)
        if (IsLight(t->GetChild(i))) return false;
    return true;
}

void CheckWheelsAndLights(const Transform& root, size_t wheels) {
    const Transform* visual = root.GetChild(VehicleLayout::kVisualWheelsChild);
    Require(HoldsWheels(visual, wheels),
            "the visible wheels (one child per collider wheel, " + std::to_string(wheels) + ")",
            VehicleLayout::kVisualWheelsChild, visual);
    const Transform* lights = root.GetChild(VehicleLayout::kLightsChild);
    // Child 0 counts towards the three but is not tested for a Light.
    Require(lights && lights->childCount() >= VehicleLayout::kLights && IsLight(lights->GetChild(1)) &&
                IsLight(lights->GetChild(2)),
            "the lights (child 1 brake, child 2 reverse, each with a Light)", VehicleLayout::kLightsChild, lights);
}

void CheckCabin(const Transform& root) {
    // The cabin view is optional, but when the vehicle has one it must be where it is looked for.
    for (int i = 0; i < root.childCount(); ++i) {
        const Transform* child = root.GetChild(i);
        // Only direct children are searched, so a vehicle with no InCarCamera6 among them passes.
        // Require(false) throws, which ends the loop at the first misplaced one.
        if (i != VehicleLayout::kCabinChild && child->sceneObject().GetComponent<InCarCamera6>())
            Require(false, "the cabin interior (InCarCamera6 is on child " + std::to_string(i) + ")",
                    VehicleLayout::kCabinChild, root.GetChild(VehicleLayout::kCabinChild));
    }
}

void CheckHorn(const PlayerCar6& car) {
    if (!car.PedalsObject) return;
    const Transform* horn = car.PedalsObject->transform().GetChild(VehicleLayout::kHornChild);
    if (!horn || !horn->sceneObject().GetComponent<Collider>())
        throw DataError("PedalsObject: child " + std::to_string(VehicleLayout::kHornChild) +
                        " must be the horn button (with a collider), found " + NameOf(horn));
}
} // namespace

void VehicleLayout::Check(const PlayerCar6& car) {
    const Transform& root = car.transform();
    const std::string& name = car.sceneObject().name();
    // The collider wheel list sets how many visible wheels are demanded, so it has to be filled
    // before this check; with an empty list a childless object would pass.
    CheckWheelsAndLights(root, car.ColliderWheels.size());
    CheckCabin(root);
    bool excavator = name.starts_with("Excav");
    // Prefixes are case sensitive: "Loader2" skips the horn check, "loader2" does not.
    if (!excavator && !name.starts_with("Load") && !name.starts_with("Roll")) CheckHorn(car);
    if (excavator) {
        const Transform* upper = root.GetChild(kUpperBodyChild);
        Require(upper && upper->childCount() > 0, "the excavator's upper body (turning part as its child 0)",
                kUpperBodyChild, upper);
    }
}

} // namespace gw
