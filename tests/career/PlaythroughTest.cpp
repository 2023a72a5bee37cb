// Level1 played by the game itself, headless, from input scripts: the whole level, a quit in
// the middle of task 2 followed by a new start of the scene, and the saved bytes of every
// script against the files a known-good build wrote (optimisations must not change play).
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "persist/LevelSaveFile.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

class Playthrough : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("gw-playthrough-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
        ASSERT_TRUE(fs::exists(fs::path(GW_BIN_DIR) / "groundwork")) << "build the groundwork target first";
    }
    void TearDown() override { fs::remove_all(data); }

    /// Runs a level headless with a script from tests/career/playthrough; returns the exit status.
    int Play(const std::string& script, const std::string& scene = "Level1", int seconds = 30) {
        std::string cmd = std::string(GW_BIN_DIR) + "/groundwork --headless --scene " + scene + " --seconds " + std::to_string(seconds) +
                          " --input " + std::string(GW_SOURCE_DIR) + "/tests/career/playthrough/" + script + " --data-dir " + data.string() +
                          " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::array<char, 4096> buf;
        while (size_t n = fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
        int raw = pclose(p);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    Preferences Prefs() {
        Preferences prefs(data / Preferences::kFileName);
        EXPECT_EQ(prefs.Load(), Preferences::LoadResult::Loaded);
        return prefs;
    }

    /// What the level completion menu leaves: the money, the progress and done-once keys,
    /// the scene to return to, and a level file of `normal` objects and `enabDisab` switches.
    void ExpectCompleted(const std::string& level, int money, int normal, int enabDisab) {
        Preferences prefs = Prefs();
        EXPECT_EQ(prefs.GetInt("Money", -1), money) << "no pause menu: no starting balance";
        EXPECT_EQ(prefs.GetInt(level, -1), 99);
        EXPECT_EQ(prefs.GetInt(level + "DoneOnce", -1), 1);
        EXPECT_EQ(prefs.GetInt("SavedLevel", -1), 31);
        EXPECT_EQ(fs::file_size(data / (level + ".dat")), 342u + 28 * normal + 4 * enabDisab);
    }

    fs::path data;
    std::string output;
};

TEST_F(Playthrough, WholeLevelPaysTheThreeRewardsAndCompletesIt) {
    ASSERT_EQ(Play("level1.txt"), 0) << output;
    // One normal object (the truck) and one enable/disable object (the parcels).
    ExpectCompleted("Level1", 1000 + 1500 + 2000, 1, 1);
    auto saved = persist::LevelSaveFile::Load(data / "Level1.dat");
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved.value().EnabDisabObjectsStatus, (std::vector<int32_t>{1})) << "the parcels were on board at the end";
    EXPECT_NEAR(saved.value().posx[0], -42, 0.5) << "the truck stands in the last bay";
}

TEST_F(Playthrough, Level4DigsLoadsTheDumperFillsThePitTopsUpAndLeavesByTheGate) {
    ASSERT_EQ(Play("level4.txt", "Level4", 94), 0) << output;
    EXPECT_NE(output.find("ended: quit requested"), std::string::npos) << output;
    // One normal object (the dumper truck) and one enable/disable object (the levelled pit).
    ExpectCompleted("Level4", 2000 + 2500 + 500 + 1500 + 1000, 1, 1);
    auto saved = persist::LevelSaveFile::Load(data / "Level4.dat");
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved.value().EnabDisabObjectsStatus, (std::vector<int32_t>{1})) << "the pit was filled and levelled";
}

TEST_F(Playthrough, Level5PoursTheFoundationWithTheBoomAndThePathWithTheChute) {
    ASSERT_EQ(Play("level5.txt", "Level5", 38), 0) << output;
    EXPECT_NE(output.find("ended: quit requested"), std::string::npos) << output;
    // One normal object (the mixer) and two enable/disable objects (the finished slabs).
    ExpectCompleted("Level5", 3000 + 2000 + 1000, 1, 2);
    auto saved = persist::LevelSaveFile::Load(data / "Level5.dat");
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved.value().EnabDisabObjectsStatus, (std::vector<int32_t>{1, 1})) << "both slabs were finished";
}

TEST_F(Playthrough, Level6WinchesBothCarsInAndEndsAtTheDepot) {
    ASSERT_EQ(Play("level6.txt", "Level6", 29), 0) << output;
    EXPECT_NE(output.find("ended: quit requested"), std::string::npos) << output;
    // Three normal objects (the truck and the two cars), no enable/disable objects.
    ExpectCompleted("Level6", 3000 + 3000 + 1000, 3, 0);
    auto saved = persist::LevelSaveFile::Load(data / "Level6.dat");
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_GT(saved.value().posz[1], 4) << "the first car was winched into its drop-off (from z 0)";
}

TEST_F(Playthrough, QuitDuringTaskTwoResumesThereWithTheObjectsSavedAfterTaskOne) {
    ASSERT_EQ(Play("quit-in-task2.txt"), 0) << output;
    EXPECT_EQ(Prefs().GetInt("Level1", -1), 1) << "task 2 was running";
    auto saved = persist::LevelSaveFile::Load(data / "Level1.dat");
    ASSERT_TRUE(saved) << saved.error();

    // Start the scene again, as the main menu's play button would.
    WorldConfig config;
    config.contentDir = fs::path(GW_SOURCE_DIR) / "content";
    config.dataDir = data;
    World world(config);
    world.prefs().Load();
    world.scenes().LoadBuildList();
    std::string error;
    ASSERT_TRUE(world.scenes().LoadSceneNow("Level1", &error)) << error;
    world.Step(0.02f);
    EXPECT_EQ(world.Find("LevelStartMenu"), nullptr) << "no level start menu when resuming";
    EXPECT_NE(world.Find("Task2Roll"), nullptr) << "task 2 runs at once";
    EXPECT_EQ(world.Find("Task1Park"), nullptr);
    SceneObject* truck = world.Find("Truck");
    ASSERT_NE(truck, nullptr);
    Vector3 at = truck->transform().position();
    EXPECT_NEAR(at.x, saved.value().posx[0], 0.05f) << "where task 1 left it";
    EXPECT_NEAR(at.z, saved.value().posz[0], 0.05f);
    EXPECT_NEAR(at.z, 10, 0.5f) << "the bay of task 1";
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Each script's level file and preferences, byte for byte, as stored in
/// tests/career/playthrough/expected/<script>/. A change that is meant to alter play (new
/// physics tuning, a new task) rewrites them: run the script as Play does and copy the two
/// files over, after checking the new end state by hand (savetool dump).
TEST_F(Playthrough, EveryScriptSavesTheStoredBytes) {
    for (const char* script : {"level1", "quit-in-task2", "drive"}) {
        SCOPED_TRACE(script);
        fs::remove_all(data);
        output.clear();
        ASSERT_EQ(Play(std::string(script) + ".txt"), 0) << output;
        fs::path expected = fs::path(GW_SOURCE_DIR) / "tests/career/playthrough/expected" / script;
        for (const char* file : {"Level1.dat", "prefs.json"}) {
            std::string want = Bytes(expected / file);
            ASSERT_FALSE(want.empty()) << "missing " << (expected / file);
            EXPECT_TRUE(Bytes(data / file) == want) << file << " differs from " << (expected / file);
        }
    }
}

} // namespace
} // namespace gw
