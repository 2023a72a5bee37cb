/*
 * Shows the progress of each career mode and hands over to the levels menu of the picture pressed.
 * OnCreate gathers the preference keys of each mode's levels once, and CheckLevelsProgress counts
 * the set ones when the menu is enabled. Press records the chosen mode in LevelsMenuToOpenSeq,
 * which OpenNewLevelsMenu reads after the press animation. GoneToLevelsMenu tells OnEnable and
 * OnDisable whether that handover has taken place.
 */
#include "shell/ModesMenu6.h"

#include "platform/scene/Strings.h"

#include <cmath>

#include "core/MenuKit.h"
#include "core/PrefKeys.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/CalledByName.h"
#include "shell/MenuSounds.h"
#include "shell/PauseMenu6.h"

namespace gw {

GW_REGISTER(ModesMenu6) {
    type.Field("newHelp3", &ModesMenu6::newHelp3)
        .Field("PauseMenuScript", &ModesMenu6::PauseMenuScript)
        .Field("AudioSound", &ModesMenu6::AudioSound)
        .Field("ButtonSoundClip", &ModesMenu6::ButtonSoundClip)
        .Field("MenuSoundClip", &ModesMenu6::MenuSoundClip)
        .Field("ControlsCam", &ModesMenu6::ControlsCam)
        .Field("ModesPhotosColl", &ModesMenu6::ModesPhotosColl)
        .Field("ModesPhotosAnimation", &ModesMenu6::ModesPhotosAnimation)
        .Field("ModeLevelMenuObjs", &ModesMenu6::ModeLevelMenuObjs)
        .Field("ModeLevelsProgressTexts", &ModesMenu6::ModeLevelsProgressTexts)
        .Field("ModeMenuToSlide", &ModesMenu6::ModeMenuToSlide)
        .Field("LeftArrowColl", &ModesMenu6::LeftArrowColl)
        .Field("RightArrowColl", &ModesMenu6::RightArrowColl)
        .Field("SliderMin", &ModesMenu6::SliderMin)
        .Field("SliderMax", &ModesMenu6::SliderMax)
        .Method("OpenNewLevelsMenu", &ModesMenu6::OpenNewLevelsMenu);
}

std::string ModesMenu6::ProgressLine(const Strings& strings, int done, int total) {
    // The words come from the run's language like every other label's; the numbers after them.
    const std::string* words = strings.Find(std::string(kProgressKey));
    // With 3 of 12 levels done and the words "PROGRESS: " the line reads "PROGRESS: 3 / 12". If
    // the key is not found, the built-in words are used instead.
    return (words ? *words : std::string("进度: ")) + std::to_string(done) + " / " + std::to_string(total);
}

void ModesMenu6::OnCreate() {
    ModePhotoCollsLength = static_cast<int>(ModesPhotosColl.size());
    for (SceneObject* levels : ModeLevelMenuObjs) {
        // An unassigned levels menu counts as zero levels and still gets an empty key list, so
        // index i stays the same mode in both lists and in ModeLevelMenuObjs.
        const int count = levels ? levels->transform().childCount() : 0;
        EachModeTotalLevels.push_back(count);
        std::vector<std::string>& keys = ModeLevelsNamesArrays.emplace_back();
        for (int j = 0; j < count; ++j)
            keys.push_back(PrefKeys::DoneOnceKey(levels->transform().GetChild(j)->sceneObject().name()));
    }
}

void ModesMenu6::OnEnable() {
    MenuSounds::Opened(AudioSound, ButtonSoundClip);
    if (GoneToLevelsMenu) {
        if (LevelsMenuToOpenSeq < static_cast<int>(ModeLevelMenuObjs.size()))
            MenuKit::Show(ModeLevelMenuObjs[LevelsMenuToOpenSeq], false);
        return;
    }
    CheckLevelsProgress();
}

void ModesMenu6::CheckLevelsProgress() {
    const Preferences& prefs = world().prefs();
    // The texts are assigned separately from the levels menus and may differ in number, so only
    // modes that have both are written. EachModeTotalLevels grows together with the key lists, so
    // the same index is valid there.
    const size_t modes = std::min(ModeLevelsNamesArrays.size(), ModeLevelsProgressTexts.size());
    for (size_t i = 0; i < modes; ++i) {
        int done = 0;
        for (const std::string& key : ModeLevelsNamesArrays[i])
            if (prefs.GetInt(key, 0) == PrefValues::FlagSet) ++done;
        MenuKit::SetText(ModeLevelsProgressTexts[i], ProgressLine(world().strings(), done, EachModeTotalLevels[i]));
    }
}

void ModesMenu6::OnUpdate() {
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) { return Press(hit); });
}

bool ModesMenu6::Press(Collider& hit) {
    if (&hit == LeftArrowColl || &hit == RightArrowColl) {
        // Stops a slide still under way, since two running at once would pull the strip toward
        // different ends.
        StopAllRoutines();
        StartRoutine(Slide(&hit == LeftArrowColl ? SliderMin : SliderMax));
        return true;
    }
    for (int i = 0; i < ModePhotoCollsLength; ++i) {
        if (ModesPhotosColl[i] != &hit) continue;
        MenuKit::Show(newHelp3, false);
        // The list of animations may be shorter than the list of pictures; a picture beyond its
        // end is pressed with a null animation.
        const float delay = MenuKit::PlayPress(i < static_cast<int>(ModesPhotosAnimation.size()) ? ModesPhotosAnimation[i] : nullptr);
        // The delayed call carries no argument, so the choice has to be stored here for
        // OpenNewLevelsMenu to find.
        LevelsMenuToOpenSeq = i;
        CallLater(GW_METHOD(ModesMenu6, OpenNewLevelsMenu), delay);
        return true;
    }
    return false;
}

void ModesMenu6::OpenNewLevelsMenu() {
    // There can be more pictures than levels menus. A picture without a menu leaves this one open.
    if (LevelsMenuToOpenSeq >= static_cast<int>(ModeLevelMenuObjs.size())) return;
    SceneObject* levels = ModeLevelMenuObjs[LevelsMenuToOpenSeq];
    MenuKit::Show(levels, true);
    if (PauseMenuScript) PauseMenuScript->ActiveLevelsMenu = levels;
    // Set before the object is switched off, because OnDisable hides the chosen levels menu while
    // this flag is false and would undo the Show above.
    GoneToLevelsMenu = true;
    sceneObject().SetActive(false);
}

void ModesMenu6::OnDisable() {
    MenuSounds::Closed(AudioSound, MenuSoundClip);
    if (!GoneToLevelsMenu && LevelsMenuToOpenSeq < static_cast<int>(ModeLevelMenuObjs.size()))
        MenuKit::Show(ModeLevelMenuObjs[LevelsMenuToOpenSeq], false);
}

Routine ModesMenu6::Slide(float target) {
    while (ModeMenuToSlide && ModeMenuToSlide->position().x != target) {
        Vector3 p = ModeMenuToSlide->position();
        // Each frame covers a share of the distance left, so the strip slows as it nears the end.
        // Going from 0 to 22 with frames of 0.02 s the share is 0.06: the first step is 1.32, the
        // next about 1.24.
        p.x = MathUtil::Lerp(p.x, target, world().time().deltaTime * kEase);
        // Easing toward a float target can stop one step short of it for ever.
        if (std::fabs(p.x - target) < 1e-4f) p.x = target;
        ModeMenuToSlide->setPosition(p);
        co_await NextFrame{};
    }
}

} // namespace gw
