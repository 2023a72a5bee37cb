// The game itself, headless, from the main menu and by touches on named objects only: the
// first run into the free mode and through the career menus to a bought vehicle's level, a
// second run on the same data, the owned-vehicles file as savetool prints it, a vehicle
// driven away, found there at the next start and put back by the reset button, a crane
// truck worked and a cement mixer's pump panel used.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
    /// Starts the game at its main menu with a script from tests/freemode/playthrough, on
    /// the data folder `on` (default: the test's).
    int Play(const std::string& script, const std::string& more = "", const fs::path& on = {}) {
        return Shell(std::string(GW_BIN_DIR) + "/groundwork --headless --input " + GW_SOURCE_DIR +
                     "/tests/freemode/playthrough/" + script + " --data-dir " + (on.empty() ? data : on).string() + " " + more);
    }
    Preferences Prefs() {
        Preferences prefs(data / Preferences::kFileName);
        EXPECT_EQ(prefs.Load(), Preferences::LoadResult::Loaded);
        return prefs;
    }
    persist::OwnedVehiclesData Vehicles(const fs::path& on = {}) {
        auto loaded = persist::OwnedVehiclesFile::Load((on.empty() ? data : on) / "VehiclesDetails.dat");
        EXPECT_TRUE(loaded) << loaded.error();
        return loaded ? loaded.value() : persist::OwnedVehiclesData{};
    }

    /// The object at `path` in an end-state dump (null when the dump has none).
    static nlohmann::json ObjectIn(const fs::path& dump, const std::string& path) {
        std::ifstream in(dump);
        const nlohmann::json state = nlohmann::json::parse(in);
        for (const nlohmann::json& o : state["objects"])
            if (o["path"] == path) return o;
        return nullptr;
    }
    /// Its world Euler angles.
    static nlohmann::json RotationIn(const fs::path& dump, const std::string& path) {
        const nlohmann::json o = ObjectIn(dump, path);
        return o.is_null() ? o : o["rotation"];
    }

    fs::path data;
    std::string output;
};

TEST_F(FreeModePlaythrough, FromTheMainMenuToABoughtVehiclesLevelAndBackTheNextRun) {
    ASSERT_EQ(Play("first-run.txt"), 0) << output;
    {
        Preferences prefs = Prefs();
        EXPECT_EQ(prefs.GetString("CompanyName", ""), "Kestrel Haulage 鹰");
        EXPECT_EQ(prefs.GetInt("Money", -1), 50000 - 40000) << "the cement mixer truck's price";
        EXPECT_EQ(prefs.GetInt("SavedLevel", -1), 5) << "Level5 loaded and saved its own build index";
        EXPECT_EQ(prefs.GetInt("Level5", -1), 0) << "Level5 started fresh";
    }
    EXPECT_EQ(Vehicles().VehiclesIdentitySeq, (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));

    ASSERT_EQ(Shell(std::string(GW_BIN_DIR) + "/savetool dump " + (data / "VehiclesDetails.dat").string()), 0) << output;
    nlohmann::json dump = nlohmann::json::parse(output);
    EXPECT_EQ(dump["class"], "TaskOrganizerFMode6+OwnedVehiclesIdentity");
    EXPECT_EQ(dump["VehiclesIdentitySeq"], nlohmann::json::parse("[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]"));
    EXPECT_EQ(dump["VehiclePrices"], nlohmann::json::parse("[0, 20000, 15000, 30000, 60000, 45000, 25000, 55000, 40000, 35000, 50000, 40000]"));
    EXPECT_EQ(fs::file_size(data / "VehiclesDetails.dat"), 703u + 60 * 12);

    ASSERT_EQ(Play("second-run.txt"), 0) << output;
    Preferences prefs = Prefs();
    EXPECT_EQ(prefs.GetString("CompanyName", ""), "Kestrel Haulage 鹰") << "kept";
    EXPECT_EQ(prefs.GetInt("Money", -1), 10000) << "nothing bought again";
    EXPECT_EQ(prefs.GetInt("SavedLevel", -1), 5) << "the career menu went straight to Level5 (the script's last press is on its start menu)";
    EXPECT_EQ(Vehicles().VehiclesIdentitySeq, (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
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

TEST_F(FreeModePlaythrough, ABoughtCraneTruckWorksItsCraneWindsUpDrivesOnAndIsStillDrivenTheNextRun) {
    constexpr int kCraneTruck = 5;
    const std::string base = "FreeMode/CraneTruckRig/CraneTruckMDM/TruckCrane/CraneBase";
    // The same run cut while the crane is still slewed, on a data folder of its own.
    const fs::path cut = data.string() + "-cut";
    fs::remove_all(cut);
    ASSERT_EQ(Play("crane-truck.txt", "--seconds 17.5 --dump-state " + (cut / "end.json").string(), cut), 0) << output;
    const nlohmann::json slewed = RotationIn(cut / "end.json", base);
    ASSERT_TRUE(slewed.is_array()) << "the dump holds " << base;
    EXPECT_NEAR(slewed[1].get<float>(), 20, 2) << "two seconds of the slew thumb at ten degrees a second";
    const persist::OwnedVehiclesData atSwitch = Vehicles(cut);
    fs::remove_all(cut);
    EXPECT_GT(atSwitch.AllVehiclesPosZ[kCraneTruck], atSwitch.AllVehiclesStartPosZ[kCraneTruck] + 2) << "driven out of its bay";

    ASSERT_EQ(Play("crane-truck.txt", "--dump-state " + (data / "end.json").string()), 0) << output;
    const nlohmann::json straight = RotationIn(data / "end.json", base);
    const nlohmann::json truck = RotationIn(data / "end.json", "FreeMode/CraneTruckRig/CraneTruckMDM");
    ASSERT_TRUE(straight.is_array() && truck.is_array());
    // The dump holds world angles: the base is straight when it points where the truck does,
    // whatever heading the drive on left the truck with.
    const float turned = std::fmod(straight[1].get<float>() - truck[1].get<float>() + 360.0f, 360.0f);
    EXPECT_LT(std::min(turned, 360 - turned), 0.5f) << "wound up: the base is straight";
    persist::OwnedVehiclesData after = Vehicles();
    EXPECT_EQ(after.VehiclesIdentitySeq, (std::vector<int32_t>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(after.CurrentVehicleIdentity, kCraneTruck);
    EXPECT_GT(after.AllVehiclesPosZ[kCraneTruck], atSwitch.AllVehiclesPosZ[kCraneTruck] + 3)
        << "the truck drove on once the crane reported that it had folded";
    EXPECT_EQ(Prefs().GetInt("Money", -1), 50000 - 45000) << "the crane truck's price";

    ASSERT_EQ(Play("crane-truck-again.txt"), 0) << output;
    persist::OwnedVehiclesData again = Vehicles();
    EXPECT_EQ(again.VehiclesIdentitySeq[kCraneTruck], 1) << "still owned";
    EXPECT_EQ(again.CurrentVehicleIdentity, kCraneTruck);
    EXPECT_GT(again.AllVehiclesPosZ[kCraneTruck], after.AllVehiclesPosZ[kCraneTruck] + 3)
        << "the next run drives the crane truck from where it was left";
}

TEST_F(FreeModePlaythrough, ABoughtCementMixerIsDrivenWithItsPumpPanelWhichChoosesTheChute) {
    constexpr int kCementMixer = 11;
    // The script touches the selection button: it stops with an error if the panel is not shown.
    ASSERT_EQ(Play("mixer-pour.txt", "--dump-state " + (data / "end.json").string()), 0) << output;
    EXPECT_NE(output.find("ended: quit requested"), std::string::npos) << output;
    const std::string panel = "FreeMode/CementMixerRig/ControlsCamera/Pedals/PumpControls";
    EXPECT_EQ(ObjectIn(data / "end.json", panel)["active"], true) << "the panel shows while the mixer is driven";
    const nlohmann::json button = ObjectIn(data / "end.json", panel + "/PumpSelect/SelectPumpButton");
    const nlohmann::json chute = ObjectIn(data / "end.json", panel + "/PumpSelect/TrayMarker");
    ASSERT_TRUE(button.is_object() && chute.is_object());
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(button["position"][axis].get<float>(), chute["position"][axis].get<float>(), 1e-3) << "the chute is chosen";
    persist::OwnedVehiclesData after = Vehicles();
    EXPECT_EQ(after.VehiclesIdentitySeq[kCementMixer], 1);
    EXPECT_EQ(after.CurrentVehicleIdentity, kCementMixer);
    EXPECT_EQ(Prefs().GetInt("Money", -1), 50000 - 40000) << "the mixer's price";
}

} // namespace
} // namespace gw
