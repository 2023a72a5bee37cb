// A career level built in code: its own content folder (an empty scene named after the
// level, the build list, the ad gateway's templates), a data folder, and every warning or
// error logged kept for the checks.
#pragma once
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw::careertest {

namespace fs = std::filesystem;

constexpr float kFrame = 0.02f;  ///< one physics step per frame

class CareerWorld : public ::testing::Test {
protected:
    static constexpr const char* kLevel = "Level7";
    static constexpr int kLevelIndex = 12;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("gw-career-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        for (const char* t : {"KRVBridge", "KRVTools"})
            fs::copy_file(fs::path(GW_SOURCE_DIR) / "content/templates" / (std::string(t) + ".json"),
                          dir / "templates" / (std::string(t) + ".json"));
        for (const char* scene : {kLevel, "Other", "MainMenu"}) Write(std::string("scenes/") + scene + ".json", R"({"objects": []})");
        Write("build.json", R"({"0": "MainMenu", "12": "Level7", "31": "Other"})");
        config.contentDir = dir;
        config.dataDir = dir / "data";
        fs::create_directories(config.dataDir);
        Log::SetQuiet(true);
        Log::SetSink([this](std::string_view level, std::string_view line) {
            lines.emplace_back(line);
            if (level != "info") problems.emplace_back(line);
        });
        NewWorld();
    }
    void TearDown() override {
        world.reset();
        Log::SetSink({});
        Log::SetQuiet(false);
        fs::remove_all(dir);
    }

    /// A new run of the game on the same data folder, in the level scene (the preferences
    /// of the previous run are saved first, as at quit).
    void NewWorld(const std::string& scene = kLevel) {
        if (world) world->prefs().Save();
        world.reset();
        controls = nullptr;
        world = std::make_unique<World>(config);
        world->prefs().Load();
        world->scenes().LoadBuildList();
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow(scene, &error)) << error;
    }

    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
    fs::path SaveFile(const std::string& level = kLevel) const { return config.dataDir / (level + ".dat"); }
    Preferences& prefs() { return world->prefs(); }

    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr, bool active = true) {
        return world->CreateObject(name, parent ? &parent->transform() : nullptr, active);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    /// The orthographic controls camera at the origin, looking along +Z.
    Camera& ControlsCamera() {
        if (!controls) {
            controls = &Make("ControlsCamera").AddComponent<Camera>();
            controls->orthographic = true;
        }
        return *controls;
    }
    /// A button: a box collider 2 units in front of the controls camera, at (x, y).
    SceneObject& Button(const std::string& name, SceneObject* parent, float x, float y) {
        SceneObject& b = Make(name, parent);
        b.transform().setPosition({x, y, 2});
        b.AddComponent<BoxCollider>();
        return b;
    }
    /// A finger taps the button (began in one frame, lifted in the next).
    void Tap(SceneObject& button, int finger = 0) {
        Vector3 p = ControlsCamera().WorldToScreenPoint(button.transform().position());
        world->input().TouchBegan(finger, {p.x, p.y});
        Frames(1);
        world->input().TouchEnded(finger, {p.x, p.y});
        Frames(1);
    }
    bool Logged(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path dir;
    WorldConfig config;
    std::unique_ptr<World> world;
    Camera* controls = nullptr;
    std::vector<std::string> lines;
    std::vector<std::string> problems;
};

} // namespace gw::careertest
