// The scene flow of a player's session through the shipped content, each scene played for a
// few seconds and dumped: nothing of a scene may be reached once it is unloaded (the
// sanitizer build runs this test too, where a read of a freed object fails it).
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/StateDump.h"
#include "platform/io/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;

TEST(SceneFlow, MainMenuFreeModeLevel1FreeModeLevel3LeavesNothingOfAnUnloadedScene) {
    const fs::path data = fs::temp_directory_path() / ("gw-scene-flow-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    WorldConfig config;
    config.contentDir = fs::path(GW_SOURCE_DIR) / "content";
    config.dataDir = data;
    Log::SetQuiet(true);
    {
        World world(config);
        world.prefs().Load();
        world.scenes().LoadBuildList();
        std::string error;
        ASSERT_TRUE(world.scenes().LoadSceneNow("MainMenu", &error)) << error;
        for (const char* scene : {"MainMenu", "FreeMode", "Level1", "FreeMode", "Level3"}) {
            SCOPED_TRACE(scene);
            if (world.scenes().activeSceneName() != scene) world.scenes().LoadScene(scene);
            for (int i = 0; i < 300; ++i) world.Step(kFrame);  // five seconds of play
            ASSERT_EQ(world.scenes().activeSceneName(), scene);
            const std::string dump = StateDump::Text(world);
            EXPECT_NE(dump.find(scene), std::string::npos);
            EXPECT_FALSE(StateDump::DigestLine(world).empty());
        }
    }
    Log::SetQuiet(false);
    fs::remove_all(data);
}

} // namespace
} // namespace gw
