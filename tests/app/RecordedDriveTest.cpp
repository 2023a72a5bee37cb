// A recorded drive of Level1 (real driving: pedals and steering buttons pressed by keys
// through the desktop's input translator, at uneven frame times) replayed headless. A change
// to the vehicle's handling, the physics or the frame loop that would leave the level
// unfinishable makes it miss its bays. Re-record it with
// GW_KEEP_DRIVE=$PWD/tests/app/drives/level1-drive.txt build/bin/app_tests --gtest_filter='DesktopDrive*'
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/prefs/Preferences.h"

namespace {

namespace fs = std::filesystem;

TEST(RecordedDrive, Level1DrivenByTheKeyboardStillFinishesEveryTask) {
    const fs::path data = fs::temp_directory_path() / ("gw-recorded-drive-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    {
        // The player had chosen the steering buttons in the settings.
        gw::Preferences prefs(data / gw::Preferences::kFileName);
        prefs.SetInt("SteerID", 1);
        ASSERT_TRUE(prefs.Save());
    }
    // Appended piece by piece: GCC 12 misreads a chain of + on literals as out of bounds.
    std::string cmd = GW_BIN_DIR;
    cmd += "/groundwork --headless --input ";
    cmd += GW_SOURCE_DIR;
    cmd += "/tests/app/drives/level1-drive.txt --data-dir ";
    cmd += data.string();
    cmd += " 2>&1";
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
    int raw = pclose(p);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
    EXPECT_NE(output.find("scene Level1"), std::string::npos) << output;
    EXPECT_NE(output.find("ended: quit requested"), std::string::npos) << output;

    gw::Preferences prefs(data / gw::Preferences::kFileName);
    ASSERT_EQ(prefs.Load(), gw::Preferences::LoadResult::Loaded);
    EXPECT_EQ(prefs.GetInt("Level1", -1), 99) << "every task finished\n" << output;
    EXPECT_EQ(prefs.GetInt("Money", -1), 1000 + 1500 + 2000) << "the three rewards were paid";
    fs::remove_all(data);
}

} // namespace
