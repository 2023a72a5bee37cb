#pragma once
#include <vector>

#include "freemode/RequiredVehiclesMenuBase.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class AudioSource;
class Camera;
class Collider;
class LevelsMenu6;
class TaskOrganizerFMode6;
struct AudioClip;

/// The vehicles a career level needs, one photo each (the photo's name is the vehicle's
/// index in the free mode's yard), under the menu's first child; the close button is its
/// second child. Photos of owned vehicles are hidden; touching a photo starts the free-mode
/// purchase of that vehicle. Once every photo is hidden the level loads through the levels
/// menu on the grandparent.
class RequiredVehiclesMenu6 : public RequiredVehiclesMenuBase {
    GW_COMPONENT(RequiredVehiclesMenu6)
public:
    static constexpr float kTouchPause = 1.5f;  ///< seconds photos are ignored after a result

    RequiredVehiclesMenu6* ThisScript = nullptr;
    AudioSource* AudioSound = nullptr;
    const AudioClip* ButtonSoundClip = nullptr;
    const AudioClip* MenuSoundClip = nullptr;
    TaskOrganizerFMode6* TaskOrgScript = nullptr;
    Camera* ControlsCam = nullptr;
    Collider* CloseButtonColl = nullptr;
    std::vector<SceneObject*> VehiclesPhotos;
    std::vector<Collider*> VehiclesPhotosColl;
    std::vector<int> VehiclesIdentity;
    std::vector<int> OwnedVehicles;
    int VehiclesPhotosLength = 0;
    int TotalDisabVehiclesPhotos = 0;
    LevelsMenu6* ConnLevelMenuScript = nullptr;
    int VehicleToBuySeq = 0;
    bool CanUseTouch = true;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void VehiclePurchaseDone(bool BoughtVehicle) override;
    void WaitAndEnableTouch();
    /// Whether the player owns every vehicle this menu's photos stand for (read from the
    /// photos' names, so it answers before the menu was ever opened); false with no photos.
    bool OwnsEverything() const;

private:
    bool Owned(int photo) const;
    void HidePhoto(int photo);
    void HideOwnedPhotos();
    /// Loads the level and closes the menu once every photo is hidden.
    bool LoadWhenComplete();
};

} // namespace gw
