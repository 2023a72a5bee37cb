/*
 * Lights a level either with a fixed look or from a clock that moves once per frame. StartWork
 * gathers the routes and trees, then passes the stored setting to ApplySetting, which a later
 * change of setting also goes through. Cycle writes its fields to the scene, advances the clock
 * and lets AdvanceBands work out the brightness for the next frame. The fixed looks write to the
 * scene directly and leave those fields alone, so they still hold the cycle's own state.
 */
#include "world/DayNightController6.h"

#include "core/PrefKeys.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "world/AICarRoute6.h"
#include "world/Clouds6.h"

namespace gw {

GW_REGISTER(DayNightController6) {
    type.Field("sun", &DayNightController6::sun)
        .Field("SunIntensity", &DayNightController6::SunIntensity)
        .Field("EnviorenmentIntensity", &DayNightController6::EnviorenmentIntensity)
        .Field("secondsInFullDay", &DayNightController6::secondsInFullDay)
        .Field("currentTimeOfDay", &DayNightController6::currentTimeOfDay)
        .Field("timeMultiplier", &DayNightController6::timeMultiplier)
        .Field("AllAICarRoutesObject", &DayNightController6::AllAICarRoutesObject)
        .Field("AllCityLightsObject", &DayNightController6::AllCityLightsObject)
        .Field("AllTreesObject", &DayNightController6::AllTreesObject)
        .Field("CloudsScript", &DayNightController6::CloudsScript)
        .Method("SaveAllTimeSettings", &DayNightController6::SaveAllTimeSettings)
        .Method("LoadAllTimeSettings", &DayNightController6::LoadAllTimeSettings)
        .Method("DoDaySettings", &DayNightController6::DoDaySettings)
        .Method("DoNightSettings", &DayNightController6::DoNightSettings);
}

namespace {

// Cycle defaults when a key is missing.
constexpr float kDefaultDayTime = 0.13f;
constexpr float kDefaultSunIntensity = 1.0f;
constexpr float kDefaultEnvironment = 0.4f;

// The fixed looks.
constexpr Vector3 kDaySun{36, -108, 0};
constexpr Vector3 kNightSun{190.8f, 0, 0};
constexpr float kDayEnvironment = 0.8f;
constexpr float kNightEnvironment = 0.4f;

// Bands of the cycle, fractions of a day.
constexpr float kDawnEnd = 0.12f;
// From here to kSunset is 0.12 of a day, and at 8 per day the sun loses 0.96 in that time (with
// timeMultiplier at 1). The night band then sets the exact 0, just as the day band sets the exact
// 1 after the dawn ramp.
constexpr float kDuskStart = 0.38f;
constexpr float kSunset = 0.5f;
/// The sun brightens and dims by this much per day: 0 to 1 in an eighth of a day.
constexpr float kSunRampPerDay = 8;
/// The environment light steps by this much per frame, not per second.
constexpr float kEnvironmentStep = 0.01f;

} // namespace

void DayNightController6::ValidateLevelData() const {
    // The clock advances by the frame time over the day's length: a day of 0 seconds makes
    // the time of day NaN, which the cycle would then store for the player's next start.
    if (secondsInFullDay < 1)
        throw DataError("secondsInFullDay must be at least 1 second, got " + std::to_string(secondsInFullDay));
}

void DayNightController6::OnStart() { StartWork(); }

void DayNightController6::StartWork() {
    if (auto* settings = world().findSystem<RenderSettings>()) EnviorenmentIntensity = settings->ambientIntensity;
    SunT = sun ? &sun->transform() : nullptr;
    // Emptying the lists first lets StartWork run again without entering a route or tree twice.
    // They must be filled before ApplySetting below, because SetLook walks them and does nothing
    // further once the look is active.
    AllAICarsScripts.clear();
    if (AllAICarRoutesObject)
        for (int i = 0; i < AllAICarRoutesObject->childCount(); ++i)
            AllAICarsScripts.push_back(AllAICarRoutesObject->GetChild(i)->sceneObject().GetComponent<AICarRoute6>());
    AllTrees.clear();
    if (AllTreesObject)
        for (int i = 0; i < AllTreesObject->childCount(); ++i) {
            auto* r = AllTreesObject->GetChild(i)->sceneObject().GetComponent<Renderer>();
            AllTrees.push_back(r ? &r->material : nullptr);
        }
    // At start the stored cycle state is resumed, not overwritten.
    ApplySetting(world().prefs().GetInt(PrefKeys::TimeSettings, PrefValues::TimeFixedDay));
}

void DayNightController6::ChangeTimeSettings(int PreviousTimeSetting, int NewTimeSetting) {
    // Ends a running Cycle, which would otherwise overwrite a fixed look on the next frame. It
    // also keeps a second clock from starting beside the first when the cycle is chosen again.
    StopAllRoutines();
    // Only the cycle changes the stored values, so only leaving it needs a save. This comes before
    // ApplySetting, which would reload older values over the current ones if the cycle were chosen
    // again.
    if (PreviousTimeSetting == PrefValues::TimeCycle) SaveAllTimeSettings();
    ApplySetting(NewTimeSetting);
}

void DayNightController6::ApplySetting(int setting) {
    world().prefs().SetInt(PrefKeys::TimeSettings, setting);
    switch (setting) {
    case PrefValues::TimeCycle:
        LoadAllTimeSettings();
        StartRoutine(Cycle());
        break;
    case PrefValues::TimeFixedNight: ApplyFixed(kNightSun, 0, kNightEnvironment, true); break;
    case PrefValues::TimeFixedDay: ApplyFixed(kDaySun, 1, kDayEnvironment, false); break;
    // An unknown setting is still stored above, but the scene keeps the light it has.
    default: break;
    }
}

void DayNightController6::ApplyFixed(Vector3 sunEuler, float sunIntensity, float environment, bool night) {
    if (SunT) SunT->setLocalEulerAngles(sunEuler);
    if (sun) sun->intensity = sunIntensity;
    SetEnvironment(environment);
    ApplyLook(night);
}

void DayNightController6::SetEnvironment(float intensity) {
    world().system<RenderSettings>().ambientIntensity = intensity;
}

void DayNightController6::SaveAllTimeSettings() {
    // The organizer saves a fresh level while it is being created, before this controller
    // has read the stored cycle: storing the constructor defaults then would reset the
    // player's time of day every time a level starts.
    if (!cycleLoaded_) return;
    Preferences& prefs = world().prefs();
    prefs.SetFloat(PrefKeys::CurrDayTime, currentTimeOfDay);
    prefs.SetFloat(PrefKeys::CurrSunIntensity, SunIntensity);
    prefs.SetFloat(PrefKeys::CurrEnviorenmentIntensity, EnviorenmentIntensity);
}

void DayNightController6::LoadAllTimeSettings() {
    const Preferences& prefs = world().prefs();
    currentTimeOfDay = prefs.GetFloat(PrefKeys::CurrDayTime, kDefaultDayTime);
    SunIntensity = prefs.GetFloat(PrefKeys::CurrSunIntensity, kDefaultSunIntensity);
    EnviorenmentIntensity = prefs.GetFloat(PrefKeys::CurrEnviorenmentIntensity, kDefaultEnvironment);
    cycleLoaded_ = true;
    // The look has to be chosen here: AdvanceBands switches it only in the dawn and night bands. A
    // cycle resumed at 0.3 after a fixed night would otherwise keep the city lights on until it
    // passed 0.5.
    ApplyLook(currentTimeOfDay > kSunset);
}

void DayNightController6::UpdateSun() {
    // The pitch follows the clock: 0.25 gives 90 degrees, the light shining straight down, and 0.5
    // gives 180, level with the horizon again.
    if (SunT) SunT->setLocalEulerAngles({360 * currentTimeOfDay, 60, 0});
    if (sun) sun->intensity = SunIntensity;
    SetEnvironment(EnviorenmentIntensity);
}

Routine DayNightController6::Cycle() {
    for (;;) {
        // Drawn before the clock moves, so the first frame shows the loaded state unchanged.
        UpdateSun();
        float dt = world().time().deltaTime;
        currentTimeOfDay += timeMultiplier * dt / static_cast<float>(secondsInFullDay);
        // The part beyond 1 is dropped, which keeps the time inside [0, 1).
        if (currentTimeOfDay >= 1) currentTimeOfDay = 0;
        AdvanceBands(dt);
        co_await NextFrame{};
    }
}

void DayNightController6::AdvanceBands(float dt) {
    const float t = currentTimeOfDay;
    // With a day of 1200 s and a frame of 0.02 s this is 8 * 0.02 / 1200, about 0.00013 per frame,
    // so a full ramp takes 150 s.
    const float ramp = kSunRampPerDay * dt / static_cast<float>(secondsInFullDay);
    if (t < kDawnEnd) {
        if (SunIntensity < 1) SunIntensity += ramp;
        // Going from 0.4 to 0.8 takes about 40 frames, however long the day is.
        if (EnviorenmentIntensity < kDayEnvironment) EnviorenmentIntensity += kEnvironmentStep;
        if (!DayActive) DoDaySettings();
    } else if (t <= kDuskStart) {
        SunIntensity = 1;
    } else if (t <= kSunset) {
        if (SunIntensity > 0) SunIntensity -= ramp;
    } else {
        SunIntensity = 0;
        if (EnviorenmentIntensity > kNightEnvironment) EnviorenmentIntensity -= kEnvironmentStep;
        if (!NightActive) DoNightSettings();
    }
}

void DayNightController6::ApplyLook(bool night) {
    if (night)
        DoNightSettings();
    else
        DoDaySettings();
}

void DayNightController6::DoDaySettings() {
    // Both flags are false until the first look is set, so that first call goes through whichever
    // look it asks for. Later calls for the look already shown cost only this test.
    if (!DayActive) SetLook(false, kDayTrees, kDayClouds);
}

void DayNightController6::DoNightSettings() {
    if (!NightActive) SetLook(true, kNightTrees, kNightClouds);
}

void DayNightController6::SetLook(bool night, Color32 trees, Color32 clouds) {
    NightActive = night;
    DayActive = !night;
    if (AllCityLightsObject) AllCityLightsObject->SetActive(night);
    // Routes are entered even when a child lacks the component, hence the null test.
    for (AICarRoute6* route : AllAICarsScripts)
        if (route) route->SwitchHeadLights(night);
    for (Material* m : AllTrees)
        if (m) m->setEmission(trees.ToColor());
    if (CloudsScript) CloudsScript->ChangeColour(clouds);
}

} // namespace gw
