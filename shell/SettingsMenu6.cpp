/*
 * Turns presses on a fixed list of buttons into stored preferences, with a tick mark showing the
 * current choice of each group. A button's index in AllColliders is the key to everything: it
 * selects the group in DoWork, gives the stored value once the group's first index is subtracted,
 * and finds the tick in AllTickMarks. Creation builds the tick list, enabling reads the stored
 * choices and shows their ticks, and presses then go through DoWork, which moves the tick, applies
 * the setting and saves it.
 */
#include "shell/SettingsMenu6.h"

#include "core/AppliedSettings.h"
#include "core/DayNightControl.h"
#include "core/MenuKit.h"
#include "core/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/scene/LoadContext.h"

namespace gw {

GW_REGISTER(SettingsMenu6) {
    type.Field("AllColliders", &SettingsMenu6::AllColliders)
        .Field("ControlsCam", &SettingsMenu6::ControlsCam)
        .Field("ButtonSoundClip", &SettingsMenu6::ButtonSoundClip)
        .Field("PauseMenu", &SettingsMenu6::PauseMenu)
        .Field("CurrSteer", &SettingsMenu6::CurrSteer)
        .Field("CurrTimeSetting", &SettingsMenu6::CurrTimeSetting)
        .Field("CurrShadowSetting", &SettingsMenu6::CurrShadowSetting)
        .Field("CurrVolumeSetting", &SettingsMenu6::CurrVolumeSetting)
        .Field<bool>("UsingCarNow", &SettingsMenu6::UsingCarNow)
        .Method("DoWork", &SettingsMenu6::DoWork);
}

// The index ranges in DoWork and the GetChild(0) in OnCreate rest on these checks. The first
// problem found throws, naming the entry at fault.
void SettingsMenu6::ValidateLevelData() const {
    if (AllColliders.size() != kButtons)
        throw DataError("AllColliders must list exactly 11 buttons (4 steering, 3 time of day, 2 shadows, 2 sound), got " +
                        std::to_string(AllColliders.size()));
    for (size_t i = 0; i < AllColliders.size(); ++i) {
        if (!AllColliders[i]) throw DataError("AllColliders[" + std::to_string(i) + "] is empty");
        if (AllColliders[i]->transform().childCount() == 0)
            throw DataError("AllColliders[" + std::to_string(i) + "] has no child to serve as its tick mark");
    }
}

void SettingsMenu6::OnCreate() {
    AllTickMarks.clear();
    for (Collider* button : AllColliders) {
        Transform* tick = button ? button->transform().GetChild(0) : nullptr;
        // A missing button still adds a null entry, so that tick marks and buttons keep the same
        // indices.
        AllTickMarks.push_back(tick ? &tick->sceneObject() : nullptr);
    }
    AudioSound = sceneObject().GetComponent<AudioSource>();
    MenuSoundClip = AudioSound ? AudioSound->clip() : nullptr;
}

void SettingsMenu6::OnEnable() {
    // Play comes before the clip is swapped at the end, so opening the menu starts the menu clip
    // while a later Play takes the button clip. OnDisable puts the menu clip back for the next
    // opening.
    if (AudioSound) AudioSound->Play();
    const Preferences& prefs = world().prefs();
    CurrSteer = prefs.GetInt(PrefKeys::SteerID, 0);
    CurrTimeSetting = prefs.GetInt(PrefKeys::TimeSettings, PrefValues::TimeCycle);
    CurrShadowSetting = prefs.GetInt(PrefKeys::ShadowSettings, PrefValues::ShadowsHard);
    CurrVolumeSetting = prefs.GetInt(PrefKeys::VolumeSettings, PrefValues::VolumeFull);
    // Ticks are only switched on here; the other ticks must already be hidden, by the level data
    // or by Choose. Stored values count from 0 within their group, so time setting 2 shows tick 2
    // + 4 = 6.
    ShowTick(CurrSteer, true);
    ShowTick(CurrTimeSetting + kFirstTime, true);
    ShowTick(CurrShadowSetting + kFirstShadow, true);
    ShowTick(CurrVolumeSetting + kFirstVolume, true);
    if (AudioSound) AudioSound->setClip(ButtonSoundClip);
}

void SettingsMenu6::OnUpdate() {
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) {
        for (int i = 0; i < static_cast<int>(AllColliders.size()); ++i)
            if (AllColliders[i] == &hit) DoWork(i);
        return false;
    });
}

void SettingsMenu6::OnDisable() {
    if (AudioSound) AudioSound->setClip(MenuSoundClip);
}

void SettingsMenu6::DoWork(int index) {
    // The method is also registered by name, so an index need not come from the loop in OnUpdate.
    if (index < 0 || index >= kButtons) return;
    Preferences& prefs = world().prefs();
    if (index < kFirstTime) {
        CurrSteer = Choose(index, 0, CurrSteer);
        prefs.SetInt(PrefKeys::SteerID, CurrSteer);
    } else if (index < kFirstShadow) {
        // Choose's result overwrites the field, and the day/night controller is given both the old
        // and the new setting, so the old one is kept first.
        const int previous = CurrTimeSetting;
        CurrTimeSetting = Choose(index, kFirstTime, CurrTimeSetting);
        if (DayNightControllerScript) DayNightControllerScript->ChangeTimeSettings(previous, CurrTimeSetting);
        prefs.SetInt(PrefKeys::TimeSettings, CurrTimeSetting);
    } else if (index < kFirstVolume) {
        // Index 8, for example, fails the tests against 4 and 7, passes the one against 9, and is
        // stored as 8 - 7 = 1.
        CurrShadowSetting = Choose(index, kFirstShadow, CurrShadowSetting);
        AppliedSettings::ApplyShadows(world(), CurrShadowSetting);
        prefs.SetInt(PrefKeys::ShadowSettings, CurrShadowSetting);
    } else {
        CurrVolumeSetting = Choose(index, kFirstVolume, CurrVolumeSetting);
        AppliedSettings::ApplyVolume(world(), CurrVolumeSetting);
        prefs.SetInt(PrefKeys::VolumeSettings, CurrVolumeSetting);
    }
    prefs.Save();
}

int SettingsMenu6::Choose(int index, int first, int current) {
    // Hiding comes before showing so that pressing the button already chosen leaves its tick on.
    // With first = 7, current = 0 and index = 8, tick 7 goes off, tick 8 comes on and 1 is
    // returned.
    ShowTick(current + first, false);
    ShowTick(index, true);
    return index - first;
}

void SettingsMenu6::ShowTick(int index, bool shown) {
    // The indices can come from stored preferences, so one outside the list is ignored instead of
    // reading past the vector.
    if (index >= 0 && index < static_cast<int>(AllTickMarks.size())) MenuKit::Show(AllTickMarks[index], shown);
}

} // namespace gw
