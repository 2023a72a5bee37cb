#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class AudioSource;
class Camera;
class Collider;
struct AudioClip;

/// A photo gallery stepped by flicks: a release that moved more than 5 pixels in its last
/// frame sends the controls camera one photo on (leftward flick) or back (rightward flick).
/// A flick while the camera still moves retargets it one photo further; flicks past either
/// end are ignored. The pause menu is hidden while the gallery shows.
class SlidingMenuFlick6 : public Component {
    GW_COMPONENT(SlidingMenuFlick6)
public:
    static constexpr float kFlickPixels = 5;
    static constexpr float kEase = 3;
    static constexpr float kLanding = 0.03f;  ///< the camera lands on the photo once this close

    SceneObject* ThisMenu = nullptr;
    Collider* ThisMenuCloseButtColl = nullptr;
    SceneObject* PauseMenu = nullptr;
    AudioSource* AudioSound = nullptr;
    const AudioClip* ButtonSoundClip = nullptr;
    const AudioClip* MenuSoundClip = nullptr;
    Camera* ControlsCam = nullptr;
    std::vector<Transform*> ControlsCamXPos;  ///< where the camera stands for each photo
    std::vector<Transform*> VehiclesPhotosT;
    std::vector<Collider*> VehiclesPhotosColl;  ///< not used
    Transform* ControlsCamT = nullptr;
    int ArrayLength = 0;
    int CamCurrXPos = 0;
    int CamNextXPos = 0;
    bool CamAlreadyMoving = false;
    bool AnotherSwipe = false;
    int NewCamNextXPos = 0;
    int FingerID = -1;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Released(float dx);
    Routine MoveCamera();
};

} // namespace gw
