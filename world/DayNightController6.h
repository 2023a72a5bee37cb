#pragma once
#include <vector>

#include "platform/math/Color32.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"
#include "core/DayNightControl.h"

namespace gw {

class AICarRoute6;
class Clouds6;
class SceneObject;
class Light;
class Material;
class Transform;

/// The time of day of a level: the sun's direction and brightness, the environment light,
/// the city lights, the glow of trees and clouds and the AI cars' headlights. Three settings
/// (preference "TimeSettings"): 0 fixed day, 1 fixed night, 2 a running cycle whose state
/// is kept under "CurrDayTime", "CurrSunIntensity" and "CurrEnviorenmentIntensity".
///
/// Time of day is a fraction of a day: 0 sunrise, 0.25 noon, 0.5 sunset, (0.5, 1) night.
/// Lives on the level organizer's object, where the organizer and the settings menu find it.
class DayNightController6 : public Component, public DayNightControl {
    GW_COMPONENT(DayNightController6)
public:
    Light* sun = nullptr;
    Transform* SunT = nullptr;              ///< the sun's transform, taken at start
    float SunIntensity = 1;                 ///< sun brightness in the cycle
    float EnviorenmentIntensity = 0.8f;     ///< environment light in the cycle; the scene's at start
    int secondsInFullDay = 1200;            ///< seconds per day of the cycle
    float currentTimeOfDay = 0.13f;         ///< fraction of a day, [0, 1)
    float timeMultiplier = 1;               ///< speed of the cycle
    Transform* AllAICarRoutesObject = nullptr;  ///< parent of every AI traffic route
    std::vector<AICarRoute6*> AllAICarsScripts; ///< taken at start
    SceneObject* AllCityLightsObject = nullptr;  ///< shown at night
    Transform* AllTreesObject = nullptr;        ///< parent of the trees
    std::vector<Material*> AllTrees;            ///< each tree's own material, taken at start
    Clouds6* CloudsScript = nullptr;
    bool NightActive = false;
    bool DayActive = false;

    static constexpr Color32 kDayTrees{86, 86, 86, 0};      ///< (0.34, 0.34, 0.34, 0) as bytes
    static constexpr Color32 kNightTrees{25, 25, 25, 0};    ///< (0.1, 0.1, 0.1, 0)
    static constexpr Color32 kDayClouds{255, 255, 255, 255};
    static constexpr Color32 kNightClouds{17, 17, 17, 255}; ///< (0.07, 0.07, 0.07, 1)

    void ChangeTimeSettings(int PreviousTimeSetting, int NewTimeSetting) override;
    void SaveAllTimeSettings() override;
    void LoadAllTimeSettings();
    void UpdateSun();
    void DoDaySettings();
    void DoNightSettings();
    void StartWork();

    void ValidateLevelData() const override;
    void OnStart() override;

private:
    void ApplySetting(int setting);
    void ApplyFixed(Vector3 sunEuler, float sunIntensity, float environment, bool night);
    void SetEnvironment(float intensity);
    void ApplyLook(bool night);
    /// The look's step: city lights, headlights, trees' and clouds' glow.
    void SetLook(bool night, Color32 trees, Color32 clouds);
    /// One frame of the cycle after the clock moved on by dt seconds.
    void AdvanceBands(float dt);
    Routine Cycle();

    /// The cycle state in the fields has been read from the preferences (or has run since):
    /// only then is it worth storing. Before that the stored state is the newer one.
    bool cycleLoaded_ = false;
};

} // namespace gw
