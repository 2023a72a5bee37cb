/*
 * Ties a free-mode vehicle's running to this component's enabled state. Enabling registers the
 * object with the pause button, marks a vehicle as in use and starts the task; disabling saves the
 * owned vehicles and stops it. Between the two, the pause messages stop and restart the vehicle
 * without ending its task.
 */
#include "freemode/CarTaskFMode6.h"

#include "core/PauseButtonBase.h"
#include "core/SettingsMenuBase.h"
#include "freemode/TaskOrganizerFMode6.h"
#include "platform/render/Camera.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

// The two methods are registered by name because the pause button sends its messages by those
// names.
GW_REGISTER(CarTaskFMode6) {
    type.Field("SettingsMenuScript", &CarTaskFMode6::SettingsMenuScript)
        .Field("PauseButtScript", &CarTaskFMode6::PauseButtScript)
        .Field("ThisTaskPoint", &CarTaskFMode6::ThisTaskPoint)
        .Field("ControlsCam", &CarTaskFMode6::ControlsCam)
        .Field("HomeBaseTargetPoint", &CarTaskFMode6::HomeBaseTargetPoint)
        .Field("PlayerCarScript", &CarTaskFMode6::PlayerCarScript)
        .Field("SaveLoadItems", &CarTaskFMode6::SaveLoadItems)
        .Method("PauseOperation", &CarTaskFMode6::PauseOperation)
        .Method("ResumeOperation", &CarTaskFMode6::ResumeOperation);
}

void CarTaskFMode6::OnEnable() {
    if (PauseButtScript) PauseButtScript->Connect(sceneObject());
    if (SettingsMenuScript) SettingsMenuScript->UsingCarNow = true;
    if (PlayerCarScript) PlayerCarScript->StartTheTask(HomeBaseTargetPoint, false);
}

// The save comes before the stop, so it sees the vehicle as it was while the task still ran.
void CarTaskFMode6::OnDisable() {
    if (SaveLoadItems) SaveLoadItems->SaveOwnedVehicles();
    if (PlayerCarScript) PlayerCarScript->StopTheTask();
}

void CarTaskFMode6::PauseOperation() {
    if (PlayerCarScript) PlayerCarScript->StopTheVehicle(true);
}

void CarTaskFMode6::ResumeOperation() {
    if (PlayerCarScript) PlayerCarScript->StartTheVehicle(false);
}

} // namespace gw
