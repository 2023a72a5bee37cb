// The level organizer: fresh start, resume and completed levels, the level save file it
// writes and restores, the parent-index rules and the objects-addition migration.
#include <gtest/gtest.h>

#include "CareerFixture.h"
#include "career/LevelStartMenu6.h"
#include "career/TaskOrganizer6.h"
#include "persist/LevelSaveFile.h"
#include "persist/NrbfWriter.h"
#include "tests/support/AllDescriptorsTaken.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <optional>
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSettings.h"

namespace gw::careertest {
namespace {

using persist::LevelSaveData;
using persist::LevelSaveFile;

// These tests build a small level around a TaskOrganizer6, switch it on, then compare the scene,
// the preferences and the save file with what the organizer should have left. Build() leaves the
// organizer's object inactive, so a test can put progress and a save file in place before Run()
// makes it load. Tests that resume a level call NewWorld(), clear the object lists and build the
// same scene again, so a difference from the built state must come from the file. File entries
// match scene objects by their index in the lists.
class Organizer : public CareerWorld {
protected:
    /// A level with four tasks, two possible parents (A, B), normal objects and
    /// enable/disable objects; the organizer is created when Run() switches it on.
    void Build(int normalObjects = 2, int enabDisab = 2) {
        // The menu and the tasks start inactive, so one found active after Run() was switched on
        // by the organizer.
        startMenu = &Make("LevelStartMenu", nullptr, false);
        startMenuScript = &startMenu->AddComponent<LevelStartMenu6>();
        for (int i = 0; i < 4; ++i) tasks.push_back(&Make("Task" + std::to_string(i), nullptr, false));
        parentA = &Make("ParentA");
        parentB = &Make("ParentB");
        // Parent A stands away from the origin so that local and world positions differ: crate i
        // has local x 1 + i and world x 101 + i.
        parentA->transform().setPosition({100, 0, 0});
        for (int i = 0; i < normalObjects; ++i) {
            SceneObject& o = Make("Crate" + std::to_string(i), parentA);
            o.transform().setLocalPosition({1.0f + i, 2, 3});
            normal.push_back(&o.transform());
        }
        // Even toggles start on and odd ones off, so two toggles save as {1, 0} on a fresh start.
        for (int i = 0; i < enabDisab; ++i) toggles.push_back(&Make("Toggle" + std::to_string(i), nullptr, i % 2 == 0));
        // The object must be inactive while the component is added and its fields are filled in;
        // otherwise it would start with empty lists.
        organizerObject = &Make("Organizer", nullptr, false);
        organizer = &organizerObject->AddComponent<TaskOrganizer6>();
        organizer->LevelStartMenu = startMenu;
        organizer->LevelStartMenuScript = startMenuScript;
        organizer->AllTasks = tasks;
        organizer->NormalObjects = normal;
        organizer->NormalObjectsParents = {&parentA->transform(), &parentB->transform()};
        organizer->EnabDisabObjects = toggles;
    }
    // Tests check the results right after this call without stepping the world, so the whole load
    // has to happen within the activation.
    void Run() { organizerObject->SetActive(true); }
    // Reads the file from disk each time, so the checks see what was written and not what the
    // organizer holds in memory. A failed load is recorded as a test failure and yields empty
    // data.
    LevelSaveData Stored() {
        auto r = LevelSaveFile::Load(SaveFile());
        EXPECT_TRUE(r) << r.error();
        return r ? r.value() : LevelSaveData{};
    }
    // A fixed 342 bytes, then seven four-byte values for each normal object (three angles, three
    // coordinates, the parent index) and one for each toggle. With 3 crates and 2 toggles: 342 +
    // 84 + 8 = 434.
    static uintmax_t ExpectedSize(int n, int m) { return 342 + 28u * n + 4u * m; }

    SceneObject* startMenu = nullptr;
    LevelStartMenu6* startMenuScript = nullptr;
    std::vector<SceneObject*> tasks;
    SceneObject* parentA = nullptr;
    SceneObject* parentB = nullptr;
    std::vector<Transform*> normal;
    std::vector<SceneObject*> toggles;
    SceneObject* organizerObject = nullptr;
    TaskOrganizer6* organizer = nullptr;
};

TEST_F(Organizer, FreshLevelWritesItsFileAndOpensTheStartMenuOnTaskZero) {
    Build(3, 2);
    Run();
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(prefs().GetInt("SavedLevel", -1), kLevelIndex) << "the scene's build index";
    EXPECT_EQ(prefs().GetInt(kLevel, -1), 0);
    EXPECT_TRUE(startMenu->activeSelf());
    EXPECT_EQ(startMenuScript->TaskToOpen, tasks[0]);
    for (SceneObject* t : tasks) EXPECT_FALSE(t->activeSelf()) << "the play button opens task 0, not the organizer";
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_EQ(fs::file_size(SaveFile()), ExpectedSize(3, 2));
    LevelSaveData d = Stored();
    EXPECT_EQ(d.gotparentsequence, (std::vector<int32_t>{0, 0, 0})) << "every crate sits under parent A";
    EXPECT_FLOAT_EQ(d.posx[2], 103) << "world position, not local";
    EXPECT_EQ(d.EnabDisabObjectsStatus, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(organizer->FileName, "/Level7.dat");
}

TEST_F(Organizer, ResumedLevelRestoresTheObjectsAndStartsTheSavedTaskAtOnce) {
    Build();
    Run();
    // The first task moved a crate onto parent B and switched the toggles round.
    normal[1]->SetParent(&parentB->transform(), true);
    normal[1]->setPosition({7, 8, 9});
    normal[1]->setEulerAngles({0, 90, 0});
    toggles[0]->SetActive(false);
    toggles[1]->SetActive(true);
    // The file must be written before the world is replaced. The progress is then set by hand, as
    // a running task would do it.
    organizer->Save();
    prefs().SetInt(kLevel, 3);

    NewWorld();
    // The old pointers belong to the previous world, and Build() appends, so without clearing,
    // index 0 would still name an old object.
    tasks.clear(), normal.clear(), toggles.clear();
    Build();
    Run();
    EXPECT_FALSE(startMenu->activeSelf()) << "a level in progress skips the start menu";
    EXPECT_TRUE(tasks[3]->activeSelf());
    EXPECT_FALSE(tasks[0]->activeSelf());
    // The rebuilt scene has crate 1 under parent A, toggle 0 on and toggle 1 off, so each of these
    // checks fails if the file is not applied.
    EXPECT_EQ(normal[1]->parent(), &parentB->transform());
    EXPECT_EQ(normal[1]->position(), (Vector3{7, 8, 9}));
    EXPECT_NEAR(normal[1]->eulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(toggles[0]->activeSelf());
    EXPECT_TRUE(toggles[1]->activeSelf());
    EXPECT_EQ(prefs().GetInt(kLevel, -1), 3) << "the progress is the task's to write";
}

TEST_F(Organizer, CompletedLevelStartsAgainFromTaskZeroWithAFreshFile) {
    Build();
    // 99 marks a completed level, the same value the playthrough tests expect after the last task.
    prefs().SetInt(kLevel, 99);
    // The planted file differs from the scene in both its values (x 9) and its length (one crate
    // against two), so leftovers of it would show in the check of posx.
    LevelSaveFile::Save(SaveFile(), LevelSaveData{{5}, {5}, {5}, {9}, {9}, {9}, {1}, {0}});
    Run();
    EXPECT_EQ(prefs().GetInt(kLevel, -1), 0);
    EXPECT_TRUE(startMenu->activeSelf());
    EXPECT_EQ(Stored().posx, (std::vector<float>{101, 102})) << "written from the scene's state";
}

// Parent indices: where the last match wins, an unlisted parent keeps the stored index,
// and an object saved without a parent keeps whatever parent the scene gives it.
TEST_F(Organizer, ParentIndexRules) {
    Build(3, 0);
    organizer->NormalObjectsParents = {&parentA->transform(), &parentB->transform(), &parentA->transform()};
    SceneObject& stranger = Make("Stranger");
    Run();
    EXPECT_EQ(Stored().gotparentsequence, (std::vector<int32_t>{2, 2, 2})) << "parent A is listed at 0 and 2: last wins";

    // The first save stored index 2 for this crate. Its new parent matches no entry, so the next
    // save has nothing to replace that 2 with.
    normal[0]->SetParent(&stranger.transform(), true);  // not in the list
    normal[1]->SetParent(nullptr, true);                // no parent
    normal[1]->setPosition({-4, 5, 6});
    organizer->Save();
    EXPECT_EQ(Stored().gotparentsequence, (std::vector<int32_t>{2, 99, 2})) << "the unlisted parent keeps index 2";

    prefs().SetInt(kLevel, 1);
    NewWorld();
    tasks.clear(), normal.clear(), toggles.clear();
    Build(3, 0);
    // Stored indices are positions in this list, so the new world needs the same list in the same
    // order for 2 to mean parent A again.
    organizer->NormalObjectsParents = {&parentA->transform(), &parentB->transform(), &parentA->transform()};
    normal[1]->SetParent(&parentB->transform(), true);  // the scene parents it; the file says none
    Run();
    EXPECT_EQ(normal[0]->parent(), &parentA->transform()) << "put under entry 2 of the list";
    EXPECT_EQ(normal[1]->parent(), &parentB->transform()) << "99 leaves the scene's parent";
    EXPECT_EQ(normal[1]->position(), (Vector3{-4, 5, 6})) << "at the stored world pose";
}

TEST_F(Organizer, UnlistedParentInAFreshArrayLoadsUnderTheFirstListedParent) {
    Build(1, 0);
    SceneObject& stranger = Make("Stranger");
    // Moved before Run(), so the very first save meets an unlisted parent with no earlier index to
    // keep. The entry stays 0, which on loading means parent A.
    normal[0]->SetParent(&stranger.transform(), true);
    Run();
    EXPECT_EQ(Stored().gotparentsequence, (std::vector<int32_t>{0}));
    prefs().SetInt(kLevel, 1);
    NewWorld();
    tasks.clear(), normal.clear();
    Build(1, 0);
    Run();
    EXPECT_EQ(normal[0]->parent(), &parentA->transform());
}

TEST_F(Organizer, EnabDisabStatusOtherThanZeroOrOneLeavesTheObjectAlone) {
    Build(0, 3);
    prefs().SetInt(kLevel, 2);
    prefs().SetInt("ObjectsAddVer", 1);
    // The seven empty lists belong to normal objects, of which there are none. The scene has the
    // toggles on, off, on: 0 turns the first off, 1 turns the second on, and 7 changes nothing.
    ASSERT_TRUE(LevelSaveFile::Save(SaveFile(), LevelSaveData{{}, {}, {}, {}, {}, {}, {}, {0, 1, 7}}));
    Run();
    EXPECT_FALSE(toggles[0]->activeSelf());
    EXPECT_TRUE(toggles[1]->activeSelf());
    EXPECT_TRUE(toggles[2]->activeSelf()) << "7: left as the scene had it";
    ASSERT_EQ(problems.size(), 1u) << "repaired with a word";
    EXPECT_NE(problems[0].find("saved state 7 of"), std::string::npos) << problems[0];
}

TEST_F(Organizer, MigrationKeepsStoredEntriesAndTakesNewOnesFromTheScene) {
    // Saved by the previous version of the level: one crate, one toggle.
    ASSERT_TRUE(LevelSaveFile::Save(SaveFile(), LevelSaveData{{0}, {45}, {0}, {-1}, {-2}, {-3}, {1}, {0}}));
    prefs().SetInt(kLevel, 2);
    prefs().SetInt("ObjectsAddVer", 1);
    Build(2, 2);
    // The organizer's version 2 against the stored 1 is what sets off the migration, so it has to
    // be set before Run().
    organizer->ObjectsAdditionVersion = 2;
    Run();
    EXPECT_TRUE(Logged("adding new objects"));
    EXPECT_EQ(prefs().GetInt("ObjectsAddVer", 0), 2);
    // The file grows from 374 bytes (one crate, one toggle) to 342 + 56 + 8 = 406.
    EXPECT_EQ(fs::file_size(SaveFile()), ExpectedSize(2, 2));
    LevelSaveData d = Stored();
    EXPECT_EQ(d.posx, (std::vector<float>{-1, 102})) << "entry 0 as stored, entry 1 from the scene";
    EXPECT_EQ(d.gotparentsequence, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(d.EnabDisabObjectsStatus, (std::vector<int32_t>{0, 0})) << "toggle 1 starts off in the scene";
    EXPECT_EQ(normal[0]->parent(), &parentB->transform()) << "then loaded";
    EXPECT_EQ(normal[0]->position(), (Vector3{-1, -2, -3}));
    EXPECT_FALSE(toggles[0]->activeSelf());
    EXPECT_TRUE(tasks[2]->activeSelf());
}

TEST_F(Organizer, OneGlobalMigrationVersionLetsOtherLevelsLoadWithoutMigrating) {
    // The key carries no level name, so all levels share it. With 2 stored and 2 on the organizer
    // there is no migration, though this level's file is still one entry short in each list.
    prefs().SetInt("ObjectsAddVer", 2);  // another level migrated first
    prefs().SetInt(kLevel, 1);
    ASSERT_TRUE(LevelSaveFile::Save(SaveFile(), LevelSaveData{{0}, {0}, {0}, {-1}, {-2}, {-3}, {0}, {1}}));
    Build(2, 2);
    organizer->ObjectsAdditionVersion = 2;
    Run();
    EXPECT_FALSE(Logged("adding new objects"));
    EXPECT_EQ(normal[0]->position(), (Vector3{-1, -2, -3})) << "the stored entry applies by index";
    EXPECT_EQ(normal[1]->position(), (Vector3{102, 2, 3})) << "no stored entry: the scene's pose stays";
    EXPECT_TRUE(tasks[1]->activeSelf());
    organizer->Save();
    EXPECT_EQ(fs::file_size(SaveFile()), ExpectedSize(2, 2)) << "the next save covers the whole list";
}

TEST_F(Organizer, ResumeWithoutAFileStartsTheTaskAndTheNextSaveWritesAGoodFile) {
    prefs().SetInt(kLevel, 2);
    prefs().SetInt("ObjectsAddVer", 1);
    Build(2, 1);
    Run();
    EXPECT_TRUE(tasks[2]->activeSelf());
    // With no file to restore from, the crate stays where the scene put it: 100 from parent A plus
    // 1 of its own.
    EXPECT_EQ(normal[0]->position(), (Vector3{101, 2, 3}));
    organizer->Save();
    EXPECT_EQ(fs::file_size(SaveFile()), ExpectedSize(2, 1));
    EXPECT_EQ(Stored().posx, (std::vector<float>{101, 102}));
}

TEST_F(Organizer, UnreadableFileIsKeptAsideNeverOverwrittenUnread) {
    const std::string garbage = "not a save file at all";
    Write("data/Level7.dat", garbage);
    prefs().SetInt(kLevel, 1);
    prefs().SetInt("ObjectsAddVer", 1);
    Build(2, 1);
    Run();
    EXPECT_TRUE(tasks[1]->activeSelf()) << "the level goes on at its task";
    EXPECT_FALSE(fs::exists(SaveFile()));
    int aside = 0;
    for (auto& e : fs::directory_iterator(config.dataDir)) {
        // Matched by prefix because a number follows the name; the count then shows that exactly
        // one copy was set aside.
        if (e.path().filename().string().starts_with("Level7.dat.bad")) {
            ++aside;
            std::ifstream in(e.path());
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
        }
    }
    EXPECT_EQ(aside, 1);
    EXPECT_FALSE(problems.empty()) << "logged";
    // Setting the bad file aside freed its name, so this save may write a fresh file there.
    organizer->Save();
    EXPECT_EQ(fs::file_size(SaveFile()), ExpectedSize(2, 1));
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A level file that is not a good one: a damaged file is set aside and the next save writes
// a fresh one; a file that could not be read, or not set aside, is never written over.
TEST_F(Organizer, ALevelFileThatCannotBeUsedIsSetAsideOrKeptNeverOverwritten) {
    // Encodes a well-formed file for two crates in memory, with the given value as crate 0's y
    // angle. All stored coordinates are 5, so a crate restored from it would not stand at x 101.
    auto withPose = [](float value) {
        persist::NrbfRecord record = LevelSaveFile::ToRecord({{0, 0}, {value, 0}, {0, 0}, {5, 5}, {5, 5}, {5, 5}, {0, 0}, {1}});
        auto bytes = persist::NrbfWriter::Encode(record).value();
        return std::string(bytes.begin(), bytes.end());
    };
    const struct {
        const char* what;
        std::string bytes;            ///< the level file, unless it is a FIFO
        bool fifo = false;
        bool noFreeAsideName = false;
        bool holdAllDescriptors = false;  ///< during the load
        bool setAside = false;            ///< else kept in place, unread
    } cases[] = {
        {"a NaN angle", withPose(std::numeric_limits<float>::quiet_NaN()), false, false, false, true},
        {"an infinite angle", withPose(std::numeric_limits<float>::infinity()), false, false, false, true},
        {"malformed with no free set-aside name", "not a save file", false, true, false, false},
        {"a good file behind too many open files", withPose(45), false, false, true, false},
        {"a FIFO", "", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty directory, so set-aside names and preferences of the case
        // before cannot affect it.
        fs::remove_all(config.dataDir);
        fs::create_directories(config.dataDir);
        // An ordinary open of a FIFO for reading waits until a writer comes, so a load that did so
        // would hang here instead of failing.
        if (c.fifo) ASSERT_EQ(::mkfifo(SaveFile().c_str(), 0644), 0);
        else Write("data/Level7.dat", c.bytes);
        // Takes every name from bad-1 to bad-999, so the damaged file has nowhere to go and must
        // stay in place.
        if (c.noFreeAsideName)
            for (int n = 1; n < 1000; ++n) Write("data/Level7.dat.bad-" + std::to_string(n), "taken");
        NewWorld();
        tasks.clear(), normal.clear(), toggles.clear();
        prefs().SetInt(kLevel, 1);
        prefs().SetInt("ObjectsAddVer", 1);
        lines.clear();
        Build(2, 1);
        {
            // Lives only as long as this block, so the descriptors are free again when the checks
            // and saves below open files. In the other cases it stays empty.
            std::optional<test::AllDescriptorsTaken> taken;
            if (c.holdAllDescriptors) taken.emplace();
            Run();
        }
        EXPECT_TRUE(tasks[1]->activeSelf()) << "the level goes on at its task";
        EXPECT_EQ(normal[0]->position(), (Vector3{101, 2, 3})) << "nothing restored";
        EXPECT_TRUE(std::isfinite(normal[1]->eulerAngles().y));
        // Where the names were all taken, the test itself wrote bad-1, so its presence says
        // nothing about the organizer and is left out.
        EXPECT_EQ(fs::exists(config.dataDir / "Level7.dat.bad-1") && !c.noFreeAsideName, c.setAside);
        organizer->Save();
        // The second save is there for the count below: the notice must not be repeated.
        organizer->Save();
        if (c.setAside) {
            EXPECT_EQ(Stored().posx, (std::vector<float>{101, 102})) << "a fresh file";
            continue;
        }
        // The FIFO is checked by its type alone, since reading it would wait for a writer.
        if (c.fifo) EXPECT_TRUE(fs::is_fifo(SaveFile()));
        else EXPECT_EQ(FileText(SaveFile()), c.bytes) << "kept byte for byte";
        EXPECT_FALSE(fs::exists(config.dataDir / "Level7.dat.bad-1000"));
        int said = 0;
        for (const std::string& l : lines) said += l.find("is not saved this run") != std::string::npos;
        EXPECT_EQ(said, 1) << "said once, not at every save";
    }
}

TEST_F(Organizer, SavedTaskBeyondTheLevelsTasksStartsFresh) {
    // Build() makes four tasks, so 3 is the last valid index and 9 names no task.
    prefs().SetInt(kLevel, 9);
    Build();
    Run();
    EXPECT_TRUE(startMenu->activeSelf());
    EXPECT_EQ(prefs().GetInt(kLevel, -1), 0);
}

TEST_F(Organizer, ShadowAndVolumeSettingsAreAppliedAtStart) {
    struct Case {
        int shadows, volume;
        ShadowQuality quality;
        float listener;
    };
    for (Case c : {Case{0, 0, ShadowQuality::Disabled, 0}, Case{1, 1, ShadowQuality::HardOnly, 1},
                   Case{5, 1, ShadowQuality::Disabled, 1}}) {
        // The third case starts from shadows off: a value other than 0 or 1 changes nothing.
        world->system<RenderSettings>().shadowQuality = ShadowQuality::Disabled;
        prefs().SetInt("ShadowSettings", c.shadows);
        prefs().SetInt("VolumeSettings", c.volume);
        // All the cases share one world, so the lists are cleared and each case gets an organizer
        // of its own, which reads the settings just written when it starts.
        tasks.clear(), normal.clear(), toggles.clear();
        Build(0, 0);
        Run();
        EXPECT_EQ(world->system<RenderSettings>().shadowQuality, c.quality) << c.shadows;
        EXPECT_EQ(world->system<AudioSystem>().listenerVolume(), c.listener) << c.volume;
    }
}

} // namespace
} // namespace gw::careertest
