// Saves of several files as one commit: the journal is written first and finished at the next
// start; one that is damaged or names anything but a plain file of its folder is set aside,
// never replayed.
#include "platform/io/SaveJournal.h"

#include "../support/SystemCalls.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Log.h"
#include "platform/prefs/Preferences.h"

#include <cerrno>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace gw {
namespace {

namespace fs = std::filesystem;
using Entry = SaveJournal::Entry;
using Bytes = std::vector<uint8_t>;

// Checks that several files are saved together or not at all, through a journal in the same
// folder. Each test builds a folder of its own, puts files or a journal in it, runs Commit, Finish
// or a Preferences save, and then reads the folder back. The journal file marks how far a save
// got: it is gone after a full commit, still there when a commit was cut short, and renamed when
// it cannot be trusted. The last test reaches the same states through Preferences, with file
// creation made to fail.
class SaveJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs that run side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("gw-journal-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // The data folder sits one level inside dir, so a name such as "../precious.txt" would
        // land in dir, where a test can look for it and TearDown removes it.
        data = dir / "data";
    }
    void TearDown() override { fs::remove_all(dir); }
    // A missing file reads as a marker text, so a comparison fails with a readable message instead
    // of touching an empty optional.
    std::string Read(const fs::path& p) { return AtomicFile::ReadText(p).value_or("<missing>"); }
    static Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

    fs::path dir, data;
};

TEST_F(SaveJournalTest, ACommitReplacesEveryFileAndLeavesNoJournal) {
    ASSERT_TRUE(AtomicFile::Write(data / "a", std::string("old a")));
    // File "a" exists already and "b" does not, so one commit covers both replacing and creating.
    const std::vector<Entry> entries = {{"a", B("new a")}, {"b", B("new b")}};
    std::string error;
    ASSERT_TRUE(SaveJournal::Commit(data, entries, &error)) << error;
    EXPECT_EQ(Read(data / "a"), "new a");
    EXPECT_EQ(Read(data / "b"), "new b");
    EXPECT_FALSE(fs::exists(data / "saves.journal"));
    EXPECT_EQ(SaveJournal::Finish(data, &error), SaveJournal::Outcome::None);
}

TEST_F(SaveJournalTest, AJournalLeftByACrashIsFinishedAtTheNextStart) {
    ASSERT_TRUE(AtomicFile::Write(data / "a", std::string("old a")));
    const std::vector<Entry> entries = {{"a", B("new a")}, {"b", B("new b")}};
    // Writing only the encoded journal, without calling Commit, gives the state of a crash after
    // the journal was written and before any file was replaced.
    ASSERT_TRUE(AtomicFile::Write(data / "saves.journal", SaveJournal::Encode(entries)));
    std::string what;
    EXPECT_EQ(SaveJournal::Finish(data, &what), SaveJournal::Outcome::Finished);
    EXPECT_EQ(what, "finished the save that was cut short: a b");
    EXPECT_EQ(Read(data / "a"), "new a");
    EXPECT_EQ(Read(data / "b"), "new b");
    EXPECT_FALSE(fs::exists(data / "saves.journal"));
}

TEST_F(SaveJournalTest, AJournalThatIsDamagedOrNamesAnythingButAFileOfItsFolderIsSetAsideUnplayed) {
    const Bytes good = SaveJournal::Encode(std::vector<Entry>{{"a", B("new a")}});
    // These journals are encoded properly and carry a matching checksum, so it is the check of the
    // entry's name that has to turn them down, not the check for damage.
    auto named = [](const std::string& name) { return SaveJournal::Encode(std::vector<Entry>{{name, B("x")}}); };
    const struct {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "not a journal of this game"},
        {"cut short", Bytes(good.begin(), good.end() - 3), "its checksum does not match: damaged"},
        {"one byte changed", [&] { Bytes b = good; b[20] ^= 1; return b; }(), "its checksum does not match: damaged"},
        {"a path out of the folder", named("../precious.txt"), "entry 0 names no file of its folder"},
        {"an absolute path", named("/etc/passwd"), "entry 0 names no file of its folder"},
        {"a file in a subfolder", named("sub/a"), "entry 0 names no file of its folder"},
        {"the journal itself", named("saves.journal"), "entry 0 names no file of its folder"},
        {"the folder itself", named(".."), "entry 0 names no file of its folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps the set-aside name at "saves.journal.bad-1" and stops
        // one case's files from satisfying the next.
        fs::remove_all(data);
        fs::create_directories(data);
        ASSERT_TRUE(AtomicFile::Write(data / "a", std::string("old a")));
        ASSERT_TRUE(AtomicFile::Write(data / "saves.journal", c.bytes));
        std::string what;
        EXPECT_EQ(SaveJournal::Finish(data, &what), SaveJournal::Outcome::SetAside) << what;
        EXPECT_NE(what.find(c.error), std::string::npos) << what;
        EXPECT_EQ(Read(data / "a"), "old a") << "nothing replayed";
        EXPECT_FALSE(fs::exists(dir / "precious.txt"));
        EXPECT_EQ(Read(data / "saves.journal.bad-1"), std::string(c.bytes.begin(), c.bytes.end())) << "kept as it was";
        EXPECT_FALSE(fs::exists(data / "saves.journal"));
    }
}

// The store's save with a file joined to it, on a disk that fails once: before the journal is
// written nothing changes and the next save commits both; after it, the next start finishes
// the commit from the journal.
TEST_F(SaveJournalTest, AStoreSaveWithAJoinedFileIsAllOrNothingOnAFailingDisk) {
    using test::SystemCall;
    const struct {
        const char* what;
        std::string failing;  ///< the temporary file whose creation fails
        bool journalLeft;
    } disks[] = {
        {"the journal cannot be written", "saves.journal.tmp", false},
        {"the level file cannot be replaced after the journal", "Level3.dat.tmp", true},
    };
    Log::SetQuiet(true);
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.what);
        fs::remove_all(data);
        fs::create_directories(data);
        ASSERT_TRUE(AtomicFile::Write(data / "Level3.dat", std::string("old level")));
        Preferences prefs(data / Preferences::kFileName);
        prefs.Load();
        prefs.SetInt("Money", 900);
        // Joins the level file to the store's next save, so Save has two files to commit and goes
        // through the journal.
        prefs.SaveWith(data / "Level3.dat", B("new level"));
        {
            // Only creating the named temporary file fails, with the disk-full error. The
            // enclosing block ends the failure, so the later Save or Load works on a healthy disk.
            test::FailCalls full(SystemCall::Kind::Create, disk.failing, ENOSPC);
            test::ScopedSystemCallHooks failing(full);
            EXPECT_FALSE(prefs.Save());
        }
        EXPECT_TRUE(prefs.IsDirty());
        EXPECT_TRUE(prefs.Joins(data / "Level3.dat")) << "still waiting for the next save";
        EXPECT_EQ(fs::exists(data / "saves.journal"), disk.journalLeft);
        EXPECT_EQ(Read(data / "Level3.dat"), "old level");
        if (disk.journalLeft) {
            // The game was killed here: the next start finishes the save from the journal.
            Preferences next(data / Preferences::kFileName);
            // Load itself completes the journal: the level file was still old just above, and it
            // is new below with no further Save.
            EXPECT_EQ(next.Load(), Preferences::LoadResult::Loaded);
            EXPECT_EQ(next.GetInt("Money", -1), 900);
        } else {
            EXPECT_TRUE(prefs.Save());
        }
        EXPECT_EQ(Read(data / "Level3.dat"), "new level");
        EXPECT_FALSE(fs::exists(data / "saves.journal"));
        // A third store reads from disk, so the value checked is the saved one and not what
        // another object holds in memory.
        Preferences reread(data / Preferences::kFileName);
        reread.Load();
        EXPECT_EQ(reread.GetInt("Money", -1), 900);
    }
    Log::SetQuiet(false);
}

} // namespace
} // namespace gw
