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
    for (Transform* symbol : FakeVehicleSymbols) symbol->LookAt(*MainCameraT);
}

void HomeYardTrigger6::OnTriggerEntered(Collider& other) {
    if (other.sceneObject().CompareTag("Vehicle")) PlayerIsNearBy = true;
}

void HomeYardTrigger6::OnTriggerExited(Collider& other) {
    if (other.sceneObject().CompareTag("Vehicle")) PlayerIsNearBy = false;
}

} // namespace gw
