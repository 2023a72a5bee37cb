#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class AudioSource;
class Camera;
class Collider;
class Transform;

/// The vehicle's options menu: headlights, beacon lights, and the switch between the chase
/// camera and the cabin view. In the cabin view the world camera is parked (off) on the
/// vehicle, the detailed interior replaces the simplified one and the look buttons show.
///
/// Layout by child index of the vehicle root: 2 lights (0 headlights, 3 beacons); 3 the
/// detailed interior (its child 1, child 0 the steering-wheel lights, its child 4 the
/// dashboard lights, its child 0 the cabin camera, which takes the world camera's sky when
/// the view switches); 4 the simplified interior.
class PlayerCarOptions6 : public Component {
    GW_COMPONENT(PlayerCarOptions6)
public:
    SceneObject* MainCam = nullptr;          ///< the world camera object (MainCamera6)
    Camera* ControlsCam = nullptr;
    Transform* ThisTransform = nullptr;     ///< own transform, set at creation
    SceneObject* OptionsMenu = nullptr;
    SceneObject* OptionsMenuButt = nullptr;
    Collider* OptionsMenuButtColl = nullptr;
    AudioSource* OptionsMenuButtSound = nullptr;  ///< the click on OptionsMenuButt, set at creation
    Collider* HeadLightsButtColl = nullptr;
    Collider* BeconLightButtColl = nullptr;
    Collider* SwitchCamButtColl = nullptr;
    SceneObject* HeadLights = nullptr;       ///< found at creation
    SceneObject* BeconLights = nullptr;      ///< found at creation
    SceneObject* RealCarInterior = nullptr;  ///< found at creation
    SceneObject* SteeringLights = nullptr;   ///< found at creation
    SceneObject* DashboardLights = nullptr;  ///< found at creation
    SceneObject* FakeCarInterior = nullptr;  ///< found at creation
    Camera* CabinCam = nullptr;             ///< the detailed interior's child 0, found at creation
    SceneObject* InteriorCamButtons = nullptr;  ///< look-left and look-right buttons
    bool StopOperating = true;              ///< buttons ignored while true

    void ActivateMainCamera();
    void ActivateCabinCamera();
    void SwitchCameras();
    /// Click, then toggles the object; the headlights take the interior lights with them.
    void OneOfTheButtTouched(SceneObject* ThisButton);

    void OnCreate() override;
    void OnUpdate() override;

private:
    void Click();
};

} // namespace gw
