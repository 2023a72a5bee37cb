/*
 * Runs a driving task: starting it hides the static copy and hands control to the player's
 * vehicle, and JobDone(), called from outside, stops that vehicle and opens the completion menu. A
 * pause between the two stops and restarts only the vehicle.
 */
#include "career/CarTask6.h"

#include "career/RollerRoadTrigger6.h"
#include "core/MenuKit.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(CarTask6) {
    type.Base<LevelEndingTask>()
        .Field("PlayerCarScript", &CarTask6::PlayerCarScript)
        .Field("FakeVehicle", &CarTask6::FakeVehicle)
        .Field("MiniMapTargetIcon", &CarTask6::MiniMapTargetIcon)
        .Field("RollerRoadMaker", &CarTask6::RollerRoadMaker)
        .Method("JobDone", &CarTask6::JobDone);
}

void CarTask6::OnCreate() {
    SwitchExtraObjects();
    LinkRollerCounter();
}

void CarTask6::OnStart() {
    AnnounceStart(true);
    MenuKit::Show(FakeVehicle, false);
    if (PlayerCarScript) {
        PlayerCarScript->sceneObject().SetActive(true);
        PlayerCarScript->StartTheTask(MiniMapTargetIcon, false);
    }
    // Runs again after OnCreate(), so the counter is active and points back to this task even if
    // either changed in between.
    LinkRollerCounter();
}

void CarTask6::LinkRollerCounter() {
    if (!RollerRoadMaker) return;
    RollerRoadMaker->SetActive(true);
    RollerRoadMakerScript = RollerRoadMaker->GetComponent<RollerRoadTrigger6>();
    if (RollerRoadMakerScript) RollerRoadMakerScript->ConnTaskScript = this;
}

void CarTask6::JobDone() {
    Disconnect();
    if (PlayerCarScript) PlayerCarScript->StopTheTask();
    // Must come before OpenCompletionMenu(), whose commit writes the level held here together with
    // the reward.
    SaveLevel();
    MenuKit::Show(RollerRoadMaker, false);
    OpenCompletionMenu();
    if (LastTask) RequestAfterTaskAd();
}

void CarTask6::PauseOperation() {
    if (PlayerCarScript) PlayerCarScript->StopTheVehicle(true);
}

void CarTask6::ResumeOperation() {
    if (PlayerCarScript) PlayerCarScript->StartTheVehicle(false);
}

} // namespace gw
