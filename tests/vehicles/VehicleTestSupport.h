// A scene with one truck from the shipped template, a world camera and a ground, stepped
// one physics step per frame; fingers press controls where they appear on screen.
#pragma once
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/VariableHolder6.h"
#include "platform/io/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "vehicles/MainCamera6.h"
#include "vehicles/PlayerCar6.h"

namespace gw::vehicletest {

namespace fs = std::filesystem;

constexpr float kFrame = 0.02f;  ///< one physics step per frame
constexpr int kControlsLayer = 5;  ///< the truck template's controls

class VehicleWorld : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gw-vehicle-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        for (const char* t : {"Truck", "TruckRig", "KRVBridge", "KRVTools"})
            fs::copy_file(Shipped("templates") / (std::string(t) + ".json"), dir / "templates" / (std::string(t) + ".json"));
        fs::create_directory_symlink(Shipped("sounds"), dir / "sounds");
        config.contentDir = dir;
        config.dataDir = dir / "data";
        Log::SetQuiet(true);
        Log::SetSink([this](std::string_view level, std::string_view line) {
            if (level != "info") problems.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetSink({});
        Log::SetQuiet(false);
        world.reset();
        fs::remove_all(dir);
    }
    static fs::path Shipped(const char* folder) { return fs::path(GW_SOURCE_DIR) / "content" / folder; }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }

    /// The truck's scene: the template instance (object 2, its vehicle renamed), a world
    /// camera that does not draw the controls layer, and a ground.
    static nlohmann::json TruckScene(const std::string& vehicleName) {
        using nlohmann::json;
        json cam = {{"id", 1}, {"name", "MainCamera"}, {"position", {0, 5, -12}},
                    {"components", {{{"type", "Camera"}, {"fields", {{"cullingMask", 0xFFFFFFFFu ^ (1u << kControlsLayer)}}}},
                                    {{"type", "MainCamera6"}, {"fields", {{"VariableHolderScript", {{"ref", "2/1/3"}}}}}}}}};
        json rig = {{"id", 2}, {"template", "Truck"}, {"name", "TruckRig"},
                    {"overrides", {{{"object", "1/2"}, {"name", vehicleName},
                                    {"components", {{"PlayerCar6", {{"MainCamScript", {{"ref", 1}}}}},
                                                    {"PlayerCarOptions6", {{"MainCam", {{"ref", 1}}}}}}}}}}};
        json ground = {{"id", 3}, {"name", "Ground"}, {"position", {0, -0.5, 0}},
                       {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {400, 1, 400}}}}}}}};
        return {{"objects", {cam, rig, ground}}};
    }

    /// Loads the truck scene; the vehicle is called `vehicleName` (its kind is in the name).
    /// `extra` objects join the scene; `before` runs on the new world before the load.
    PlayerCar6& Start(const std::string& vehicleName = "Truck", int steerID = 0, nlohmann::json extra = nlohmann::json::array(),
                      const std::function<void(World&)>& before = {}) {
        nlohmann::json scene = TruckScene(vehicleName);
        for (auto& o : extra) scene["objects"].push_back(o);
        for (auto& o : rigOverrides) scene["objects"][1]["overrides"].push_back(o);
        scene["objects"][1]["position"] = {rigPosition.x, rigPosition.y, rigPosition.z};
        Write("scenes/Drive.json", scene.dump());
        world = std::make_unique<World>(config);
        if (before) before(*world);
        world->prefs().SetInt("SteerID", steerID);
        std::string error;
        EXPECT_TRUE(world->scenes().LoadSceneNow("Drive", &error)) << error;
        car = Object(vehicleName).GetComponent<PlayerCar6>();
        holder = world->FindComponent<VariableHolder6>();
        chase = world->FindComponent<MainCamera6>();
        Frames(1);
        return *car;
    }

    SceneObject& Object(const std::string& name) {
        for (auto& o : world->objects())
            if (o->name() == name && !o->destroyed()) return *o;
        ADD_FAILURE() << "no object " << name;
        static SceneObject* none = nullptr;
        return *none;
    }
    template <class T> T& Get(const std::string& name) {
        T* c = Object(name).GetComponent<T>();
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    /// Where the named control appears on screen, through the camera that draws it.
    Vector2 ScreenOf(const std::string& name) {
        auto p = world->screenPointOf(Object(name));
        EXPECT_TRUE(p) << name << " is not on screen";
        return p.value_or(Vector2{});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    /// A finger touches down on a control (or at a point) and one frame runs.
    void Press(int finger, const std::string& control) { PressAt(finger, ScreenOf(control)); }
    void PressAt(int finger, Vector2 at) {
        world->input().TouchBegan(finger, at);
        Frames(1);
    }
    void MoveTo(int finger, Vector2 at) {
        world->input().TouchMoved(finger, at);
        Frames(1);
    }
    void Lift(int finger) {
        const Touch* t = world->input().FindTouch(finger);
        world->input().TouchEnded(finger, t ? t->position : Vector2{});
        Frames(1);
    }

    fs::path dir;
    WorldConfig config;
    nlohmann::json rigOverrides = nlohmann::json::array();  ///< more overrides of the truck instance
    Vector3 rigPosition;  ///< where the truck instance stands
    std::unique_ptr<World> world;
    PlayerCar6* car = nullptr;
    VariableHolder6* holder = nullptr;
    MainCamera6* chase = nullptr;
    std::vector<std::string> problems;  ///< warnings and errors logged
};

} // namespace gw::vehicletest
