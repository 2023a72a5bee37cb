#pragma once
#include <string_view>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Strings;

class Animation;
class AudioSource;
class Camera;
class Collider;
class PauseMenu6;
class TextMesh;
struct AudioClip;

/// The career modes in the free mode's pause menu: a strip of mode pictures moved by two
/// arrows, each with its progress line (levels done at least once of the mode's levels). A
/// picture opens that mode's levels menu after its press animation; the pause menu keeps it
/// as the levels menu to hide when another sub-menu opens.
class ModesMenu6 : public Component {
    GW_COMPONENT(ModesMenu6)
public:
    static constexpr float kEase = 3;

    SceneObject* newHelp3 = nullptr;
    PauseMenu6* PauseMenuScript = nullptr;
    AudioSource* AudioSound = nullptr;
    const AudioClip* ButtonSoundClip = nullptr;
    const AudioClip* MenuSoundClip = nullptr;
    Camera* ControlsCam = nullptr;
    std::vector<Collider*> ModesPhotosColl;
    std::vector<Animation*> ModesPhotosAnimation;
    std::vector<SceneObject*> ModeLevelMenuObjs;
    std::vector<TextMesh*> ModeLevelsProgressTexts;
    Transform* ModeMenuToSlide = nullptr;
    Collider* LeftArrowColl = nullptr;
    Collider* RightArrowColl = nullptr;
    float SliderMin = 0;
    float SliderMax = 22;
    int ModePhotoCollsLength = 0;
    std::vector<int> EachModeTotalLevels;
    std::vector<std::vector<std::string>> ModeLevelsNamesArrays;
    int LevelsMenuToOpenSeq = 0;
    bool GoneToLevelsMenu = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void CheckLevelsProgress();
    void OpenNewLevelsMenu();
    /// The strings key of the progress line's words ("PROGRESS: ", "进度: ").
    static constexpr std::string_view kProgressKey = "CareerProgressLabel";
    /// The words of kProgressKey in the run's language, then "done / total".
    static std::string ProgressLine(const Strings& strings, int done, int total);

private:
    bool Press(Collider& hit);
    Routine Slide(float target);
};

} // namespace gw
