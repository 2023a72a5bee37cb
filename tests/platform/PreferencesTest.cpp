#include "platform/prefs/Preferences.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/Log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace gw {
namespace {

namespace fs = std::filesystem;
using Result = Preferences::LoadResult;

/// A fresh data directory per test, and the debug log captured instead of printed.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("gw-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::SetQuiet(true);
        Log::SetSink([this](std::string_view, std::string_view line) { log_ += std::string(line) + "\n"; });
    }
    void TearDown() override {
        Log::SetSink({});
        Log::SetQuiet(false);
        fs::remove_all(dir_);
    }

    fs::path File() const { return dir_ / Preferences::kFileName; }
    fs::path Backup() const { return dir_ / "prefs.json.bak"; }

    static std::string Read(const fs::path& p) { return AtomicFile::ReadText(p).value_or("<missing>"); }
    static void WriteRaw(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }

    /// A store with two saved values, so that the file and its backup exist.
    void SaveKnownGood() {
        Preferences prefs(File());
        prefs.Load();
        prefs.SetInt("Money", 1234);
        prefs.SetString("CompanyName", "Acme");
        ASSERT_TRUE(prefs.Save());
    }

    fs::path dir_;
    std::string log_;
};

TEST_F(PreferencesTest, MissingFileStartsEmptySilentlyAndEachReadNamesItsDefault) {
    Preferences prefs(File());
    EXPECT_EQ(prefs.Load(), Result::Missing);
    EXPECT_EQ(log_, "");
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(prefs.GetInt("SavedLevel"), 0);  // an int read without a default uses 0
    EXPECT_EQ(prefs.GetInt("SavedLevel", 31), 31);
    EXPECT_EQ(prefs.GetFloat("CurrDayTime", 0.13f), 0.13f);
    EXPECT_EQ(prefs.GetString("CompanyName", "none"), "none");
    EXPECT_FALSE(prefs.HasKey("SavedLevel"));
}

TEST_F(PreferencesTest, AReadOfAnotherTypeReturnsTheDefaultAndAWriteReplacesTheType) {
    Preferences prefs(File());
    prefs.SetInt("k", 7);
    EXPECT_EQ(prefs.GetFloat("k", -1.0f), -1.0f);  // no conversion from int
    EXPECT_EQ(prefs.GetString("k", "d"), "d");
    EXPECT_TRUE(prefs.HasKey("k"));
    prefs.SetFloat("k", 2.5f);
    EXPECT_EQ(prefs.GetInt("k", -1), -1);  // no truncation of the float either
    EXPECT_EQ(prefs.GetFloat("k", 0.0f), 2.5f);
    prefs.SetString("k", "x");
    EXPECT_EQ(prefs.GetFloat("k", 0.0f), 0.0f);
    EXPECT_EQ(prefs.GetString("k", ""), "x");
}

TEST_F(PreferencesTest, SavedValuesReloadWithTheirTypeAndExactBits) {
    const float floats[] = {0.13f, 0.4f, 1.0f, -0.0f, 1.0f / 3.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::nextafter(0.1f, 1.0f),  // a value whose shortest text is long
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const int32_t ints[] = {0, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    const std::string strings[] = {"", "Acme \"Digging\" Co.\n\\ltd", "\xe5\x85\xac\xe5\x8f\xb8"};
    {
        Preferences prefs(File());
        for (size_t i = 0; i < std::size(floats); ++i) prefs.SetFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(ints); ++i) prefs.SetInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(strings); ++i) prefs.SetString("s" + std::to_string(i), strings[i]);
        prefs.SetFloat("whole", 1.0f);  // a float with an integral value must not come back as an int
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.IsDirty());
    }
    Preferences prefs(File());
    ASSERT_EQ(prefs.Load(), Result::Loaded);
    for (size_t i = 0; i < std::size(floats); ++i) {
        SCOPED_TRACE(floats[i]);
        float got = prefs.GetFloat("f" + std::to_string(i), 42.0f);
        EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(floats[i]));
    }
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(prefs.GetInt("i" + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i) EXPECT_EQ(prefs.GetString("s" + std::to_string(i), "?"), strings[i]);
    EXPECT_EQ(prefs.GetFloat("whole", 0.0f), 1.0f);
    EXPECT_EQ(prefs.GetInt("whole", -5), -5);
    EXPECT_EQ(prefs.GetFloat("i0", -5.0f), -5.0f);  // and an int stays an int
    // The file is for people too: a float shows in its short form.
    EXPECT_NE(Read(File()).find("\"f0\": 0.13,"), std::string::npos) << Read(File());
}

TEST_F(PreferencesTest, SaveIfDirtyPersistsPendingWritesAsAtQuit) {
    Preferences prefs(File());
    prefs.Load();
    EXPECT_TRUE(prefs.SaveIfDirty());  // nothing pending is not a failure
    EXPECT_FALSE(fs::exists(File()));  // and writes nothing
    prefs.SetInt("help1", 1);
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_TRUE(prefs.SaveIfDirty());
    EXPECT_FALSE(prefs.IsDirty());

    Preferences next(File());
    ASSERT_EQ(next.Load(), Result::Loaded);
    EXPECT_EQ(next.GetInt("help1"), 1);
}

TEST_F(PreferencesTest, AWriteThatIsNeverSavedIsLost) {
    SaveKnownGood();
    {
        Preferences prefs(File());
        prefs.Load();
        prefs.SetInt("Money", 99);
    }  // destroyed without a save, as in a crash
    Preferences prefs(File());
    prefs.Load();
    EXPECT_EQ(prefs.GetInt("Money"), 1234);
}

TEST_F(PreferencesTest, AnUnreadableFileIsSetAsideAndTheLastGoodCopyLoaded) {
    const std::string valid = "{\"version\": 1, \"int\": {\"Money\": 5}}";
    const struct {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"empty", ""},
        {"torn", valid.substr(0, valid.size() / 2)},
        {"garbage", std::string("\x00\xff\x13garbage", 10)},
        {"top level is an array", "[1, 2]"},
        {"no version", "{\"int\": {\"Money\": 5}}"},
        {"unknown version", "{\"version\": 2, \"int\": {\"Money\": 5}}"},
        {"section is not an object", "{\"version\": 1, \"int\": [5]}"},
        {"int holds a string", "{\"version\": 1, \"int\": {\"Money\": \"5\"}}"},
        {"int holds a fraction", "{\"version\": 1, \"int\": {\"Money\": 5.5}}"},
        {"int out of range", "{\"version\": 1, \"int\": {\"Money\": 2147483648}}"},
        {"float out of range", "{\"version\": 1, \"float\": {\"CurrDayTime\": 1e39}}"},
        {"float holds a word", "{\"version\": 1, \"float\": {\"CurrDayTime\": \"noon\"}}"},
        {"key of two types", "{\"version\": 1, \"int\": {\"k\": 1}, \"string\": {\"k\": \"a\"}}"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        for (bool withBackup : {true, false}) {
            SCOPED_TRACE(withBackup ? "with backup" : "without backup");
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            SaveKnownGood();
            if (!withBackup) fs::remove(Backup());
            WriteRaw(File(), c.bytes);
            log_.clear();

            Preferences prefs(File());
            EXPECT_EQ(prefs.Load(), withBackup ? Result::RecoveredFromBackup : Result::StartedEmpty);
            EXPECT_EQ(prefs.GetInt("Money", -1), withBackup ? 1234 : -1);
            EXPECT_EQ(prefs.GetString("CompanyName", ""), withBackup ? "Acme" : "");
            EXPECT_EQ(Read(dir_ / "prefs.json.bad-1"), c.bytes);  // kept byte for byte
            EXPECT_NE(log_.find("cannot read"), std::string::npos) << log_;
            EXPECT_NE(log_.find("prefs.json.bad-1"), std::string::npos) << log_;
            // The good copy is back in place, so a run that saves nothing loses nothing.
            Preferences next(File());
            EXPECT_EQ(next.Load(), withBackup ? Result::Loaded : Result::Missing);
            EXPECT_EQ(next.GetInt("Money", -1), withBackup ? 1234 : -1);
        }
    }
}

TEST_F(PreferencesTest, TheBackupHoldsTheLatestSaveAndAHandEditedFileThatLoaded) {
    SaveKnownGood();
    {
        Preferences prefs(File());
        prefs.Load();
        prefs.SetInt("Money", 777);
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(Read(Backup()), Read(File()));
    // A maintainer edits the file by hand; once it has loaded, it is the good copy.
    WriteRaw(File(), "{\"version\": 1, \"int\": {\"Money\": 888}}");
    {
        Preferences prefs(File());
        ASSERT_EQ(prefs.Load(), Result::Loaded);
    }
    WriteRaw(File(), "{\"version\": 1, \"int\": {\"Money\": 8");  // then it tears
    Preferences prefs(File());
    EXPECT_EQ(prefs.Load(), Result::RecoveredFromBackup);
    EXPECT_EQ(prefs.GetInt("Money"), 888);
}

TEST_F(PreferencesTest, EarlierSetAsideFilesAreNeverOverwritten) {
    SaveKnownGood();
    WriteRaw(dir_ / "prefs.json.bad-1", "first damage");
    WriteRaw(File(), "second damage");
    WriteRaw(Backup(), "damaged backup");

    Preferences prefs(File());
    EXPECT_EQ(prefs.Load(), Result::StartedEmpty);
    EXPECT_EQ(Read(dir_ / "prefs.json.bad-1"), "first damage");
    EXPECT_EQ(Read(dir_ / "prefs.json.bad-2"), "second damage");
    EXPECT_EQ(Read(dir_ / "prefs.json.bak.bad-1"), "damaged backup");
    prefs.SetInt("Money", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Read(dir_ / "prefs.json.bad-2"), "second damage");
}

TEST_F(PreferencesTest, AFailedWriteKeepsTheOldFileAndReportsFailure) {
    SaveKnownGood();
    const std::string before = Read(File());
    Preferences prefs(File());
    prefs.Load();
    prefs.SetInt("Money", 5);
    // A directory where the temporary file must go makes the write fail (tests run as root,
    // so a read-only folder would not).
    fs::path tmp = dir_ / "prefs.json.tmp";
    fs::create_directories(tmp / "in-the-way");

    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.SaveIfDirty());
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(Read(File()), before);
    EXPECT_EQ(Read(Backup()), before);
    EXPECT_NE(log_.find("cannot save"), std::string::npos) << log_;

    fs::remove_all(tmp);
    EXPECT_TRUE(prefs.SaveIfDirty());
    Preferences next(File());
    next.Load();
    EXPECT_EQ(next.GetInt("Money"), 5);
}

TEST_F(PreferencesTest, ADataDirectoryThatCannotExistFailsTheSave) {
    WriteRaw(dir_ / "data", "a file, not a folder");
    Preferences prefs(dir_ / "data" / Preferences::kFileName);
    EXPECT_EQ(prefs.Load(), Result::Missing);
    prefs.SetInt("Money", 5);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(Read(dir_ / "data"), "a file, not a folder");
}

TEST_F(PreferencesTest, TextThatIsNotUtf8DoesNotStopTheSave) {
    Preferences prefs(File());
    prefs.SetInt("Money", 10);
    prefs.SetString("CompanyName", "Ac\xffme");
    ASSERT_TRUE(prefs.Save());

    Preferences next(File());
    ASSERT_EQ(next.Load(), Result::Loaded);
    EXPECT_EQ(next.GetInt("Money"), 10);
    EXPECT_EQ(next.GetString("CompanyName", ""), "Ac\xef\xbf\xbdme");  // U+FFFD
}

} // namespace
} // namespace gw
