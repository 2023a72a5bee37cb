/*
 * Looks up the two lamp objects by child index and switches them on request. Find has to run
 * first: until then both pointers are null and the Show calls do nothing.
 */
#include "vehicles/VehicleLights.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace gw {

namespace {
SceneObject* ChildObject(Transform* parent, int index) {
    Transform* t = parent ? parent->GetChild(index) : nullptr;
    return t ? &t->sceneObject() : nullptr;
}
} // namespace

void VehicleLights::Find(Transform& root) {
    Transform* lights = root.GetChild(kLightsChild);
    brake_ = ChildObject(lights, kBrakeChild);
    reverse_ = ChildObject(lights, kReverseChild);
}

void VehicleLights::ShowBrake(bool on) {
    if (brake_) brake_->SetActive(on);
}

void VehicleLights::ShowReverse(bool on) {
    if (reverse_) reverse_->SetActive(on);
}

} // namespace gw
