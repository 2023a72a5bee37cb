#include "platform/prefs/Preferences.h"
#include "platform/prefs/PreferencesFormat.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/Log.h"
#include "tests/support/AllDescriptorsTaken.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gw {
namespace {

namespace fs = std::filesystem;
using Result = Preferences::LoadResult;

/// A fresh data directory per test, and the debug log captured instead of printed.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep test processes running at the same time
        // out of each other's folders.
        dir_ = fs::temp_directory_path() /
               ("gw-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        // A process id can be reused, so leftovers of an earlier run that did not reach its
        // cleanup are removed first; an old backup or set-aside file would change what a load
        // finds.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::SetQuiet(true);
        // The sink holds a pointer to this fixture, so it must not outlive the test. It drops the
        // first argument and keeps the lines in order, one per row, for the tests to search.
        Log::SetSink([this](std::string_view, std::string_view line) { log_ += std::string(line) + "\n"; });
    }
    void TearDown() override {
        // Cleared before the fixture is destroyed, because a later log line would otherwise append
        // to a dead string.
        Log::SetSink({});
        Log::SetQuiet(false);
        fs::remove_all(dir_);
    }

    fs::path File() const { return dir_ / Preferences::kFileName; }
    fs::path Backup() const { return dir_ / "prefs.json.bak"; }

    // A file that cannot be read gives a marker instead of an empty string, so a comparison can
    // tell it from a file that is there but empty.
    static std::string Read(const fs::path& p) { return AtomicFile::ReadText(p).value_or("<missing>"); }
    static void WriteRaw(const fs::path& p, const std::string& bytes) {
        // Binary mode keeps the bytes exactly as given. The temporary stream is flushed and closed
        // at the end of the statement, so the next line of a test already sees the whole content.
        // No backup is made or refreshed here.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }

    /// A store with two saved values, so that the file and its backup exist.
    void SaveKnownGood() {
        // Both values matter to the callers: they later look for 1234 and "Acme" to tell recovered
        // data from defaults. The store is local, so nothing of it but the files remains.
        Preferences prefs(File());
        prefs.Load();
        prefs.SetInt("Money", 1234);
        prefs.SetString("CompanyName", "Acme");
        ASSERT_TRUE(prefs.Save());
    }

    fs::path dir_;
    // Grows through the whole test; loops clear it before the load they examine, so that earlier
    // messages do not count.
    std::string log_;
};

TEST_F(PreferencesTest, MissingFileStartsEmptySilentlyAndEachReadNamesItsDefault) {
    Preferences prefs(File());
    EXPECT_EQ(prefs.Load(), Result::Missing);
    // Checked straight after the load: a first run without a file is normal and must not log
    // anything.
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
    // A key has one type at a time. The same key goes from int to float to string here, and after
    // each write a read as the former type must give the default.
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
                            std::nextafter(0.1f, 1.0f)};  // a value whose shortest text is long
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

TEST_F(PreferencesTest, ANonFiniteStoredFloatReadsAsAbsentAndIsLogged) {
    // A run with a broken day length once stored "CurrDayTime": "nan"; the file stays
    // readable, and every read of such a value gets its default instead.
    struct Row {
        const char* text;
        bool finite;
    };
    const Row rows[] = {{"\"nan\"", false}, {"\"inf\"", false}, {"\"-inf\"", false}, {"0.25", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        WriteRaw(File(), std::string(R"({"float": {"CurrDayTime": )") + r.text + R"(}, "version": 1})");
        log_.clear();
        Preferences prefs(File());
        ASSERT_EQ(prefs.Load(), Result::Loaded);
        EXPECT_EQ(prefs.GetFloat("CurrDayTime", 0.13f), r.finite ? 0.25f : 0.13f);
        EXPECT_EQ(log_.find("\"CurrDayTime\" holds") != std::string::npos, !r.finite) << log_;
    }
    // A value set in this run reads the same way.
    Preferences prefs(File());
    prefs.SetFloat("k", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(prefs.GetFloat("k", 1.5f), 1.5f);
    prefs.SetFloat("k", -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("k", 1.5f), 1.5f);
}

TEST_F(PreferencesTest, SaveIfDirtyPersistsPendingWritesAsAtQuit) {
    Preferences prefs(File());
    prefs.Load();
    EXPECT_TRUE(prefs.SaveIfDirty());  // nothing pending is not a failure
    EXPECT_FALSE(fs::exists(File()));  // and writes nothing
    prefs.SetInt("help1", 1);
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_TRUE(prefs.SaveIfDirty());
    // A successful save clears the pending state, so a second call at this point would have
    // nothing to write.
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
    // Still the saved 1234 and not 99: setting a value changes memory only, and the destructor
    // does not save.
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
        // Which of two values was meant is unknown: neither is taken silently.
        {"key twice in a section", "{\"version\": 1, \"int\": {\"Money\": 5, \"Money\": 900000}}"},
        {"section twice", "{\"version\": 1, \"int\": {\"Money\": 5}, \"int\": {\"Money\": 9}}"},
        {"version twice", "{\"version\": 1, \"version\": 1, \"int\": {\"Money\": 5}}"},
        // Numbers beyond a double are a parse failure like any other, wherever they stand.
        {"int beyond a double", "{\"version\": 1, \"int\": {\"Money\": 1e400}}"},
        {"float beyond a double", "{\"version\": 1, \"float\": {\"CurrDayTime\": -1e400}}"},
        {"string section holds one", "{\"version\": 1, \"string\": {\"CompanyName\": 1e400}}"},
        {"version beyond a double", "{\"version\": 1e400}"},
        {"nested too deep", "{\"version\": 1, \"string\": {\"k\": " + std::string(100000, '[')},
        {"larger than any preferences file", "{\"version\": 1}" + std::string(Preferences::kMaxFileBytes, ' ')},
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
    // A save brings the backup up to date as well, so it holds the newest values and not those of
    // the save before.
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
    // 888 shows that the load itself refreshed the backup. Had only saves done so, the recovery
    // would have brought back 777.
    EXPECT_EQ(prefs.GetInt("Money"), 888);
}

TEST_F(PreferencesTest, EarlierSetAsideFilesAreNeverOverwritten) {
    SaveKnownGood();
    // Numbers are counted per file name: with bad-1 taken the main file moves to bad-2, while the
    // backup has its own series and starts at bad-1.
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
    // The inner folder makes the obstacle non-empty, so neither a plain remove nor a rename over
    // it can clear it away.
    fs::create_directories(tmp / "in-the-way");

    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.SaveIfDirty());
    // The value stays pending after a failure, which is what lets the later SaveIfDirty write it
    // without another SetInt.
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
    // A path that runs through a regular file counts as no file at all, so the load reports
    // nothing wrong and only the save fails.
    EXPECT_EQ(prefs.Load(), Result::Missing);
    prefs.SetInt("Money", 5);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(Read(dir_ / "data"), "a file, not a folder");
    // The cause is the folder, not the temporary file that could then not be made in it.
    EXPECT_NE(log_.find("cannot create the folder " + (dir_ / "data").string() + ": "), std::string::npos) << log_;
}

TEST_F(PreferencesTest, AFileThatCannotBeReadOrSetAsideIsKeptAndNeverWrittenOver) {
    const struct {
        const char* what;
        // Runs after a good save, so each case starts with a valid file and backup. A backup alone
        // must not lead to recovery here, as the main file cannot be moved out of the way.
        std::function<void(const fs::path&)> make;  ///< puts the thing in place of prefs.json
        bool holdAllDescriptors = false;            ///< during the load
    } cases[] = {
        // A good file behind a passing open error is not unreadable: it must survive the run.
        {"too many open files", [](const fs::path&) {}, true},
        // Not regular files: neither read (which would never end or never start) nor replaced.
        {"a link to /dev/zero", [](const fs::path& p) { fs::remove(p); fs::create_symlink("/dev/zero", p); }},
        {"a FIFO", [](const fs::path& p) { fs::remove(p); ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a folder", [](const fs::path& p) { fs::remove(p); fs::create_directory(p); }},
        // Unreadable, and with every set-aside name taken it cannot be kept any other way.
        {"unreadable with no free set-aside name", [](const fs::path& p) {
             WriteRaw(p, "{\"version\": 1, \"int\": {\"Money\": 1e400}}");
             // Takes bad-1 to bad-999. The check further down that bad-1000 does not exist shows
             // that the search for a free name ends there.
             for (int n = 1; n < 1000; ++n) WriteRaw(p.string() + ".bad-" + std::to_string(n), "taken");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SaveKnownGood();
        c.make(File());
        // Looks at the link itself and not at its target, so replacing the link with a regular
        // file would be noticed.
        const fs::file_status before = fs::symlink_status(File());
        // Only regular files are read: /dev/zero has no end, and opening a FIFO would wait for a
        // writer.
        const std::string bytes = fs::is_regular_file(before) ? Read(File()) : "";
        log_.clear();

        Preferences prefs(File());
        Result loaded;
        {
            // The descriptors are held just for the load and released at the end of this block,
            // because the checks below have to open files themselves.
            std::optional<test::AllDescriptorsTaken> taken;
            if (c.holdAllDescriptors) taken.emplace();
            loaded = prefs.Load();
        }
        EXPECT_EQ(loaded, Result::KeptUnread);
        EXPECT_EQ(prefs.GetInt("Money", -1), -1) << "the run goes on with defaults";
        prefs.SetInt("Money", 99);
        EXPECT_FALSE(prefs.Save()) << "a save over the file would lose it";
        EXPECT_FALSE(prefs.SaveIfDirty());
        EXPECT_EQ(fs::symlink_status(File()).type(), before.type());
        if (!bytes.empty()) {
            EXPECT_EQ(Read(File()), bytes);
        }
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.bad-1000"));
        // Counts how often the notice appears over one load and two refused saves; it must be said
        // once, not again for each refusal.
        size_t said = 0;
        for (size_t at = log_.find("nothing is saved this run"); at != std::string::npos;
             at = log_.find("nothing is saved this run", at + 1))
            ++said;
        EXPECT_EQ(said, 1u) << log_;
    }
    // Once the passing error has passed, the kept file loads with its values.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    SaveKnownGood();
    Preferences prefs(File());
    EXPECT_EQ(prefs.Load(), Result::Loaded);
    EXPECT_EQ(prefs.GetInt("Money", -1), 1234);
}

TEST_F(PreferencesTest, TextThatIsNotUtf8DoesNotStopTheSave) {
    Preferences prefs(File());
    prefs.SetInt("Money", 10);
    // The byte 0xff cannot occur in valid UTF-8. The save must replace it and go on, since failing
    // would also lose the unrelated Money value.
    prefs.SetString("CompanyName", "Ac\xffme");
    ASSERT_TRUE(prefs.Save());

    Preferences next(File());
    ASSERT_EQ(next.Load(), Result::Loaded);
    EXPECT_EQ(next.GetInt("Money"), 10);
    EXPECT_EQ(next.GetString("CompanyName", ""), "Ac\xef\xbf\xbdme");  // U+FFFD
}

// The file is written directly rather than through a JSON document: its bytes must be what
// the JSON library itself writes for the same values, so a file saved before reads and
// compares the same. Re-dumping the parsed text shows any difference of layout, escape or
// number form; decoding it shows the values came through.
TEST(PreferencesFormatTest, TheTextIsWhatTheJsonLibraryWritesForTheSameValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<PrefMap> cases = {
        {},
        {{"Money", 0}},
        {{"a", -2147483647 - 1}, {"b", 2147483647}, {"c", 7}},
        {{"f0", 0.0f}, {"f1", -0.0f}, {"f2", 1.0f}, {"f3", 0.13f}, {"f4", 1e-7f}, {"f5", 3.4028235e38f},
         {"f6", 1e-45f}, {"f7", 123456789.0f}, {"f8", 1e15f}, {"f9", 1e16f}, {"fa", -2.5e-5f}, {"fb", 0.0001f}},
        {{"n", nan}, {"p", inf}, {"q", -inf}},
        {{"s0", std::string()}, {"s1", std::string("quote \" slash \\ tab \t nl \n cr \r ff \f bs \b")},
         {"s2", std::string("\x01\x1f\x7f", 3)}, {"s3", std::string("caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e")},
         {std::string("key \"with\"\n\x02"), std::string("v")}},
        {{"Level1", 99}, {"FuelLevel", 0.75f}, {"CompanyName", std::string("Acme")}, {"SteerID", 1}},
    };
    for (const PrefMap& values : cases) {
        const std::string text = PreferencesFormat::Encode(values);
        const nlohmann::json parsed = nlohmann::json::parse(text);
        EXPECT_EQ(text, parsed.dump(2) + "\n");
        PrefMap back;
        std::string error;
        ASSERT_TRUE(PreferencesFormat::Decode(text, back, &error)) << error << "\n" << text;
        ASSERT_EQ(back.size(), values.size()) << text;
        for (const auto& [key, value] : values) {
            const float* f = std::get_if<float>(&value);
            if (f && std::isnan(*f)) continue;  // read back as absent (ANonFiniteStoredFloat...)
            EXPECT_EQ(back.at(key), value) << key << "\n" << text;
        }
    }
    // Written over a kept buffer, whatever it held.
    std::string kept(5000, 'x');
    PreferencesFormat::EncodeInto(cases[6], kept);
    EXPECT_EQ(kept, PreferencesFormat::Encode(cases[6]));
}

} // namespace
} // namespace gw
