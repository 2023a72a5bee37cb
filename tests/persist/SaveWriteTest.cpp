// What a save of each of the three file kinds (preferences, a level file, the owned-vehicles
// file) writes, whatever it finds in the way and whatever the disk answers: only its own new
// temporary file, never through a link, and a failed sync, of the file or of its folder,
// fails the save.

#include "../support/SystemCalls.h"
#include "PersistTestSupport.h"
#include "persist/LevelSaveFile.h"
#include "persist/OwnedVehiclesFile.h"
#include "platform/io/Log.h"
#include "platform/prefs/Preferences.h"

#include <cerrno>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace gw::persist {
namespace {

namespace fs = std::filesystem;
using gw::test::FailCalls;
using gw::test::ScopedSystemCallHooks;
using gw::test::SystemCall;
using test::TempDir;

// Each of the three save routines is run against two kinds of trouble, an object already lying
// where the temporary file goes and a sync that fails, and the disk is inspected afterwards.
// Level() and Vehicles() supply small fixed data, and Kinds() wraps the three differing save
// interfaces into one table of functions. Both tests loop over that table crossed with their own
// table of conditions, with a fresh folder for each pair. A pair passes only if a new load returns
// exactly the data that was saved. Log output is muted around the loops through shared state.
LevelSaveData Level() {
    LevelSaveData d;
    // The chained assignment gives the six arrays one entry each, the same length as
    // gotparentsequence below.
    d.rotx = d.roty = d.rotz = d.posx = d.posy = d.posz = {1.5f};
    d.gotparentsequence = {99};
    d.EnabDisabObjectsStatus = {1};
    return d;
}

OwnedVehiclesData Vehicles() {
    OwnedVehiclesData d;
    d.VehiclesIdentitySeq = {1};
    d.CarOrDualMach = {0};
    // Looping over pointers fills all twelve arrays with one entry. 2.5, like 1.5 in Level(), is
    // exact in binary, so the equality test after loading cannot fail through rounding.
    for (auto* v : {&d.AllVehiclesPosX, &d.AllVehiclesPosY, &d.AllVehiclesPosZ, &d.AllVehiclesRotX, &d.AllVehiclesRotY,
                    &d.AllVehiclesRotZ, &d.AllVehiclesStartPosX, &d.AllVehiclesStartPosY, &d.AllVehiclesStartPosZ,
                    &d.AllVehiclesStartRotX, &d.AllVehiclesStartRotY, &d.AllVehiclesStartRotZ})
        *v = {2.5f};
    d.VehiclePrices = {0};
    return d;
}

struct FileKind {
    const char* name;
    std::string file;
    std::function<bool(const fs::path&, std::string&)> save;  ///< the game's save of it
    std::function<bool(const fs::path&)> loadsBack;           ///< holds what the save wrote
};

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for both tests.
const std::vector<FileKind>& Kinds() {
    static const std::vector<FileKind> kinds = {
        {"preferences", "prefs.json",
         [](const fs::path& path, std::string& error) {
             Preferences p(path);
             // The result is ignored on purpose: the first save in each round starts with no file
             // at this path.
             p.Load();
             p.SetInt("Money", 777);
             std::string log;
             // Save() returns only a bool here, so the reason for a failure is collected from the
             // log lines. The sink holds a reference to the local string and must be reset before
             // this function returns.
             Log::SetSink([&](std::string_view, std::string_view line) { log += std::string(line) + "\n"; });
             bool ok = p.Save();
             Log::SetSink({});
             error = log;
             // A save that claims success but leaves the preferences marked as changed counts as a
             // failure.
             return ok && !p.IsDirty();
         },
         [](const fs::path& path) {
             Preferences p(path);
             // A second object reads from disk, not from memory. The default of 0 differs from
             // 777, so a missing key fails too.
             return p.Load() == Preferences::LoadResult::Loaded && p.GetInt("Money", 0) == 777;
         }},
        {"level file", "Level3.dat",
         [](const fs::path& path, std::string& error) { return LevelSaveFile::Save(path, Level(), &error); },
         [](const fs::path& path) {
             auto d = LevelSaveFile::Load(path);
             return d && d.value() == Level();
         }},
        {"owned-vehicles file", "VehiclesDetails.dat",
         [](const fs::path& path, std::string& error) { return OwnedVehiclesFile::Save(path, Vehicles(), &error); },
         [](const fs::path& path) {
             auto d = OwnedVehiclesFile::Load(path);
             return d && d.value() == Vehicles();
         }},
    };
    return kinds;
}

TEST(SaveWriteTest, ASaveWritesOnlyItsOwnNewTemporaryFileWhateverIsInItsPlace) {
    const struct {
        const char* what;
        std::function<void(const fs::path& tmp, const fs::path& outside)> leave;
    } leftovers[] = {
        {"a link to a file outside the data folder",
         [](const fs::path& tmp, const fs::path& outside) { fs::create_symlink(outside, tmp); }},
        {"a link to nowhere", [](const fs::path& tmp, const fs::path&) { fs::create_symlink("/nonexistent/x", tmp); }},
        {"a stale temporary file of a save cut short",
         [](const fs::path& tmp, const fs::path&) { test::WriteBytes(tmp, {'o', 'l', 'd'}); }},
        {"a link to a folder", [](const fs::path& tmp, const fs::path& outside) {
             // The parent of the outside file is the temporary root, one level above the data
             // folder, so the link leads out of it.
             fs::create_directory(outside.parent_path() / "elsewhere");
             fs::create_directory_symlink(outside.parent_path() / "elsewhere", tmp);
         }},
    };
    Log::SetQuiet(true);
    for (const FileKind& kind : Kinds()) {
        for (const auto& leftover : leftovers) {
            SCOPED_TRACE(std::string(kind.name) + ", " + leftover.what);
            TempDir dir;
            fs::create_directory(dir / "data");
            const fs::path path = dir / "data" / kind.file;
            const fs::path outside = dir / "precious.txt";
            test::WriteBytes(outside, {'k', 'e', 'e', 'p'});
            // Appending with += extends the file name itself: prefs.json becomes prefs.json.tmp.
            fs::path tmp = path;
            tmp += ".tmp";
            leftover.leave(tmp, outside);

            std::string error;
            EXPECT_TRUE(kind.save(path, error)) << error;
            EXPECT_EQ(test::ReadText(outside), "keep") << "written through the link";
            EXPECT_FALSE(fs::is_symlink(path)) << "the save file became the link";
            EXPECT_TRUE(fs::is_regular_file(path));
            // symlink_status looks at the link and not its target. A plain exists() would report
            // the link to nowhere as absent even if it were still there.
            EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
            EXPECT_TRUE(kind.loadsBack(path));
        }
    }
    Log::SetQuiet(false);
}

TEST(SaveWriteTest, AFailedSyncOfTheFileOrOfItsFolderFailsTheSave) {
    const struct {
        const char* what;
        SystemCall::Kind call;
        std::string suffix;  ///< of the path whose sync fails; "" is the data folder
        const char* error;   ///< in the error or the log line
    } disks[] = {
        {"the temporary file's fsync", SystemCall::Kind::SyncFile, ".tmp", "cannot sync "},
        {"the folder's fsync after the rename", SystemCall::Kind::SyncFolder, "/data", "cannot sync the folder "},
    };
    Log::SetQuiet(true);
    for (const FileKind& kind : Kinds()) {
        for (const auto& disk : disks) {
            SCOPED_TRACE(std::string(kind.name) + ", " + disk.what);
            TempDir dir;
            fs::create_directory(dir / "data");
            const fs::path path = dir / "data" / kind.file;
            std::string error;
            // Declared outside the block so that the hooks are gone before the result is checked
            // and the second save runs.
            bool saved;
            {
                // The hooks use this object, so it is declared first and destroyed last.
                FailCalls eio(disk.call, disk.suffix, EIO);
                ScopedSystemCallHooks failing(eio);
                saved = kind.save(path, error);
                // Without this check, a suffix that matches no call would let the save meet no
                // failure at all, and the cause would be unclear.
                EXPECT_GT(eio.failed, 0) << "the save made no such call";
            }
            EXPECT_FALSE(saved) << "reported success over a failed sync";
            EXPECT_NE(error.find(disk.error), std::string::npos) << error;
            // This is the system's text for EIO, so the message must carry the cause as well as
            // the step that failed.
            EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
            // The next save, on a disk that works again, succeeds.
            EXPECT_TRUE(kind.save(path, error)) << error;
            EXPECT_TRUE(kind.loadsBack(path));
        }
    }
    Log::SetQuiet(false);
}

} // namespace
} // namespace gw::persist
