#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Animation;
class AudioSource;
class Camera;
class Collider;
class SceneObject;

/// The main menu: the play button resumes the scene last played (the build index in
/// "SavedLevel"); the Facebook and rate buttons only play their sound and animation.
///
/// Buttons are hit through the controls camera and act on the began phase of a touch only.
/// The play button shows the loading indicator and loads the level once its press animation
/// has played.
class MainMenu6 : public Component {
    GW_COMPONENT(MainMenu6)
public:
    Collider* PlayButtColl = nullptr;
    Animation* PlayButtAnimation = nullptr;
    AudioSource* AudioSound = nullptr;        ///< the click sound
    SceneObject* LevelLoadingIndicator = nullptr;  ///< hidden until play is pressed
    Collider* FacebookButtColl = nullptr;
    Animation* FacebookButtAnim = nullptr;
    Collider* RateButtColl = nullptr;
    Animation* RateButtAnim = nullptr;
    Camera* ControlsCam = nullptr;

    void OnUpdate() override;
    /// The play button's action: loading indicator, click, press animation, then the load.
    void DoWork();
    /// Loads the scene at build index "SavedLevel" (31 when none was saved).
    void LoadSavedLevel();

private:
    void Click(Animation* animation);
};

} // namespace gw
