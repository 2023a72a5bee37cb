// The shipped Level1 content, checked where a layout mistake would silently break a menu.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <filesystem>
#include <unistd.h>

#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "shell/SettingsMenu6.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

TEST(Level1Content, EverySettingsButtonShowsItsOwnTickMark) {
    WorldConfig config;
    config.contentDir = fs::path(GW_SOURCE_DIR) / "content";
    config.dataDir = fs::temp_directory_path() / ("gw-level1-content-" + std::to_string(::getpid()));
    World world(config);
    ASSERT_TRUE(world.scenes().LoadBuildList());
    std::string error;
    ASSERT_TRUE(world.scenes().LoadSceneNow("Level1", &error)) << error;
    auto menus = world.FindComponents<SettingsMenu6>(true);
    ASSERT_EQ(menus.size(), 1u);
    // The tick marks are built when the menu is first switched on.
    for (Transform* t = &menus[0]->transform(); t; t = t->parent()) t->sceneObject().SetActive(true);
    ASSERT_EQ(menus[0]->AllTickMarks.size(), 11u) << "one per button";
    for (SceneObject* tick : menus[0]->AllTickMarks) {
        ASSERT_NE(tick, nullptr);
        // A label in the tick's place would make the current choice invisible.
        EXPECT_TRUE(tick->name().ends_with("Tick")) << tick->name();
    }
    fs::remove_all(config.dataDir);
}

} // namespace
} // namespace gw
