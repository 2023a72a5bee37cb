#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"
#include "core/TapTracker.h"
#include "shell/SlidingStrip.h"

namespace gw {

class AudioSource;
class Camera;
class Collider;
struct AudioClip;

/// A strip of level photos dragged sideways in world space: a photo loads the scene whose
/// build index is the photo's position in the strip, the close button hides the gallery.
class SlidingMenuSwipe6 : public Component {
    GW_COMPONENT(SlidingMenuSwipe6)
public:
    static constexpr float kLower = 0;
    static constexpr float kUpper = 27;
    static constexpr float kUpperSnap = 26.7f;

    SceneObject* ThisMenu = nullptr;
    Collider* ThisMenuCloseButtColl = nullptr;
    Camera* ControlsCam = nullptr;
    std::vector<Collider*> LevelPhotosColl;
    SceneObject* PauseMenu = nullptr;             ///< not used
    AudioSource* AudioSound = nullptr;           ///< not used
    const AudioClip* ButtonSoundClip = nullptr;  ///< not used
    const AudioClip* MenuSoundClip = nullptr;    ///< not used
    Transform* MenuSlider = nullptr;
    int ArrayLength = 0;
    int FingerID = -1;

    void OnStart() override;
    void OnUpdate() override;

private:
    void Began(const Touch& touch, Collider& hit);

    TapTracker tap_;  ///< a level photo loads its level on a tap, not on a swipe
};

} // namespace gw
