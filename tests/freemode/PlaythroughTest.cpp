// The game itself, headless, from the main menu and by touches on named objects only: the
// first run into the free mode and through the career menus to a bought vehicle's level, a
// second run on the same data, the owned-vehicles file as savetool prints it, and a vehicle
// driven away, found there at the next start and put back by the reset button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "persist/OwnedVehiclesFile.h"
#include "platform/prefs/Preferences.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

class FreeModePlaythrough : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("gw-fm-playthrough-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
        ASSERT_TRUE(fs::exists(fs::path(GW_BIN_DIR) / "groundwork")) << "build the groundwork target first";
    }
    void TearDown() override { fs::remove_all(data); }

    /// Runs a command; returns its exit status and keeps its output.
    int Shell(const std::string& cmd) {
        output.clear();
        FILE* p = popen((cmd + " 2>&1").c_str(), "r");
        std::array<char, 4096> buf;
        while (size_t n = fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
        int raw = pclose(p);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    /// Starts the game at its main menu with a script from tests/freemode/playthrough.
    int Play(const std::string& script) {
        return Shell(std::string(GW_BIN_DIR) + "/groundwork --headless --input " + GW_SOURCE_DIR +
                     "/tests/freemode/playthrough/" + script + " --data-dir " + data.string());
    }
    Preferences Prefs() {
        Preferences prefs(data / Preferences::kFileName);
        EXPECT_EQ(prefs.Load(), Preferences::LoadResult::Loaded);
        return prefs;
    }
    persist::OwnedVehiclesData Vehicles() {
        auto loaded = persist::OwnedVehiclesFile::Load(data / "VehiclesDetails.dat");
        EXPECT_TRUE(loaded) << loaded.error();
        return loaded ? loaded.value() : persist::OwnedVehiclesData{};
    }

    fs::path data;
    std::string output;
};

TEST_F(FreeModePlaythrough, FromTheMainMenuToABoughtVehiclesLevelAndBackTheNextRun) {
    ASSERT_EQ(Play("first-run.txt"), 0) << output;
    {
        Preferences prefs = Prefs();
        EXPECT_EQ(prefs.GetString("CompanyName", ""), "Kestrel Haulage 鹰");
        EXPECT_EQ(prefs.GetInt("Money", -1), 50000 - 20000) << "the cargo truck's price";
        EXPECT_EQ(prefs.GetInt("SavedLevel", -1), 1) << "Level1 loaded and saved its own build index";
        EXPECT_EQ(prefs.GetInt("Level1", -1), 0) << "Level1 started fresh";
    }
    EXPECT_EQ(Vehicles().VehiclesIdentitySeq, (std::vector<int32_t>{1, 1, 0, 0, 0, 0, 0}));

    ASSERT_EQ(Shell(std::string(GW_BIN_DIR) + "/savetool dump " + (data / "VehiclesDetails.dat").string()), 0) << output;
    nlohmann::json dump = nlohmann::json::parse(output);
    EXPECT_EQ(dump["class"], "TaskOrganizerFMode6+OwnedVehiclesIdentity");
    EXPECT_EQ(dump["VehiclesIdentitySeq"], nlohmann::json::parse("[1, 1, 0, 0, 0, 0, 0]"));
    EXPECT_EQ(dump["VehiclePrices"], nlohmann::json::parse("[0, 20000, 15000, 30000, 60000, 45000, 25000]"));
    EXPECT_EQ(fs::file_size(data / "VehiclesDetails.dat"), 703u + 60 * 7);

    ASSERT_EQ(Play("second-run.txt"), 0) << output;
    Preferences prefs = Prefs();
    EXPECT_EQ(prefs.GetString("CompanyName", ""), "Kestrel Haulage 鹰") << "kept";
    EXPECT_EQ(prefs.GetInt("Money", -1), 30000) << "nothing bought again";
    EXPECT_EQ(prefs.GetInt("SavedLevel", -1), 1) << "the career menu went straight to Level1 (the script's last press is on its start menu)";
    EXPECT_EQ(Vehicles().VehiclesIdentitySeq, (std::vector<int32_t>{1, 1, 0, 0, 0, 0, 0}));
}

TEST_F(FreeModePlaythrough, ADrivenTruckIsFoundWhereItWasLeftUntilTheResetButtonPutsItBack) {
    ASSERT_EQ(Play("drive-away.txt"), 0) << output;
    persist::OwnedVehiclesData left = Vehicles();
    const float bayZ = left.AllVehiclesStartPosZ[0];
    ASSERT_GT(left.AllVehiclesPosZ[0], bayZ + 5) << "the truck drove north out of its bay";

    ASSERT_EQ(Play("reset.txt"), 0) << output;
    persist::OwnedVehiclesData reset = Vehicles();
    EXPECT_NEAR(reset.AllVehiclesPosZ[0], bayZ, 0.5f) << "back at its start";
    EXPECT_NEAR(reset.AllVehiclesPosX[0], reset.AllVehiclesStartPosX[0], 0.5f);
}

} // namespace
} // namespace gw
