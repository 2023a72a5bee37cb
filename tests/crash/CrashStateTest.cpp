// Power loss during a save: every crash state a POSIX file system may leave of one recorded save
// (CrashFsModel), each loaded by the game's own loader, which must get the old or the new
// contents, keep every unreadable file aside and never overwrite one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <set>
#include <sstream>

#include "../career/CareerFixture.h"
#include "CrashCheck.h"
#include "CrashStateGenerator.h"
#include "career/CarTask6.h"
#include "career/LevelCompMenu6.h"
#include "career/LevelStartMenu6.h"
#include "freemode/TaskOrganizerFMode6.h"
#include "platform/io/SaveJournal.h"
#include "career/TaskOrganizer6.h"
#include "persist/LevelSaveFile.h"
#include "persist/SaveFileSlot.h"
#include "persist/OwnedVehiclesFile.h"
#include "persist/SaveFileSlot.h"
#include "persist/SaveFileIo.h"
#include "platform/prefs/PreferencesFormat.h"

namespace gw::crashtest {
namespace {

namespace fs = std::filesystem;
using persist::LevelSaveFile;
using persist::OwnedVehiclesData;
using persist::OwnedVehiclesFile;

/// Cuts the file to its first half, as a torn write would leave it.
void Tear(const fs::path& file) {
    std::vector<uint8_t> bytes = *AtomicFile::Read(file);
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(AtomicFile::Write(file, bytes));
}

class CrashStates : public careertest::CareerWorld {
protected:
    /// changes: whether the save changes what the loader gets (a load that only repairs does not).
    void Check(const SaveCase& c, bool changes = true) {
        SCOPED_TRACE(c.name);
        CrashReport report = CrashCheck(dir / "crash").Run(c);
        std::cout << "[crash states] " << report.Summary(c.name) << std::endl;
        EXPECT_GT(report.operations, 0u) << "the save wrote nothing the recorder saw";
        EXPECT_TRUE(report.outside.empty()) << "changes outside the data folder: " << report.outside.front();
        if (changes) {
            EXPECT_NE(report.before, report.after) << "the save must change what the loader gets";
        }
        EXPECT_EQ(report.lost, 0u);
        for (const std::string& f : report.failures) ADD_FAILURE() << f;
    }

    // ---- preferences

    static void SetPrefs(Preferences& p, int money, const std::string& company) {
        p.SetInt("Money", money);
        p.SetInt("SavedLevel", money % 32);
        p.SetString("CompanyName", company);
        p.SetFloat("CurrDayTime", 0.25f);
    }
    static void SavePrefs(const fs::path& data, int money, const std::string& company) {
        Preferences p(data / Preferences::kFileName);
        p.Load();
        SetPrefs(p, money, company);
        ASSERT_TRUE(p.Save());
    }
    /// What a run of the game reads back from the store; then it saves, as at quit.
    static std::string ResumePrefs(const fs::path& data) {
        Preferences p(data / Preferences::kFileName);
        p.Load();
        std::string loaded = p.HasKey("Money") ? "Money " + std::to_string(p.GetInt("Money", 0)) + ", SavedLevel " +
                                                     std::to_string(p.GetInt("SavedLevel", 0)) + ", company " +
                                                     p.GetString("CompanyName", "")
                                               : std::string("an empty store");
        p.SetInt("Plays", p.GetInt("Plays", 0) + 1);
        p.Save();
        return loaded;
    }
    static bool PrefsReadable(std::span<const uint8_t> bytes) {
        PrefMap values;
        return PreferencesFormat::Decode({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, values, nullptr);
    }
    SaveCase Prefs(std::string name) {
        return {std::move(name), {std::string(Preferences::kFileName), std::string(Preferences::kFileName) + ".bak"},
                [](const fs::path&) {}, [](const fs::path&) {}, ResumePrefs, PrefsReadable};
    }

    // ---- the level file, through the level organizer

    /// A run of the game in the level scene on the data folder: two crates and a toggle that
    /// the level file keeps, and the organizer, which resumes task 3 and so reads the file.
    void StartLevel(const fs::path& data, bool lastTaskDrives = false) {
        world.reset();
        config.dataDir = data;
        NewWorld();
        SceneObject& parent = Make("Yard");
        crates.clear();
        for (int i = 0; i < 2; ++i) {
            SceneObject& crate = Make("Crate" + std::to_string(i), &parent);
            crate.transform().setLocalPosition({1.0f + i, 0, 0});
            crates.push_back(&crate.transform());
        }
        toggle = &Make("Barrier");
        SceneObject& organizerObject = Make("Organizer", nullptr, false);
        organizer = &organizerObject.AddComponent<TaskOrganizer6>();
        for (int i = 0; i < 4; ++i) organizer->AllTasks.push_back(&Make("Task" + std::to_string(i), nullptr, false));
        if (lastTaskDrives) {
            SceneObject& menu = Make("LevelCompMenu", nullptr, false);
            lastTask = &organizer->AllTasks[3]->AddComponent<CarTask6>();
            lastTask->TaskID = 3;
            lastTask->LastTask = true;
            lastTask->TaskMoneyValue = 2500;
            lastTask->ObjectsSaveLoad = organizer;
            lastTask->LevelCompMenu = &menu;
            lastTask->LevelCompMenuScript = &menu.AddComponent<LevelCompMenu6>();
        }
        organizer->NormalObjects = crates;
        organizer->NormalObjectsParents = {&parent.transform()};
        organizer->EnabDisabObjects = {toggle};
        organizerObject.SetActive(true);
    }
    void MoveCrates(float x) {
        crates[0]->setPosition({x, 2, 3});
        crates[1]->setPosition({x, 5, 6});
        toggle->SetActive(x < 0);
    }
    void SaveLevelAt(const fs::path& data, float x) {
        StartLevel(data);
        MoveCrates(x);
        organizer->Save();
    }
    /// Where the objects stand once the organizer has restored them; then a task completes.
    std::string ResumeLevel(const fs::path& data) {
        StartLevel(data);
        std::ostringstream out;
        for (Transform* c : crates) out << "crate at " << c->position().x << " " << c->position().y << ", ";
        out << "barrier " << (toggle->activeSelf() ? "on" : "off");
        organizer->Save();
        return out.str();
    }
    static void PrefsOfLevelInProgress(const fs::path& data) {
        Preferences p(data / Preferences::kFileName);
        p.SetInt(kLevel, 3);
        p.SetInt("ObjectsAddVer", 1);
        ASSERT_TRUE(p.Save());
    }
    SaveCase Level(std::string name) {
        return {std::move(name), {std::string(kLevel) + ".dat"}, PrefsOfLevelInProgress, [](const fs::path&) {},
                [this](const fs::path& data) { return ResumeLevel(data); },
                [](std::span<const uint8_t> bytes) { return bool(LevelSaveFile::Decode(bytes)); }};
    }

    // ---- the owned-vehicles file

    static constexpr const char* kVehicles = "VehiclesDetails.dat";
    static OwnedVehiclesData Fleet(float x) {
        OwnedVehiclesData d;
        d.VehiclesIdentitySeq = {1, x > 0 ? 1 : 0};
        d.CarOrDualMach = {0, 2};
        for (auto* v : {&d.AllVehiclesPosX, &d.AllVehiclesPosY, &d.AllVehiclesPosZ, &d.AllVehiclesRotX,
                        &d.AllVehiclesRotY, &d.AllVehiclesRotZ, &d.AllVehiclesStartPosX, &d.AllVehiclesStartPosY,
                        &d.AllVehiclesStartPosZ, &d.AllVehiclesStartRotX, &d.AllVehiclesStartRotY,
                        &d.AllVehiclesStartRotZ})
            *v = {x, x + 1};
        d.VehiclePrices = {0, 90000};
        return d;
    }
    /// The free-mode organizer is not written yet: the file's own reader stands in for it,
    /// handling the failures as the level organizer does.
    static std::string ResumeVehicles(const fs::path& data) {
        const fs::path path = data / kVehicles;
        persist::SaveFileSlot<OwnedVehiclesFile> slot{persist::SaveFileSlot<OwnedVehiclesFile>::Backup::Kept};
        auto loaded = slot.Load(path);
        std::string text = loaded ? "vehicle 0 at " + std::to_string(loaded.value().AllVehiclesPosX[0]) : "no vehicles";
        slot.Save(path, loaded ? loaded.value() : Fleet(0));
        return text;
    }

    // ---- saves that span two files, each one commit

    /// Whether the bytes are any file of the data folder in a good state: a vehicles file,
    /// a preferences file or a journal (the copies are the same kinds).
    static bool AnyFileReadable(std::span<const uint8_t> bytes) {
        return PrefsReadable(bytes) || bool(OwnedVehiclesFile::Decode(bytes)) || bool(LevelSaveFile::Decode(bytes)) ||
               SaveJournal::Decode(bytes, nullptr).has_value();
    }
    static std::vector<std::string> FilesOfTheFolder(std::vector<std::string> files) {
        for (const char* f : {"prefs.json", "prefs.json.bak", "saves.journal"}) files.emplace_back(f);
        return files;
    }

    /// A run of the game in a yard of two vehicles, the second for sale at 45000, on the data
    /// folder; the organizer has started (it reads the vehicles file).
    void StartYard(const fs::path& data) {
        world.reset();
        config.dataDir = data;
        NewWorld();
        SceneObject& gallery = Make("VehiclesGallery");
        Make("00000Truck", &gallery);
        Make("45000Pickup", &gallery);
        SceneObject& organizerObject = Make("Organizer", nullptr, false);
        yard = &organizerObject.AddComponent<TaskOrganizerFMode6>();
        yard->VehiclesMenu = &gallery;
        for (const char* name : {"Truck", "Pickup"}) {
            SceneObject& vehicle = Make(name, nullptr, false);
            yard->AllVehiclesGO.push_back(&vehicle);
            yard->AllVehiclesT.push_back(&vehicle.transform());
        }
        organizerObject.SetActive(true);
        Frames(1);
    }
    /// What a run of the game finds of the yard and the money; then it goes on and saves.
    std::string ResumeYard(const fs::path& data) {
        StartYard(data);
        std::string loaded = "owned " + std::to_string(yard->Owns(0)) + std::to_string(yard->Owns(1)) + ", Money " +
                             std::to_string(prefs().GetInt("Money", -1));
        yard->SaveOwnedVehicles();
        prefs().Save();
        return loaded;
    }
    SaveCase Purchase() {
        return {"a purchase: the vehicles file and the money",
                FilesOfTheFolder({kVehicles, std::string(kVehicles) + ".bak"}),
                [this](const fs::path& data) {
                    StartYard(data);  // a first start sets the yard up
                    prefs().SetInt("Money", 50000);
                    prefs().Save();
                    StartYard(data);  // the run in which the player buys
                },
                [this](const fs::path&) {
                    yard->VehicleToBuySeq = 1;
                    yard->BuyThisVehicle();
                },
                [this](const fs::path& data) { return ResumeYard(data); }, AnyFileReadable};
    }

    /// The level of StartLevel whose task 3, its last, is a drive task the player is on.
    void StartOnTheLastTask(const fs::path& data) {
        lastTask = nullptr;
        StartLevel(data, true);
    }
    /// What a run finds of the level: its progress, the money, the done-once flag and the
    /// objects; then the level goes on and saves.
    std::string ResumeLastTask(const fs::path& data) {
        StartOnTheLastTask(data);
        std::ostringstream out;
        out << "progress " << prefs().GetInt(kLevel, -1) << ", Money " << prefs().GetInt("Money", -1) << ", done once "
            << prefs().GetInt(std::string(kLevel) + "DoneOnce", 0) << ", crate at " << crates[0]->position().x;
        organizer->Save();
        prefs().Save();
        return out.str();
    }
    SaveCase LastTask() {
        return {"a level's last task: the level file, the reward and the level done",
                FilesOfTheFolder({std::string(kLevel) + ".dat"}),
                [this](const fs::path& data) {
                    PrefsOfLevelInProgress(data);
                    SaveLevelAt(data, -10);
                    StartOnTheLastTask(data);
                    prefs().SetInt("Money", 1000);
                    prefs().Save();
                    MoveCrates(40);
                },
                [this](const fs::path&) { lastTask->JobDone(); },
                [this](const fs::path& data) { return ResumeLastTask(data); }, AnyFileReadable};
    }

    std::vector<Transform*> crates;
    SceneObject* toggle = nullptr;
    TaskOrganizer6* organizer = nullptr;
    TaskOrganizerFMode6* yard = nullptr;
    CarTask6* lastTask = nullptr;
};

TEST_F(CrashStates, PreferencesComeBackOldOrNew) {
    SaveCase first = Prefs("preferences, first save into a new data folder");
    first.save = [](const fs::path& data) { SavePrefs(data, 700, "New"); };
    Check(first);

    SaveCase replaced = Prefs("preferences, replaced");
    replaced.prepare = [](const fs::path& data) { SavePrefs(data, 100, "Old"); };
    replaced.save = [](const fs::path& data) { SavePrefs(data, 700, "New"); };
    Check(replaced);

    // The load that finds the file torn sets it aside and puts the last good copy back in its
    // place: a crash in between must neither lose the torn file nor the copy.
    SaveCase recovered = Prefs("preferences, recovered from the last good copy");
    recovered.prepare = [](const fs::path& data) {
        SavePrefs(data, 100, "Old");
        Tear(data / Preferences::kFileName);
    };
    recovered.save = [](const fs::path& data) { Preferences(data / Preferences::kFileName).Load(); };
    Check(recovered, false);
}

TEST_F(CrashStates, LevelFileComesBackOldOrNewThroughTheLevelOrganizer) {
    SaveCase first = Level("level file, first save");
    first.save = [this](const fs::path& data) { SaveLevelAt(data, 40); };
    Check(first);

    SaveCase replaced = Level("level file, replaced at a completed task");
    replaced.prepare = [this](const fs::path& data) {
        PrefsOfLevelInProgress(data);
        SaveLevelAt(data, -10);
    };
    replaced.save = [this](const fs::path& data) { SaveLevelAt(data, 40); };
    Check(replaced);

    // The organizer sets a torn file aside when it resumes, and the next completed task
    // writes the file anew: no crash in between may take the torn bytes away.
    SaveCase torn = Level("level file, torn, set aside and written anew");
    torn.prepare = [this](const fs::path& data) {
        PrefsOfLevelInProgress(data);
        SaveLevelAt(data, -10);
        Tear(data / (std::string(kLevel) + ".dat"));
    };
    torn.save = [this](const fs::path& data) { SaveLevelAt(data, 40); };
    Check(torn);
}

TEST_F(CrashStates, OwnedVehiclesFileComesBackOldOrNew) {
    SaveCase replaced{"owned-vehicles file, replaced",
                      {kVehicles, std::string(kVehicles) + ".bak"},
                      [](const fs::path& data) { ASSERT_TRUE(OwnedVehiclesFile::Save(data / kVehicles, Fleet(-3))); },
                      [](const fs::path& data) { ASSERT_TRUE(OwnedVehiclesFile::Save(data / kVehicles, Fleet(8))); },
                      ResumeVehicles,
                      [](std::span<const uint8_t> bytes) { return bool(OwnedVehiclesFile::Decode(bytes)); }};
    Check(replaced);
}

// A save that spans two files is one commit: every crash state of it loads as the game
// before the save or as the game after it, never as a mix (bought and not charged, the
// level done and its reward lost).
TEST_F(CrashStates, SavesThatSpanTwoFilesComeBackAllOldOrAllNew) {
    Check(Purchase());
    Check(LastTask());
}

// The recorder sees the system calls themselves, not what the write path says it did: a save
// that skips the data's fsync before its rename (whatever it might report) leaves crash
// states with a torn or empty file under the real name, and the check finds them.
TEST_F(CrashStates, ASaveThatNeverSyncsItsDataFailsTheCheck) {
    SaveCase unsynced{"owned-vehicles file, renamed in without an fsync",
                      {kVehicles},
                      [](const fs::path& data) { ASSERT_TRUE(OwnedVehiclesFile::Save(data / kVehicles, Fleet(-3))); },
                      [](const fs::path& data) {
                          const std::vector<uint8_t> bytes = OwnedVehiclesFile::Encode(Fleet(8)).value();
                          const fs::path tmp = data / (std::string(kVehicles) + ".tmp");
                          int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                          ASSERT_GE(fd, 0);
                          ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
                          ::close(fd);
                          ASSERT_EQ(::rename(tmp.c_str(), (data / kVehicles).c_str()), 0);
                          int folder = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                          ::fsync(folder);
                          ::close(folder);
                      },
                      ResumeVehicles,
                      [](std::span<const uint8_t> bytes) { return bool(OwnedVehiclesFile::Decode(bytes)); }};
    CrashReport report = CrashCheck(dir / "crash").Run(unsynced);
    std::cout << "[crash states] " << report.Summary(unsynced.name) << std::endl;
    EXPECT_EQ(report.operations, 4u) << "create, write, rename and the folder's fsync, as made";
    EXPECT_GT(report.lost, 0u) << "a save whose data was never synced passed the check";
}

// The model itself: without an fsync before the rename a crash can leave the real name with
// a torn or empty file; with it, only the old or the new bytes.
TEST(CrashFsModelTest, OnlyTheFsyncBeforeTheRenameKeepsTornDataFromTheRealName) {
    using K = OpKind;
    auto op = [](K kind, std::string path, std::string to = {}, std::vector<uint8_t> bytes = {}) {
        return RecordedOp{kind, std::move(path), std::move(to), 0, std::move(bytes)};
    };
    FolderImage before;
    before.AddFolder("data");
    before.AddFile("data/f", {'o', 'l', 'd'});
    const std::vector<uint8_t> next = {'n', 'e', 'w', '!'};
    auto contentsOfF = [&](bool syncBeforeRename) {
        std::vector<RecordedOp> ops = {op(K::Create, "data/f.tmp"), op(K::Write, "data/f.tmp", {}, next)};
        if (syncBeforeRename) ops.push_back(op(K::SyncFile, "data/f.tmp"));
        ops.push_back(op(K::Rename, "data/f.tmp", "data/f"));
        ops.push_back(op(K::SyncFolder, "data"));
        std::set<std::vector<uint8_t>> seen;
        CrashStateGenerator generator(before, ops);
        for (const CrashState& s : generator.Generate())
            if (const std::vector<uint8_t>* f = s.image.File("data/f")) seen.insert(*f);
            else ADD_FAILURE() << "data/f vanished:\n" << s.image.Describe();
        return seen;
    };
    const std::set<std::vector<uint8_t>> safe = {{'o', 'l', 'd'}, next};
    EXPECT_EQ(contentsOfF(true), safe);
    const std::set<std::vector<uint8_t>> torn = {{'o', 'l', 'd'}, next, {}, {'n', 'e'}, {0, 0, 0, 0}};
    EXPECT_EQ(contentsOfF(false), torn) << "missing, cut short and zero-filled data under the real name";
}

} // namespace
} // namespace gw::crashtest
