// Level-data checks through the real scene loader: write a scene of the given objects into a
// temporary content folder, load it, and read back the error.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

class LevelDataScene : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("gw-leveldata-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        config.contentDir = dir;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    /// Loads a scene of the given objects; the error text, empty when it loaded.
    std::string Load(const std::string& objects) {
        std::ofstream(dir / "scenes" / "Checked.json") << R"({"objects": [)" << objects << "]}";
        World world(config);
        std::string error;
        world.scenes().LoadSceneNow("Checked", &error);
        return error;
    }

    std::filesystem::path dir;
    WorldConfig config;
};

} // namespace gw
