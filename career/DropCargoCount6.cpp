#include "career/DropCargoCount6.h"

#include <algorithm>

#include "core/MenuKit.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(DropCargoCount6) {
    type.Field("ConnVehicleScript", &DropCargoCount6::ConnVehicleScript)
        .Field("CargoHolderObj", &DropCargoCount6::CargoHolderObj)
        .Field("TotalCargoCount", &DropCargoCount6::TotalCargoCount)
        .Field("CurrCargoCount", &DropCargoCount6::CurrCargoCount)
        .Field("CargoCountText", &DropCargoCount6::CargoCountText)
        .Field("LevelFailedMenu", &DropCargoCount6::LevelFailedMenu);
}

void DropCargoCount6::OnCreate() {
    TotalCargoCount = CurrCargoCount = CargoHolderObj ? CargoHolderObj->childCount() : 0;
    lost_.reserve(static_cast<size_t>(TotalCargoCount));
    ShowCount();
}

void DropCargoCount6::OnUpdate() {
    if (!CargoCountText) return;
    SceneObject& counter = CargoCountText->sceneObject();
    bool riding = CargoHolderObj && CargoHolderObj->sceneObject().activeInHierarchy() && ConnVehicleScript &&
                  !ConnVehicleScript->StopOperating;
    if (counter.activeSelf() != riding) counter.SetActive(riding);
}

void DropCargoCount6::ShowCount() {
    MenuKit::SetText(CargoCountText, std::to_string(CurrCargoCount) + "/" + std::to_string(TotalCargoCount));
}

void DropCargoCount6::OnTriggerEntered(Collider& other) {
    // A piece that left and fell back onto the bed is on board again; once the last one is
    // gone the level has failed and nothing comes back.
    if (CurrCargoCount <= 0) return;
    auto at = std::find(lost_.begin(), lost_.end(), &other);
    if (at == lost_.end()) return;
    lost_.erase(at);
    ++CurrCargoCount;
    ShowCount();
}

void DropCargoCount6::OnTriggerExited(Collider& other) {
    if (!other.sceneObject().CompareTag(kCargoTag)) return;
    // Only a load lost on the way counts: once the task is done (or before it starts) the
    // vehicle is stopped, and the hard stop of a finished task must not fail the level.
    if (ConnVehicleScript && ConnVehicleScript->StopOperating) return;
    --CurrCargoCount;
    if (lost_.size() < lost_.capacity()) lost_.push_back(&other);
    ShowCount();
    if (CurrCargoCount > 0) return;
    if (ConnVehicleScript) ConnVehicleScript->StopTheVehicle(true);
    MenuKit::Show(LevelFailedMenu, true);
    StartRoutine(ReloadLevel());
}

Routine DropCargoCount6::ReloadLevel() {
    co_await WaitSeconds{kReloadSeconds};
    world().scenes().LoadScene(world().scenes().activeSceneName());
}

} // namespace gw
