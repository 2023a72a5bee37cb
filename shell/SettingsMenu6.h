#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class AudioSource;
class Camera;
class Collider;
class DayNightControl;
struct AudioClip;

/// The settings sub-menu of the pause menu: four groups of radio buttons (steering control,
/// time of day, shadows, sound). A press stores the choice and flushes the preferences at
/// once, and applies what can be applied now; the steering choice shows the next time the
/// vehicle enables its controls.
///
/// AllColliders holds exactly eleven buttons: 0-3 steering, 4-6 day / night / cycle,
/// 7-8 shadows off / on, 9-10 sound off / on. Each button's first child is its tick mark.
class SettingsMenu6 : public Component {
    GW_COMPONENT(SettingsMenu6)
public:
    static constexpr int kButtons = 11;
    static constexpr int kFirstTime = 4;
    static constexpr int kFirstShadow = 7;
    static constexpr int kFirstVolume = 9;

    std::vector<Collider*> AllColliders;
    Camera* ControlsCam = nullptr;
    const AudioClip* ButtonSoundClip = nullptr;
    GameObject* PauseMenu = nullptr;             ///< kept for level data
    std::vector<GameObject*> AllTickMarks;       ///< built at creation, one per button
    AudioSource* AudioSound = nullptr;           ///< own source, found at creation
    const AudioClip* MenuSoundClip = nullptr;    ///< the source's clip at creation
    DayNightControl* DayNightControllerScript = nullptr;  ///< set by the level organizer; optional
    int CurrSteer = 0;
    int CurrTimeSetting = 2;
    int CurrShadowSetting = 1;
    int CurrVolumeSetting = 1;
    bool UsingCarNow = true;  ///< written by the tasks: a vehicle (true) or an arm (false) is used

    void ValidateLevelData() const override;
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    void DoWork(int index);

    /// 0: no shadows; 1: hard shadows only; any other value changes nothing.
    static void ApplyShadows(World& world, int setting);
    /// Master listener volume, 0 to 1.
    static void ApplyVolume(World& world, int setting);

private:
    void ShowTick(int index, bool shown);
    /// Moves a group's tick from its current choice to `index` and returns the new choice.
    int Choose(int index, int first, int current);
};

} // namespace gw
