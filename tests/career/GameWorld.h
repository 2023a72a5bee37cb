#pragma once
// The game's own world on the repository's content and a test's data folder, with its
// preferences read and its build list loaded: what a level run starts from.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw::careertest {

inline std::unique_ptr<World> OpenGameWorld(const std::filesystem::path& data) {
    WorldConfig config;
    config.contentDir = std::filesystem::path(GW_SOURCE_DIR) / "content";
    config.dataDir = data;
    auto world = std::make_unique<World>(config);
    world->prefs().Load();
    world->scenes().LoadBuildList();
    return world;
}

/// A level played in the test's process at 60 frames per second from a fresh data folder
/// (named after `tag` and the process), with taps on buttons where they show on screen.
class LevelRun : public ::testing::Test {
protected:
    explicit LevelRun(const std::string& tag)
        : data(std::filesystem::temp_directory_path() / ("gw-" + tag + "-" + std::to_string(::getpid()))) {}
    void SetUp() override {
        std::filesystem::remove_all(data);
        world = OpenGameWorld(data);
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(data);
    }
    /// Loads a scene of the build list and runs 0.2 s of it.
    void Load(const char* scene) {
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow(scene, &error)) << error;
        Seconds(0.2f);
    }
    void Seconds(float s) { world->RunFrames(static_cast<int>(s * 60 + 0.5f), 1.0f / 60); }
    SceneObject& Object(const char* name) {
        SceneObject* o = world->Find(name);
        if (!o) ADD_FAILURE() << "no active object " << name;
        return *o;
    }
    Vector2 At(const char* name) {
        auto p = world->screenPointOf(Object(name));
        if (!p) ADD_FAILURE() << name << " is not on screen";
        return p.value_or(Vector2{});
    }
    void Tap(const char* name) {
        const Vector2 p = At(name);  // a button may close its menu as it is pressed
        world->input().TouchBegan(0, p);
        Seconds(0.05f);
        world->input().TouchEnded(0, p);
        Seconds(0.05f);
    }

    std::filesystem::path data;
    std::unique_ptr<World> world;
};

} // namespace gw::careertest
