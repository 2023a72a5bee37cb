#pragma once
#include "career/CareerTask.h"

namespace gw {

class PlayerCar6;
class RollerRoadTrigger6;

/// The drive task: the player drives a vehicle into a parking area (CarTaskComp6), or rolls
/// every marker of a road with a road roller (RollerRoadTrigger6).
class CarTask6 : public LevelEndingTask {
    GW_COMPONENT(CarTask6)
public:
    PlayerCar6* PlayerCarScript = nullptr;
    SceneObject* FakeVehicle = nullptr;          ///< static copy hidden when the task starts
    Transform* MiniMapTargetIcon = nullptr;     ///< the parking area's mini-map target
    SceneObject* RollerRoadMaker = nullptr;      ///< the road roller's counter object, optional
    RollerRoadTrigger6* RollerRoadMakerScript = nullptr;  ///< linked at run time

    void OnCreate() override;
    void OnStart() override;

    void JobDone();
    void PauseOperation() override;
    void ResumeOperation() override;

private:
    void LinkRollerCounter();
};

} // namespace gw
