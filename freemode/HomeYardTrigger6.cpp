/*
 * Turns the parking symbols toward the main camera on each update while a vehicle is inside the
 * trigger, and hides those the camera is too close to; the trigger callbacks drive it through one
 * shared flag.
 */
#include "freemode/HomeYardTrigger6.h"

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace gw {

GW_REGISTER(HomeYardTrigger6) {
    type.Field("MainCameraT", &HomeYardTrigger6::MainCameraT).Field("PlayerIsNearBy", &HomeYardTrigger6::PlayerIsNearBy);
}

void HomeYardTrigger6::OnCreate() {
    for (int i = 0; i < transform().childCount(); ++i) FakeVehicleSymbols.push_back(transform().GetChild(i));
}

void HomeYardTrigger6::OnUpdate() {
    if (!PlayerIsNearBy || !MainCameraT) return;
    const Vector3 camera = MainCameraT->position();
    for (Transform* symbol : FakeVehicleSymbols) {
        symbol->LookAt(*MainCameraT);
        // A hidden symbol still turns, so it faces the camera when it returns; at exactly 10
        // metres it is shown.
        const bool shown = Vector3::Distance(symbol->position(), camera) >= kHiddenWithin;
        if (symbol->sceneObject().activeSelf() != shown) symbol->sceneObject().SetActive(shown);
    }
}

void HomeYardTrigger6::ShowAllSymbols() {
    for (Transform* symbol : FakeVehicleSymbols)
        if (!symbol->sceneObject().activeSelf()) symbol->sceneObject().SetActive(true);
}

void HomeYardTrigger6::OnTriggerEntered(Collider& other) {
    if (other.sceneObject().CompareTag("Vehicle")) PlayerIsNearBy = true;
}

void HomeYardTrigger6::OnTriggerExited(Collider& other) {
    if (!other.sceneObject().CompareTag("Vehicle")) return;
    PlayerIsNearBy = false;
    // Updates do nothing once the flag is off, so a symbol hidden at that moment would stay
    // hidden.
    ShowAllSymbols();
}

} // namespace gw
