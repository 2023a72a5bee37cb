// The day-and-night controller and the clouds on a small scene built in code: a sun, city
// lights, two trees, two clouds, one traffic route with a car, the main camera.
#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"
#include "world/AICarRoute6.h"
#include "world/Clouds6.h"
#include "world/DayNightController6.h"
#include "TrafficFixture.h"

namespace gw {
namespace {

/// Frames of 1/64 s (the fixture's) and a day of 64 s: each frame moves the clock by exactly 1/4096 of a
/// day, so the clock lands on band edges exactly.
constexpr int kDay = 64;
// Both the frame and the day length are powers of two, so this tick and sums such as 0.5f - 8 *
// kTick have exact float values. The equality checks at sunset and at the wrap depend on that, and
// a day length such as 60 would break them.
constexpr float kTick = 1.0f / 4096;

class DayNight : public TrafficFixture {
protected:
    DayNight() {
        Light& light = world.CreateObject("Sun").AddComponent<Light>();
        light.shadows = true;
        cityLights = &world.CreateObject("CityLights");
        SceneObject& trees = world.CreateObject("Trees");
        for (const char* name : {"Tree0", "Tree1"}) world.CreateObject(name, &trees.transform()).AddComponent<Renderer>();
        camera = &world.CreateObject("MainCamera").transform();
        SceneObject& clouds = world.CreateObject("Clouds", nullptr, false);
        for (const char* name : {"Cloud0", "Cloud1"}) {
            SceneObject& c = world.CreateObject(name, &clouds.transform());
            c.AddComponent<Renderer>();
            c.transform().setPosition({name[5] == '0' ? 100.0f : -100.0f, 80, 200});
        }
        cloudsScript = &clouds.AddComponent<Clouds6>();
        cloudsScript->MainCameraT = camera;
        clouds.SetActive(true);
        SceneObject& routes = world.CreateObject("Routes");
        AICarRoute6& route = Route({{0, 0, 0}, {0, 0, 50}}, {{{0, 0, 5}, 0}});
        route.transform().SetParent(&routes.transform());

        SceneObject& organizer = world.CreateObject("Organizer", nullptr, false);
        controller = &organizer.AddComponent<DayNightController6>();
        controller->sun = &light;
        controller->SunIntensity = 1;
        controller->secondsInFullDay = kDay;
        controller->AllAICarRoutesObject = &routes.transform();
        controller->AllCityLightsObject = cityLights;
        controller->AllTreesObject = &trees.transform();
        controller->CloudsScript = cloudsScript;
        sun = &light;
    }

    void Start() {
        controller->sceneObject().SetActive(true);
        Frame();
    }
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    Preferences& prefs() { return world.prefs(); }
    float ambient() { return world.system<RenderSettings>().ambientIntensity; }
    bool headLightsOn() { return CarOf(0).GetChild(3)->sceneObject().activeSelf(); }
    Color treeEmission() {
        return world.Find("Tree1")->GetComponent<Renderer>()->material.emission();
    }
    Color cloudEmission() {
        return world.Find("Cloud0")->GetComponent<Renderer>()->material.emission();
    }
    /// Stores a cycle state as a previous run would have left it.
    void StoreCycle(float time, float sunIntensity, float environment) {
        prefs().SetInt(PrefKeys::TimeSettings, PrefValues::TimeCycle);
        prefs().SetFloat(PrefKeys::CurrDayTime, time);
        prefs().SetFloat(PrefKeys::CurrSunIntensity, sunIntensity);
        prefs().SetFloat(PrefKeys::CurrEnviorenmentIntensity, environment);
    }
    void ExpectNightLook() {
        EXPECT_TRUE(controller->NightActive);
        EXPECT_FALSE(controller->DayActive);
        EXPECT_TRUE(cityLights->activeSelf()) << "city lights shown at night";
        EXPECT_TRUE(headLightsOn()) << "AI headlights on at night";
        EXPECT_EQ(treeEmission(), Color32(25, 25, 25, 0).ToColor());
        EXPECT_EQ(cloudEmission(), Color32(17, 17, 17, 255).ToColor());
    }
    void ExpectDayLook() {
        EXPECT_TRUE(controller->DayActive);
        EXPECT_FALSE(controller->NightActive);
        EXPECT_FALSE(cityLights->activeSelf());
        EXPECT_FALSE(headLightsOn());
        // 0.34 × 255 truncates to 86: the materials get the byte colour, not the float one.
        EXPECT_EQ(treeEmission(), Color(86 / 255.0f, 86 / 255.0f, 86 / 255.0f, 0));
        EXPECT_EQ(cloudEmission(), Color::white());
    }

    DayNightController6* controller = nullptr;
    Clouds6* cloudsScript = nullptr;
    Light* sun = nullptr;
    SceneObject* cityLights = nullptr;
    Transform* camera = nullptr;
};

TEST_F(DayNight, FirstStartWithNoKeysIsFixedDayAndStoresTheSetting) {
    ASSERT_FALSE(prefs().HasKey(PrefKeys::TimeSettings));
    Start();
    // The default of -1 makes a missing key fail here instead of passing as a real setting.
    EXPECT_EQ(prefs().GetInt(PrefKeys::TimeSettings, -1), PrefValues::TimeFixedDay);
    EXPECT_TRUE(Vector3::Distance(sun->transform().localEulerAngles(), {36, 252, 0}) < 1e-3f);
    EXPECT_EQ(sun->intensity, 1);
    EXPECT_FLOAT_EQ(ambient(), 0.8f);
    ExpectDayLook();
    // A fixed setting runs no clock.
    const float t = controller->currentTimeOfDay;
    // A running clock would move by 100 / 4096, about 0.024, in these frames.
    Frame(100);
    EXPECT_EQ(controller->currentTimeOfDay, t);
}

TEST_F(DayNight, FixedNightDimsEverythingAndLightsTheCity) {
    prefs().SetInt(PrefKeys::TimeSettings, PrefValues::TimeFixedNight);
    Start();
    // Two Euler triples describe this one rotation: (x, y, z) equals (180 - x, y + 180, z + 180),
    // and 180 - 190.8 is -10.8, or 349.2. Reading the angles back may give either.
    EXPECT_TRUE(Vector3::Distance(sun->transform().localEulerAngles(), {190.8f, 0, 0}) < 1e-3f ||
                Vector3::Distance(sun->transform().localEulerAngles(), {349.2f, 180, 180}) < 1e-3f);
    EXPECT_EQ(sun->intensity, 0);
    EXPECT_FLOAT_EQ(ambient(), 0.4f);
    ExpectNightLook();
}

TEST_F(DayNight, SunsetExactlyStaysDayAndJustAfterTurnsNight) {
    // Eight ticks before sunset leaves room for the frame that Start runs and still approaches 0.5
    // in whole ticks.
    StoreCycle(0.5f - 8 * kTick, 0.2f, 0.8f);
    Start();
    ExpectDayLook();
    while (controller->currentTimeOfDay < 0.5f) Frame();
    ASSERT_EQ(controller->currentTimeOfDay, 0.5f) << "the clock lands on sunset exactly";
    ExpectDayLook();
    // One tick past 0.5 is enough: night begins strictly after sunset, not at it.
    Frame();
    EXPECT_EQ(controller->currentTimeOfDay, 0.5f + kTick);
    ExpectNightLook();
    EXPECT_EQ(controller->SunIntensity, 0);
    // The sun follows the clock one frame late (its pose is set before the clock moves):
    // now it is dark and below the horizon, shining upward.
    Frame();
    EXPECT_EQ(sun->intensity, 0);
    EXPECT_GE(sun->direction().y, 0);
}

TEST_F(DayNight, SwitchingAwayAndBackResumesTheStoredTime) {
    StoreCycle(0.3f, 1, 0.8f);
    Start();
    Frame(40);
    const float reached = controller->currentTimeOfDay;
    ASSERT_GT(reached, 0.3f);
    // The first argument is the setting being left and the second the one being entered. Leaving
    // the cycle is what writes the clock to the preferences.
    controller->ChangeTimeSettings(PrefValues::TimeCycle, PrefValues::TimeFixedNight);
    EXPECT_EQ(prefs().GetFloat(PrefKeys::CurrDayTime, -1), reached) << "leaving the cycle stores it";
    EXPECT_EQ(prefs().GetInt(PrefKeys::TimeSettings, -1), PrefValues::TimeFixedNight);
    ExpectNightLook();
    Frame(100);
    EXPECT_EQ(controller->currentTimeOfDay, reached) << "a fixed setting leaves no cycle running";
    EXPECT_EQ(sun->intensity, 0);

    controller->ChangeTimeSettings(PrefValues::TimeFixedNight, PrefValues::TimeCycle);
    // The cycle's first frame runs at once and moves the clock by one tick.
    EXPECT_NEAR(controller->currentTimeOfDay, reached + kTick, kTick / 4) << "resumed, not restarted at 0.13";
    ExpectDayLook();
    Frame();
    // Fixed night had put the light at 0, so this shows that the stored sun intensity of 1 came
    // back along with the time.
    EXPECT_EQ(sun->intensity, 1);
}

TEST_F(DayNight, TheClockWrapsToExactlyZeroAndDawnBrightens) {
    // Two ticks before the end of the day, so the wrap comes within a few frames.
    StoreCycle(1 - 2 * kTick, 0, 0.4f);
    Start();
    ExpectNightLook();
    while (controller->currentTimeOfDay > 0.5f) Frame();
    EXPECT_EQ(controller->currentTimeOfDay, 0.0f);
    ExpectDayLook();
    // Dawn: the sun gains 8 × dt / day per frame, the environment 0.01 per frame.
    EXPECT_NEAR(controller->SunIntensity, 8 * kFrame / kDay, 1e-6f);
    // The loop above ends on the frame that wraps, so exactly one dawn step has run: 0.4 + 0.01
    // here, and 8 / 64 / 64, about 0.002, for the sun.
    EXPECT_NEAR(controller->EnviorenmentIntensity, 0.41f, 1e-6f);
}

TEST_F(DayNight, DuskDimsTheSunAndNightDimsTheEnvironmentStepByStep) {
    StoreCycle(0.45f, 1, 0.8f);
    Start();
    Frame(10);
    EXPECT_LT(controller->SunIntensity, 1);
    EXPECT_GT(controller->SunIntensity, 0);
    EXPECT_FLOAT_EQ(controller->EnviorenmentIntensity, 0.8f) << "dusk leaves the environment light";
    while (controller->currentTimeOfDay <= 0.5f) Frame();
    // Going from 0.8 to 0.4 by 0.01 takes about 40 frames, so 100 are enough to reach the floor
    // and show that it holds.
    Frame(100);
    // The tolerance is just over one step, since repeated float subtraction may stop a step away
    // from 0.4.
    EXPECT_NEAR(controller->EnviorenmentIntensity, 0.4f, 0.0101f) << "down to 0.4 by 0.01 a frame";
    EXPECT_NEAR(ambient(), controller->EnviorenmentIntensity, 0.0101f);
}

TEST_F(DayNight, EachBandStartsExactlyAtItsBound) {
    // The clock is held still (no time multiplier) on each side of every band bound; one
    // frame shows which band it is in: dawn brightens the sun and the environment, the
    // day holds the sun at full, dusk dims the sun, the night dims the environment.
    enum Band { Dawn, Day, Dusk, Night };
    struct Row {
        float time;
        Band band;
    };
    const Row rows[] = {
        {0.0f, Dawn},   {0.1199f, Dawn}, {0.12f, Day},   {0.1201f, Day},    {0.38f, Day},
        {0.3801f, Dusk}, {0.5f, Dusk},   {0.5001f, Night}, {0.9999f, Night},
    };
    controller->timeMultiplier = 0;
    Start();
    for (const Row& r : rows) {
        StoreCycle(r.time, 0.5f, 0.6f);
        controller->ChangeTimeSettings(PrefValues::TimeFixedDay, PrefValues::TimeCycle);
        Frame();
        ASSERT_EQ(controller->currentTimeOfDay, r.time);
        const float sunIntensity = controller->SunIntensity, environment = controller->EnviorenmentIntensity;
        switch (r.band) {
        case Dawn:
            EXPECT_GT(sunIntensity, 0.5f) << r.time;
            EXPECT_GT(environment, 0.6f) << r.time;
            break;
        case Day:
            EXPECT_EQ(sunIntensity, 1) << r.time;
            EXPECT_EQ(environment, 0.6f) << r.time;
            break;
        case Dusk:
            EXPECT_LT(sunIntensity, 0.5f) << r.time;
            EXPECT_EQ(environment, 0.6f) << r.time;
            break;
        case Night:
            EXPECT_EQ(sunIntensity, 0) << r.time;
            EXPECT_LT(environment, 0.6f) << r.time;
            break;
        }
    }
}

TEST_F(DayNight, ALevelSavedBeforeTheControllerStartsKeepsTheStoredCycle) {
    // The organizer saves a fresh level while the scene is being created, before this
    // controller's first start: the player's stored time of day must survive it.
    StoreCycle(0.7f, 0, 0.4f);
    // The controller has not started, so its own clock does not hold the player's time yet, and
    // saving must leave the stored keys alone.
    controller->SaveAllTimeSettings();
    EXPECT_EQ(prefs().GetFloat(PrefKeys::CurrDayTime, -1), 0.7f);
    EXPECT_EQ(prefs().GetFloat(PrefKeys::CurrEnviorenmentIntensity, -1), 0.4f);
    Start();
    EXPECT_NEAR(controller->currentTimeOfDay, 0.7f, 2 * kTick);
    // After the start the same call does write, now from the running clock.
    controller->SaveAllTimeSettings();
    EXPECT_EQ(prefs().GetFloat(PrefKeys::CurrDayTime, -1), controller->currentTimeOfDay);
}

TEST_F(DayNight, ALookAppliedTwiceRunsOnce) {
    Start();
    ExpectDayLook();
    // Switched on by hand as a probe: a day look that really ran would switch the lights off
    // again.
    cityLights->SetActive(true);
    controller->DoDaySettings();
    EXPECT_TRUE(cityLights->activeSelf()) << "the day look is already on: nothing changes";
    // Going through night clears the day state, so the next day call takes effect.
    controller->DoNightSettings();
    controller->DoDaySettings();
    EXPECT_FALSE(cityLights->activeSelf());
}

TEST_F(DayNight, CloudsTurnToTheCameraEveryFiveSecondsNotEveryFrame) {
    Start();
    Transform& cloud = *world.Find("Cloud0")->transform().parent()->GetChild(0);
    auto facesCamera = [&] {
        Vector3 to = (camera->position() - cloud.position()).normalized();
        // A dot product above 0.9999 means within about 0.8 degrees of the camera.
        return Vector3::Dot(cloud.forward(), to) > 0.9999f;
    };
    EXPECT_TRUE(facesCamera()) << "turned when the clouds were switched on";
    camera->setPosition({300, 0, -300});
    Frame(64 * 4);
    EXPECT_FALSE(facesCamera()) << "4 s later the clouds have not turned yet";
    // Together with the 4 s above this makes 321 frames, just over 5 s since the camera moved, so
    // a turn falls due wherever in its wait the timer stood.
    Frame(64 * 1 + 1);
    EXPECT_TRUE(facesCamera());
}

} // namespace
} // namespace gw
