#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class PauseButtonBase;
class PlayerCar6;
class SettingsMenuBase;
class TaskOrganizerFMode6;

/// Drives a plain vehicle of the free mode: enabled by the organizer for the vehicle it
/// names, it starts the vehicle with the yard as its mini-map target; disabled (another
/// vehicle, a reset, the scene ending) it saves the owned-vehicles file and stops it.
class CarTaskFMode6 : public Component {
    GW_COMPONENT(CarTaskFMode6)
public:
    SettingsMenuBase* SettingsMenuScript = nullptr;
    PauseButtonBase* PauseButtScript = nullptr;
    SceneObject* ThisTaskPoint = nullptr;  ///< not used
    Camera* ControlsCam = nullptr;        ///< not used
    Transform* HomeBaseTargetPoint = nullptr;
    PlayerCar6* PlayerCarScript = nullptr;  ///< set by the organizer
    TaskOrganizerFMode6* SaveLoadItems = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void PauseOperation();
    void ResumeOperation();
};

} // namespace gw
