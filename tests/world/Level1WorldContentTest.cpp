// The shipped Level1 run headless: through a short day (the stored cycle resumes, sunset
// lights the city and the AI cars' headlights, the settings menu's switch to fixed night and
// back resumes the cycle from the time it stored), and the truck's mini-map on a task.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <filesystem>
#include <unistd.h>

#include "core/PrefKeys.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "shell/SettingsMenu6.h"
#include "world/AICarRoute6.h"
#include "vehicles/PlayerCar6.h"
#include "world/DayNightController6.h"
#include "world/MiniMap6.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
constexpr int kShortDay = 20;  ///< seconds: 0.01 of a day passes in 0.2 s

class Level1DayNight : public ::testing::Test {
protected:
    static WorldConfig Config() {
        WorldConfig c;
        c.contentDir = GW_CONTENT_DIR;
        c.dataDir = fs::temp_directory_path() / ("gw-level1-daynight-" + std::to_string(::getpid()));
        return c;
    }
    ~Level1DayNight() override { fs::remove_all(config.dataDir); }

    /// Loads Level1 with the cycle stored just before sunset, as a previous run left it.
    void Load() {
        Preferences& prefs = world.prefs();
        prefs.SetInt(PrefKeys::TimeSettings, PrefValues::TimeCycle);
        prefs.SetFloat(PrefKeys::CurrDayTime, 0.49f);
        prefs.SetFloat(PrefKeys::CurrSunIntensity, 0.1f);
        prefs.SetFloat(PrefKeys::CurrEnviorenmentIntensity, 0.8f);
        ASSERT_TRUE(world.scenes().LoadBuildList());
        std::string error;
        ASSERT_TRUE(world.scenes().LoadSceneNow("Level1", &error)) << error;
        auto controllers = world.FindComponents<DayNightController6>(true);
        ASSERT_EQ(controllers.size(), 1u);
        controller = controllers[0];
        controller->secondsInFullDay = kShortDay;
        routes = world.FindComponents<AICarRoute6>(true);
        ASSERT_EQ(routes.size(), 2u);
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    bool CityLightsOn() { return controller->AllCityLightsObject->activeInHierarchy(); }
    /// Every AI car's headlights, and their spot beam among the scene's lights.
    bool AllHeadLights(bool on) {
        for (AICarRoute6* route : routes)
            for (SceneObject* lights : route->CarsHeadLights)
                if (!lights || lights->activeInHierarchy() != on) return false;
        int beams = 0;
        for (Light* l : world.system<RenderSettings>().lights()) beams += l->type == LightType::Spot;
        return on ? beams >= 4 : beams == 0;
    }
    SettingsMenu6& Settings() {
        auto menus = world.FindComponents<SettingsMenu6>(true);
        for (Transform* t = &menus.at(0)->transform(); t; t = t->parent()) t->sceneObject().SetActive(true);
        return *menus[0];
    }

    WorldConfig config = Config();
    World world{config};
    DayNightController6* controller = nullptr;
    std::vector<AICarRoute6*> routes;
};

TEST_F(Level1DayNight, ASunsetLightsTheCityAndSwitchingAwayAndBackResumesTheStoredTime) {
    ASSERT_NO_FATAL_FAILURE(Load());
    Frame();
    EXPECT_NEAR(controller->currentTimeOfDay, 0.49f, 0.001f) << "the stored cycle resumes; the level's save kept it";
    EXPECT_FALSE(CityLightsOn());
    EXPECT_TRUE(AllHeadLights(false));
    while (controller->currentTimeOfDay <= 0.5f) Frame();
    Frame();
    EXPECT_TRUE(controller->NightActive);
    EXPECT_TRUE(CityLightsOn());
    EXPECT_TRUE(AllHeadLights(true));
    EXPECT_EQ(world.system<RenderSettings>().sun()->intensity, 0);

    // The settings menu's night button, then its cycle button.
    Frame(30);
    const float reached = controller->currentTimeOfDay;
    SettingsMenu6& settings = Settings();
    settings.DoWork(SettingsMenu6::kFirstTime + PrefValues::TimeFixedNight);
    EXPECT_EQ(world.prefs().GetInt(PrefKeys::TimeSettings, -1), PrefValues::TimeFixedNight);
    EXPECT_EQ(world.prefs().GetFloat(PrefKeys::CurrDayTime, -1), reached);
    Frame(120);
    EXPECT_EQ(controller->currentTimeOfDay, reached) << "fixed night runs no clock";
    EXPECT_TRUE(CityLightsOn());
    settings.DoWork(SettingsMenu6::kFirstTime + PrefValues::TimeCycle);
    EXPECT_NEAR(controller->currentTimeOfDay, reached, 0.001f) << "resumed from the stored time, not 0.13";
    Frame(60);
    EXPECT_GT(controller->currentTimeOfDay, reached);
    EXPECT_TRUE(AllHeadLights(true));

    // And the fixed day puts everything out again.
    settings.DoWork(SettingsMenu6::kFirstTime + PrefValues::TimeFixedDay);
    EXPECT_FALSE(CityLightsOn());
    EXPECT_TRUE(AllHeadLights(false));
    EXPECT_FLOAT_EQ(world.system<RenderSettings>().ambientIntensity, 0.8f);
}

TEST_F(Level1DayNight, TheTruckCarriesTheMiniMapThroughItsTask) {
    ASSERT_NO_FATAL_FAILURE(Load());
    Frame();
    auto cars = world.FindComponents<PlayerCar6>(true);
    ASSERT_EQ(cars.size(), 1u);
    PlayerCar6& truck = *cars[0];
    ASSERT_NE(truck.MiniMapScript, nullptr) << "Level1 wires the vehicle's mini-map";
    MiniMap6& map = *truck.MiniMapScript;
    EXPECT_FALSE(map.sceneObject().activeInHierarchy()) << "no map before a task";
    // What the first task does: its object on, the truck on, then StartTheTask with its icon.
    SceneObject* task = nullptr;
    for (const auto& o : world.objects())
        if (o->name() == "Task1Park") task = o.get();
    ASSERT_NE(task, nullptr);
    task->SetActive(true);
    truck.sceneObject().SetActive(true);
    Transform* icon = task->transform().GetChild(0)->Find("MapIcon1");
    ASSERT_NE(icon, nullptr);
    truck.StartTheTask(icon, false);
    Frame(3);
    EXPECT_TRUE(map.sceneObject().activeInHierarchy());
    EXPECT_EQ(map.PlayerCar, truck.ThisTransform);
    EXPECT_EQ(map.TargetIconsT.back(), icon) << "the task's target fills the last slot";
    EXPECT_TRUE(icon->sceneObject().activeInHierarchy());
    const Vector3 car = truck.ThisTransform->position(), cam = map.MiniCamT->position();
    EXPECT_NEAR(cam.x, car.x, 1e-3f);
    EXPECT_NEAR(cam.z, car.z, 1e-3f);
    EXPECT_GT(map.MiniCam->rect.x, 0.75f) << "in the top-right corner";
    truck.StopTheTask();
    EXPECT_FALSE(map.sceneObject().activeInHierarchy());
    EXPECT_FALSE(icon->sceneObject().activeSelf());
}

} // namespace
} // namespace gw
