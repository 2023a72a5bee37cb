#pragma once
#include <vector>

#include "core/SettingsMenuBase.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class AudioSource;
class Camera;
class Collider;
struct AudioClip;

/// The settings sub-menu of the pause menu: four groups of radio buttons (steering control,
/// time of day, shadows, sound). A press stores the choice and flushes the preferences at
/// once, and applies what can be applied now; the steering choice shows the next time the
/// vehicle enables its controls.
///
/// AllColliders holds exactly eleven buttons: 0-3 steering, 4-6 day / night / cycle,
/// 7-8 shadows off / on, 9-10 sound off / on. Each button's first child is its tick mark.
class SettingsMenu6 : public SettingsMenuBase {
    GW_COMPONENT(SettingsMenu6)
public:
    static constexpr int kButtons = 11;
    static constexpr int kFirstTime = 4;
    static constexpr int kFirstShadow = 7;
    static constexpr int kFirstVolume = 9;

    std::vector<Collider*> AllColliders;
    Camera* ControlsCam = nullptr;
    const AudioClip* ButtonSoundClip = nullptr;
    SceneObject* PauseMenu = nullptr;             ///< kept for level data
    std::vector<SceneObject*> AllTickMarks;       ///< built at creation, one per button
    AudioSource* AudioSound = nullptr;           ///< own source, found at creation
    const AudioClip* MenuSoundClip = nullptr;    ///< the source's clip at creation
    int CurrSteer = 0;
    int CurrTimeSetting = 2;
    int CurrShadowSetting = 1;
    int CurrVolumeSetting = 1;

    void ValidateLevelData() const override;
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    void DoWork(int index);

private:
    void ShowTick(int index, bool shown);
    /// Moves a group's tick from its current choice to `index` and returns the new choice.
    int Choose(int index, int first, int current);
};

} // namespace gw
