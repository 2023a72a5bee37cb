// Loading and saving the two save files on disk: atomic replacement, the failure kinds the
// game acts on, and keeping an undecodable file aside.

#include "PersistTestSupport.h"
#include "persist/LevelSaveFile.h"
#include "persist/OwnedVehiclesFile.h"
#include "persist/SaveFileSlot.h"
#include "platform/io/Log.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

namespace gw::persist {
namespace {

using test::TempDir;

// Runs the typed save files and SaveFileSlot against real files, with a temporary folder per test.
// LevelSaveFile and OwnedVehiclesFile encode and replace a file on Save, and on Load report a
// failure kind along with a message. SaveFileSlot adds memory to this: a Load that fails on an
// existing file either moves the file aside or marks its path as not writable, and a later Save on
// the same slot obeys that mark. Load therefore has to come before Save on one slot for the
// protection to apply. The level built here is valid, so tests can break one property at a time.
LevelSaveData SomeLevel() {
    LevelSaveData d;
    d.rotx = d.roty = d.rotz = {0, 90, 359.5f};
    d.posx = d.posy = d.posz = {-1.25f, 0, 1e6f};
    d.gotparentsequence = {99, 0, 2};
    d.EnabDisabObjectsStatus = {1, 0};
    return d;
}

TEST(SaveFileTest, SavedLevelLoadsBackEqual) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(LevelSaveFile::Save(dir / "Level3.dat", SomeLevel(), &error)) << error;
    auto loaded = LevelSaveFile::Load(dir / "Level3.dat");
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded.value(), SomeLevel());
    // Three entries and two statuses give 342 + 84 + 8 = 434 bytes.
    EXPECT_EQ(std::filesystem::file_size(dir / "Level3.dat"), 342u + 28 * 3 + 4 * 2);
    // Nothing is left beside it: the temporary file was renamed over the target.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"Level3.dat"});
}

TEST(SaveFileTest, SavedVehiclesLoadBackEqual) {
    TempDir dir;
    auto fixture = OwnedVehiclesFile::Decode(test::Fixture("vehicles-l4.dat"));
    ASSERT_TRUE(fixture);
    ASSERT_TRUE(OwnedVehiclesFile::Save(dir / "VehiclesDetails.dat", fixture.value()));
    // Comparing bytes is stricter than comparing data: decoding the fixture and saving it must
    // reproduce the file exactly, including names and record layout.
    EXPECT_EQ(test::ReadBytes(dir / "VehiclesDetails.dat"), test::Fixture("vehicles-l4.dat"));
    auto loaded = OwnedVehiclesFile::Load(dir / "VehiclesDetails.dat");
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded.value(), fixture.value());
}

TEST(SaveFileTest, SavingReplacesALongerOldFileWhole) {
    TempDir dir;
    ASSERT_TRUE(LevelSaveFile::Save(dir / "L.dat", SomeLevel()));
    ASSERT_TRUE(LevelSaveFile::Save(dir / "L.dat", LevelSaveData{}));
    // The first save is 434 bytes long and the second 342. Writing in place without truncating
    // would leave 92 old bytes at the end, and Load would not notice because the reader ignores
    // what follows the message end. Only the raw bytes show it.
    EXPECT_EQ(test::ReadBytes(dir / "L.dat"), test::Fixture("level-n0-m0.dat"));
}

TEST(SaveFileTest, SavingCreatesTheFolder) {
    TempDir dir;
    // Neither a nor b exists yet, so Save has to create both levels.
    ASSERT_TRUE(LevelSaveFile::Save(dir / "a/b/L.dat", SomeLevel()));
    EXPECT_TRUE(LevelSaveFile::Load(dir / "a/b/L.dat"));
}

TEST(SaveFileTest, RefusedDataLeavesTheOldFileUntouched) {
    TempDir dir;
    ASSERT_TRUE(LevelSaveFile::Save(dir / "L.dat", SomeLevel()));
    std::vector<uint8_t> before = test::ReadBytes(dir / "L.dat");
    LevelSaveData bad = SomeLevel();
    // Leaves posz with two entries against three in rotx, which the encoder refuses.
    bad.posz.pop_back();
    std::string error;
    EXPECT_FALSE(LevelSaveFile::Save(dir / "L.dat", bad, &error));
    EXPECT_EQ(error, "cannot save TaskOrganizer6+DataSaveLoad: member posz has 2 entries but rotx has 3");
    EXPECT_EQ(test::ReadBytes(dir / "L.dat"), before);
    // A refused save must not leave a temporary file behind either.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"L.dat"});
}

TEST(SaveFileTest, AFailedWriteLeavesTheOldFileUntouched) {
    TempDir dir;
    ASSERT_TRUE(LevelSaveFile::Save(dir / "L.dat", SomeLevel()));
    // A folder where the temporary file must go makes the write fail before the rename.
    std::filesystem::create_directory(dir / "L.dat.tmp");
    std::string error;
    // The data differs from what is on disk, so the comparison below would reveal a replaced file.
    EXPECT_FALSE(LevelSaveFile::Save(dir / "L.dat", LevelSaveData{}, &error));
    EXPECT_NE(error.find("L.dat.tmp"), std::string::npos) << error;
    EXPECT_EQ(LevelSaveFile::Load(dir / "L.dat").value(), SomeLevel());
}

TEST(SaveFileTest, NoFileIsMissing) {
    TempDir dir;
    auto loaded = LevelSaveFile::Load(dir / "Nowhere.dat");
    ASSERT_FALSE(loaded);
    // Missing is kept apart from the other kinds so that a caller can tell a first start from a
    // damaged save.
    EXPECT_EQ(loaded.failure(), Failure::Missing);
}

TEST(SaveFileTest, AFolderIsUnreadable) {
    TempDir dir;
    std::filesystem::create_directory(dir / "Folder.dat");
    auto loaded = OwnedVehiclesFile::Load(dir / "Folder.dat");
    ASSERT_FALSE(loaded);
    // The path exists, so this is not Missing, and no content was decoded, so it is not Malformed.
    EXPECT_EQ(loaded.failure(), Failure::Unreadable);
}

TEST(SaveFileTest, ATruncatedFileIsMalformedAndNamesFileAndOffset) {
    TempDir dir;
    std::vector<uint8_t> bytes = test::Fixture("level-n3-m2.dat");
    // The cut falls just inside the class name. Its length byte, 27, sits at offset 98, which
    // leaves only the byte at offset 99.
    bytes.resize(100);
    test::WriteBytes(dir / "L.dat", bytes);
    auto loaded = LevelSaveFile::Load(dir / "L.dat");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.failure(), Failure::Malformed);
    EXPECT_EQ(loaded.error(), (dir / "L.dat").string() + ": offset 98: the class name claims 27 bytes, 1 left");
}

TEST(SaveFileTest, AFileFarTooBigIsRefusedUnread) {
    TempDir dir;
    {
        // The enclosing scope closes the stream before Load runs, so the file has its full size on
        // disk by then.
        std::ofstream out(dir / "Huge.dat", std::ios::binary);
        out.seekp(SaveFileIo::kMaxFileBytes);
        out.put(0);  // a sparse file of the limit plus one byte
    }
    auto loaded = LevelSaveFile::Load(dir / "Huge.dat");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.failure(), Failure::Malformed);
    EXPECT_NE(loaded.error().find("more than a save file can hold"), std::string::npos) << loaded.error();
}

TEST(SaveFileTest, AnUndecodableFileIsKeptAsideAndLogged) {
    TempDir dir;
    // The first byte is accepted, and the field at offset 1 then needs more than the three bytes
    // left, hence the "offset 1: truncated" expected in the log.
    test::WriteBytes(dir / "VehiclesDetails.dat", {0, 1, 2, 3});
    std::vector<std::string> logged;
    Log::SetQuiet(true);
    // The sink still receives lines while the log is quiet, and it holds a reference to the local
    // vector.
    Log::SetSink([&](std::string_view level, std::string_view line) { logged.emplace_back(line); });
    auto loaded = SaveFileSlot<OwnedVehiclesFile>().Load(dir / "VehiclesDetails.dat");
    // Reset ahead of the assertions, because a failing ASSERT returns at once and would leave the
    // sink pointing at a destroyed vector.
    Log::SetSink({});
    Log::SetQuiet(false);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.failure(), Failure::Malformed);
    // The next save writes a fresh file; the bad one stays for inspection.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"VehiclesDetails.dat.bad-1"});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("VehiclesDetails.dat.bad-1"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("offset 1: truncated"), std::string::npos) << logged[0];
}

// What the slot keeps holds for both files: neither is ever written over after a load that
// could not read it or could not set it aside.
template <class File>
void ExpectKeptUnread(const TempDir& dir, const std::string& name, const typename File::Data& data) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"malformed with every set-aside name taken", [](const std::filesystem::path& p) {
             test::WriteBytes(p, {0, 1, 2, 3});
             // Takes .bad-1 to .bad-999, so the slot finds no free name and must leave the bad
             // file where it is. If the slot ever tries higher numbers, this bound has to rise
             // with it.
             for (int n = 1; n < 1000; ++n) test::WriteBytes(p.string() + ".bad-" + std::to_string(n), {9});
         }},
        {"a folder in its place", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name + ": " + c.what);
        const std::filesystem::path path = dir / name;
        // Clears what the previous case left at this path, be it a file or a folder. The .bad-N
        // files stay until the folder is removed.
        std::filesystem::remove_all(path);
        c.make(path);
        // A new slot for each case, so a mark made by the previous one cannot produce the refusal.
        SaveFileSlot<File> slot;
        // This failed Load is what marks the path. The checks of writable and Save below depend on
        // it having run first.
        EXPECT_FALSE(slot.Load(path));
        EXPECT_FALSE(slot.writable(path));
        std::string error;
        EXPECT_FALSE(slot.Save(path, data, &error));
        EXPECT_NE(error.find("not written over"), std::string::npos) << error;
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(test::ReadBytes(path), (std::vector<uint8_t>{0, 1, 2, 3}));
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(path));
        }
        // The mark belongs to one path; this one was never loaded and stays writable.
        EXPECT_TRUE(slot.writable(dir / "Other.dat")) << "only the kept file is refused";
    }
}

TEST(SaveFileTest, AFileThatCouldNotBeReadOrSetAsideIsNeverWrittenOver) {
    TempDir dir;
    Log::SetQuiet(true);
    // Both data sets would encode without error, so the refusal can only come from the slot. The
    // two file names differ, which keeps the leftovers of one call out of the other.
    ExpectKeptUnread<LevelSaveFile>(dir, "Level3.dat", SomeLevel());
    ExpectKeptUnread<OwnedVehiclesFile>(dir, "VehiclesDetails.dat", OwnedVehiclesData{});
    Log::SetQuiet(false);
}

TEST(SaveFileTest, AMissingOrGoodFileIsNotSetAside) {
    TempDir dir;
    SaveFileSlot<LevelSaveFile> slot;
    EXPECT_EQ(slot.Load(dir / "L.dat").failure(), Failure::Missing);
    EXPECT_TRUE(dir.Files().empty());
    // Saved without going through the slot, so the slot learns of the file only from its next
    // Load.
    ASSERT_TRUE(LevelSaveFile::Save(dir / "L.dat", SomeLevel()));
    EXPECT_TRUE(slot.Load(dir / "L.dat"));
    EXPECT_TRUE(slot.writable(dir / "L.dat"));
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"L.dat"});
}

} // namespace
} // namespace gw::persist
