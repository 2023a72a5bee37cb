#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"
#include "shell/SlidingStrip.h"

namespace gw {

class AudioSource;
class Camera;
class Collider;
struct AudioClip;

/// The free mode's vehicles gallery: a strip of vehicle entries dragged sideways (each
/// entry's buy and drive buttons belong to the free-mode organizer), which comes to rest on
/// an entry's card as the levels strip does (CardRest). A new touch on the strip stops its
/// slide and takes the drag.
class VehiclesMenu6 : public Component {
    GW_COMPONENT(VehiclesMenu6)
public:
    static constexpr float kUpperSnap = 35.7f;

    Camera* ControlsCam = nullptr;
    const AudioClip* ButtonSoundClip = nullptr;
    float SliderMin = 0;
    float SliderMax = 36;
    Transform* MenuSlider = nullptr;
    int ArrayLength = 0;
    std::vector<Collider*> VehiclesPhotosColl;
    AudioSource* AudioSound = nullptr;
    const AudioClip* MenuSoundClip = nullptr;
    int FingerID = -1;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    SlidingStrip Strip() const { return {SliderMin, SliderMax, kUpperSnap, false}; }

    CardRest cards_;
};

} // namespace gw
