/*
 * Steps through a list of slides, one per press of the next button, and hands over to the
 * free-mode game after the last. OnUpdate turns a press into ChangeScreen, but first holds the
 * player on the slide with the name field while that field is blank. CompanyNameEntered stores the
 * name separately from the slide change, so neither step relies on the other having run.
 * TouchEnabled gates presses and stays false once the game has been started.
 */
#include "shell/TutorialMenu6.h"

#include "core/MenuKit.h"
#include "core/PrefKeys.h"
#include "freemode/TaskOrganizerFMode6.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "shell/CompanyName6.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Strings.h"
#include "shell/MenuSounds.h"
#include "shell/TextEntryField.h"

namespace gw {

GW_REGISTER(TutorialMenu6) {
    type.Field("PauseMenuButt", &TutorialMenu6::PauseMenuButt)
        .Field("ControlsCam", &TutorialMenu6::ControlsCam)
        .Field("TaskOrganizerScript", &TutorialMenu6::TaskOrganizerScript)
        .Field("AllSlides", &TutorialMenu6::AllSlides)
        .Field("NextScreenButt", &TutorialMenu6::NextScreenButt)
        .Field("NextScreenButtColl", &TutorialMenu6::NextScreenButtColl)
        .Field("NextScreenButtAnim", &TutorialMenu6::NextScreenButtAnim)
        .Field("ButtonSoundClip", &TutorialMenu6::ButtonSoundClip)
        .Field("EnterCompanyNameText", &TutorialMenu6::EnterCompanyNameText)
        .Field("CompanyNameDisplayBoard", &TutorialMenu6::CompanyNameDisplayBoard)
        .Method("ChangeScreen", &TutorialMenu6::ChangeScreen)
        .Method("CompanyNameEntered", &TutorialMenu6::CompanyNameEntered);
}

void TutorialMenu6::OnCreate() {
    AudioSound = sceneObject().GetComponent<AudioSource>();
    MenuSoundClip = AudioSound ? AudioSound->clip() : nullptr;
    // Counted once here; slides added to AllSlides later would not be reached.
    TotalSlides = static_cast<int>(AllSlides.size());
}

void TutorialMenu6::OnEnable() {
    MenuKit::Show(PauseMenuButt, false);
    MenuSounds::Opened(AudioSound, ButtonSoundClip);
}

void TutorialMenu6::OnDisable() {
    MenuSounds::Closed(AudioSound, MenuSoundClip);
    // During a scene unload the pause button is left alone; it is brought back only when the menu
    // closes within a running scene.
    if (!world().unloadingScene()) MenuKit::Show(PauseMenuButt, true);
}

void TutorialMenu6::OnUpdate() {
    if (!TouchEnabled) return;
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) {
        if (&hit != NextScreenButtColl) return false;
        if (NameStillMissing()) {
            AskForAName();
            return true;
        }
        ChangeScreen(CurrentSlide + 1);
        return true;
    });
}

// n is an index into AllSlides and must not be negative; any n at or past the end finishes the
// tutorial. With four slides, a press on slide 3 passes 4, so the game starts and this object is
// switched off, which brings back the pause button through OnDisable.
void TutorialMenu6::ChangeScreen(int n) {
    TouchEnabled = false;
    if (AudioSound) AudioSound->Play();
    MenuKit::PlayPress(NextScreenButtAnim);
    if (n >= TotalSlides) {
        if (TaskOrganizerScript) TaskOrganizerScript->StartTheGame();
        sceneObject().SetActive(false);
        return;
    }
    // Hiding comes before showing, so asking for the current slide again leaves it visible.
    if (CurrentSlide < TotalSlides) MenuKit::Show(AllSlides[CurrentSlide], false);
    MenuKit::Show(AllSlides[n], true);
    TouchEnabled = true;
    CurrentSlide = n;
}

bool TutorialMenu6::IsBlank(std::string_view name) {
    return name.find_first_not_of(" \t") == std::string_view::npos;
}

bool TutorialMenu6::NameStillMissing() const {
    if (!EnterCompanyNameText || CurrentSlide >= TotalSlides || !AllSlides[CurrentSlide]) return false;
    // Only on the slide that holds the name field.
    const Transform* slide = &AllSlides[CurrentSlide]->transform();
    // Climbs from the field towards the root, so the field may sit at any depth below the slide. t
    // ends null when the slide is not among its ancestors, and the press then goes through.
    const Transform* t = &EnterCompanyNameText->transform();
    while (t && t != slide) t = t->parent();
    return t && IsBlank(EnterCompanyNameText->text);
}

void TutorialMenu6::AskForAName() {
    const std::string* words = world().strings().Find(std::string(kNameNeededKey));
    EnterCompanyNameText->text.clear();  // spaces only: shown as the request, not as a name
    EnterCompanyNameText->Placeholder = words ? *words : "?";
    // An unfocused field does not redraw itself in its update, so the label is set here directly.
    // Callers check NameStillMissing first, which guarantees the field is not null.
    MenuKit::SetText(EnterCompanyNameText->Display, EnterCompanyNameText->Placeholder);
}

void TutorialMenu6::CompanyNameEntered() {
    // A blank name is no name: the slide stays and asks for one (NameStillMissing).
    if (!EnterCompanyNameText || IsBlank(EnterCompanyNameText->text)) return;
    // Stored before the refresh, so whatever reads the preference during it finds the new name.
    // Spaces around the name are kept.
    world().prefs().SetString(PrefKeys::CompanyName, EnterCompanyNameText->text);
    CompanyName6::RefreshAll(world());
}

} // namespace gw
