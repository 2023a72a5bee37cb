#pragma once
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Animation;
class AudioSource;
class Camera;
class Collider;
class TaskOrganizerFMode6;
class TextEntryField;
struct AudioClip;

/// The tutorial of the first free-mode start: slides stepped by a next button, one of them
/// with the company-name field. The pause button is hidden while it shows; after the last
/// slide the free-mode game starts.
class TutorialMenu6 : public Component {
    GW_COMPONENT(TutorialMenu6)
public:
    SceneObject* PauseMenuButt = nullptr;
    Camera* ControlsCam = nullptr;
    TaskOrganizerFMode6* TaskOrganizerScript = nullptr;
    std::vector<SceneObject*> AllSlides;
    SceneObject* NextScreenButt = nullptr;
    Collider* NextScreenButtColl = nullptr;
    Animation* NextScreenButtAnim = nullptr;
    const AudioClip* ButtonSoundClip = nullptr;
    TextEntryField* EnterCompanyNameText = nullptr;
    SceneObject* CompanyNameDisplayBoard = nullptr;  ///< not used
    int TotalSlides = 0;
    int CurrentSlide = 0;
    bool TouchEnabled = true;
    AudioSource* AudioSound = nullptr;
    const AudioClip* MenuSoundClip = nullptr;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void ChangeScreen(int n);
    /// Stores the field's text as the company name.
    void CompanyNameEntered();
    /// The strings key of the word shown in the name field when NEXT is pressed without a name.
    static constexpr std::string_view kNameNeededKey = "CompanyNameNeeded";
    static bool IsBlank(std::string_view name);

private:
    /// On the name slide with nothing typed (or only spaces).
    bool NameStillMissing() const;
    /// The field's placeholder becomes kNameNeededKey's words.
    void AskForAName();
};

} // namespace gw
