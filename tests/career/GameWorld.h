#pragma once
// The game's own world on the repository's content and a test's data folder, with its
// preferences read and its build list loaded: what a level run starts from.
#include <filesystem>
#include <memory>

#include "platform/prefs/Preferences.h"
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

} // namespace gw::careertest
