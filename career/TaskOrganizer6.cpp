/*
 * Decides at creation whether a level resumes a saved task or starts anew, and stores and restores
 * the state of its objects. LevelName selects both the progress preference and the save file. The
 * saved data is a set of parallel arrays in which entry i belongs to NormalObjects[i] or
 * EnabDisabObjects[i], so the order of those lists is part of the save format and new objects
 * belong at the end. Saving fits the arrays to the lists, fills them from the scene and writes
 * them; loading reads them, applies them and then activates the task.
 */
#include "career/TaskOrganizer6.h"

#include <algorithm>

#include "career/LevelStartMenu6.h"
#include "core/AppliedSettings.h"
#include "core/DayNightControl.h"
#include "core/PrefKeys.h"
#include "core/SettingsMenuBase.h"
#include "machines/CraneMulti6.h"
#include "machines/RopeController.h"
#include "persist/SaveFileIo.h"
#include "platform/io/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(TaskOrganizer6) {
    type.Field("LevelStartMenu", &TaskOrganizer6::LevelStartMenu)
        .Field("LevelStartMenuScript", &TaskOrganizer6::LevelStartMenuScript)
        .Field("AllTasks", &TaskOrganizer6::AllTasks)
        .Field("taskID", &TaskOrganizer6::taskID)
        .Field("LevelName", &TaskOrganizer6::LevelName)
        .Field("SettingsMenuScript", &TaskOrganizer6::SettingsMenuScript)
        .Field("NormalObjects", &TaskOrganizer6::NormalObjects)
        .Field("NormalObjectsParents", &TaskOrganizer6::NormalObjectsParents)
        .Field("NormalObjectsLength", &TaskOrganizer6::NormalObjectsLength)
        .Field("EnabDisabObjects", &TaskOrganizer6::EnabDisabObjects)
        .Field("EnabDisabObjectsLength", &TaskOrganizer6::EnabDisabObjectsLength)
        .Field("FileName", &TaskOrganizer6::FileName)
        .Field("ObjectsAdditionVersion", &TaskOrganizer6::ObjectsAdditionVersion)
        .Method("Save", &TaskOrganizer6::Save)
        .Method("Load", &TaskOrganizer6::Load)
        .Method("OneTimeSettingOnly", &TaskOrganizer6::OneTimeSettingOnly)
        .Method("AddNewObjects", &TaskOrganizer6::AddNewObjects);
}

// The order matters: LevelName must be known before the progress key and the save path are built,
// and both lengths before any array is fitted to them. The settings are applied last, whichever
// way the level starts.
void TaskOrganizer6::OnCreate() {
    for (auto& c : sceneObject().components())
        if (auto* control = dynamic_cast<DayNightControl*>(c.get())) DayNightControllerScript = control;
    if (SettingsMenuScript) SettingsMenuScript->DayNightControllerScript = DayNightControllerScript;

    Preferences& prefs = world().prefs();
    // A scene missing from the build list has no index; writing -1 would send the main
    // menu's play button nowhere, so the last good value stays.
    if (int index = world().scenes().activeBuildIndex(); index >= 0) prefs.SetInt(PrefKeys::SavedLevel, index);

    LevelName = world().scenes().activeSceneName();
    taskID = prefs.GetInt(PrefKeys::LevelProgressKey(LevelName), PrefValues::LevelFresh);
    FileName = "/" + LevelName + ".dat";
    data = {};
    NormalObjectsLength = static_cast<int>(NormalObjects.size());
    EnabDisabObjectsLength = static_cast<int>(EnabDisabObjects.size());

    if (ResumesSavedTask()) {
        // A stored version of 1 against an ObjectsAdditionVersion of 2 means the save may predate
        // some listed objects, so they are added to it before it is loaded.
        if (prefs.GetInt(PrefKeys::ObjectsAddVer, 0) < ObjectsAdditionVersion)
            AddNewObjects();
        else
            Load();
    } else {
        StartFresh();
    }
    ApplySettings();
}

bool TaskOrganizer6::ResumesSavedTask() const {
    if (taskID == PrefValues::LevelFresh || taskID == PrefValues::LevelCompleted) return false;
    // With five tasks the saved values 1 to 4 can resume, provided that the list entry is not
    // null.
    if (taskID > 0 && taskID < static_cast<int>(AllTasks.size()) && AllTasks[taskID]) return true;
    // A progress value naming no task of this level (the level lost tasks in an update, or
    // the value was damaged) cannot be resumed: the level starts again from task 0.
    Log::Warning(LevelName + ": saved task " + std::to_string(taskID) + " does not exist; starting the level fresh");
    return false;
}

// No task is activated here: the first one is handed to the start menu, before that menu is
// switched on. The save made on the way records the objects as the level placed them.
void TaskOrganizer6::StartFresh() {
    world().prefs().SetInt(PrefKeys::LevelProgressKey(LevelName), PrefValues::LevelFresh);
    OneTimeSettingOnly();
    taskID = 0;
    if (LevelStartMenuScript && !AllTasks.empty()) LevelStartMenuScript->TaskToOpen = AllTasks[0];
    if (LevelStartMenu) LevelStartMenu->SetActive(true);
}

void TaskOrganizer6::ApplySettings() {
    const Preferences& prefs = world().prefs();
    AppliedSettings::ApplyShadows(world(), prefs.GetInt(PrefKeys::ShadowSettings, PrefValues::ShadowsHard));
    AppliedSettings::ApplyVolume(world(), prefs.GetInt(PrefKeys::VolumeSettings, PrefValues::VolumeFull));
}

// The path is cached and rebuilt when LevelName changes. The returned reference is to the cache
// itself, so a rebuild changes what an earlier caller still holds.
const std::filesystem::path& TaskOrganizer6::SavePath() const {
    if (savePath_.empty() || savePathName_ != LevelName) {
        savePathName_ = LevelName;
        savePath_ = world().config().dataDir / (LevelName + ".dat");
    }
    return savePath_;
}

void TaskOrganizer6::Save() { Store(false); }

void TaskOrganizer6::SaveWithPreferences() { Store(true); }

void TaskOrganizer6::Store(bool withPreferences) {
    // The store methods index the arrays without checking bounds, so the sizes must be right
    // first.
    FitDataToLists();
    for (int i = 0; i < NormalObjectsLength; ++i) StoreNormalObject(i);
    for (int i = 0; i < EnabDisabObjectsLength; ++i) StoreEnabDisabObject(i);
    WriteFile(withPreferences);
    if (DayNightControllerScript &&
        world().prefs().GetInt(PrefKeys::TimeSettings, PrefValues::TimeCycle) == PrefValues::TimeCycle)
        DayNightControllerScript->SaveAllTimeSettings();
}

// The task is activated even if the file cannot be read; the objects then stay as the scene has
// them.
void TaskOrganizer6::Load() {
    if (ReadFile()) RestoreObjects();
    ActivateTask();
}

void TaskOrganizer6::OneTimeSettingOnly() {
    // Starting from empty data keeps values of an earlier save out of the new file, even for null
    // list entries that the store methods skip.
    data = {};
    FitDataToLists();
    Save();
}

void TaskOrganizer6::AddNewObjects() {
    world().prefs().SetInt(PrefKeys::ObjectsAddVer, ObjectsAdditionVersion);
    Log::Info("adding new objects");
    bool stored = ReadFile();
    // The old counts must be taken before FitDataToLists resizes the arrays. If the file holds 10
    // objects and the list 12, entries 10 and 11 are filled from the scene while 0 to 9 keep their
    // saved values.
    const int n = static_cast<int>(data.rotx.size());
    const int m = static_cast<int>(data.EnabDisabObjectsStatus.size());
    FitDataToLists();
    for (int i = n; i < NormalObjectsLength; ++i) StoreNormalObject(i);
    for (int i = m; i < EnabDisabObjectsLength; ++i) StoreEnabDisabObject(i);
    // After a failed read the arrays hold scene values only, so writing them would replace saved
    // positions with the level's defaults.
    if (stored) WriteFile();
    Load();
}

// The data member is replaced only on success; a failed read leaves it as it was.
bool TaskOrganizer6::ReadFile() {
    const std::filesystem::path path = SavePath();
    persist::Result<persist::LevelSaveData> loaded = saveFile_.Load(path);
    if (loaded) {
        data = std::move(loaded).value();
        return true;
    }
    // The slot has set a malformed file aside, or kept one it could not read, and said so.
    if (loaded.failure() == persist::Failure::Missing)
        Log::Info(path.string() + ": no level save file; the level goes on without restoring objects");
    Log::Warning(LevelName + ": objects not restored: " + loaded.error());
    return false;
}

// Picks one of three routes: a save together with the preferences on request, the same followed by
// prefs.Save() when this file is already waiting there, or a plain file save. A failed save is
// logged and gives false.
bool TaskOrganizer6::WriteFile(bool withPreferences) {
    if (!saveFile_.writable(SavePath())) return false;  // said once, when the file was kept
    std::string error;
    Preferences& prefs = world().prefs();
    if (!withPreferences && prefs.Joins(SavePath())) {
        // An earlier commit of this file failed and waits: this newer content replaces it there.
        if (saveFile_.SaveWith(prefs, SavePath(), data, &error)) return prefs.Save();
    } else if (withPreferences ? saveFile_.SaveWith(prefs, SavePath(), data, &error)
                               : saveFile_.Save(SavePath(), data, &error)) {
        return true;
    }
    Log::Error(LevelName + ": level not saved: " + error);
    return false;
}

// Entries added by the resize are zero, which RestoreObjects would take as the origin, parent
// index 0 and inactive, so the callers fill them straight afterwards.
void TaskOrganizer6::FitDataToLists() {
    const auto n = static_cast<size_t>(NormalObjectsLength);
    for (auto* floats : {&data.rotx, &data.roty, &data.rotz, &data.posx, &data.posy, &data.posz}) floats->resize(n);
    data.gotparentsequence.resize(n);
    data.EnabDisabObjectsStatus.resize(static_cast<size_t>(EnabDisabObjectsLength));
}

// A null list entry is skipped but keeps its slot, so the indices of the objects after it do not
// shift.
void TaskOrganizer6::StoreNormalObject(int i) {
    Transform* object = NormalObjects[i];
    if (!object) return;
    if (Transform* parent = object->parent()) {
        // The last listed match wins; an unlisted parent keeps the index stored before.
        for (size_t p = 0; p < NormalObjectsParents.size(); ++p)
            if (NormalObjectsParents[p] == parent) data.gotparentsequence[i] = static_cast<int32_t>(p);
    } else {
        data.gotparentsequence[i] = kNoParent;
    }
    const Vector3 pos = object->position();
    const Vector3 rot = object->eulerAngles();
    data.posx[i] = pos.x;
    data.posy[i] = pos.y;
    data.posz[i] = pos.z;
    data.rotx[i] = rot.x;
    data.roty[i] = rot.y;
    data.rotz[i] = rot.z;
}

void TaskOrganizer6::StoreEnabDisabObject(int i) {
    if (SceneObject* object = EnabDisabObjects[i]) data.EnabDisabObjectsStatus[i] = object->activeSelf() ? 1 : 0;
}

void TaskOrganizer6::HangHooksOf(Transform& object) {
    // A hook block hangs in its rig, not on its machine: a machine put back where it was
    // saved would leave it where the level placed it and drag it there on its rope.
    for (CraneMulti6* crane : object.sceneObject().GetComponentsInChildren<CraneMulti6>(true))
        if (crane->RopeScript) crane->RopeScript->HangBelowReel();
}

void TaskOrganizer6::RestoreObjects() {
    // Stored entries apply by index: a file shorter than the lists (another level raised the
    // global migration version first) restores what it holds, and extra entries are ignored.
    const int n = std::min(NormalObjectsLength, static_cast<int>(data.rotx.size()));
    // With 8 stored entries and 10 listed objects, objects 0 to 7 are restored and the last two
    // stay where the scene has them.
    for (int i = 0; i < n; ++i) {
        Transform* object = NormalObjects[i];
        if (!object) continue;
        object->setPosition({data.posx[i], data.posy[i], data.posz[i]});
        object->setEulerAngles({data.rotx[i], data.roty[i], data.rotz[i]});
        // This has to follow the new position and rotation, because the hook is hung relative to
        // where the machine now stands.
        HangHooksOf(*object);
        const int32_t parent = data.gotparentsequence[i];
        // An object stored without a parent is not detached here; it stays under whatever parent
        // it has now. Otherwise, with three listed parents, indices 0 to 2 are applied and 3 is
        // only logged.
        if (parent == kNoParent) continue;
        if (parent >= 0 && parent < static_cast<int32_t>(NormalObjectsParents.size()) && NormalObjectsParents[parent])
            object->SetParent(NormalObjectsParents[parent], true);
        else
            Log::Warning(LevelName + ": saved parent index " + std::to_string(parent) + " of object " +
                         object->sceneObject().name() + " is not in the parent list; parent kept");
    }
    // This list has its own count because it can grow independently of NormalObjects.
    const int m = std::min(EnabDisabObjectsLength, static_cast<int>(data.EnabDisabObjectsStatus.size()));
    for (int i = 0; i < m; ++i) {
        SceneObject* object = EnabDisabObjects[i];
        const int32_t status = data.EnabDisabObjectsStatus[i];
        if (object && (status == 0 || status == 1)) object->SetActive(status == 1);
        else if (object)
            Log::Warning(LevelName + ": saved state " + std::to_string(status) + " of " + object->name() +
                         " is neither 0 nor 1; it stays as the scene has it");
    }
}

// The range is tested again because Load can also be called by name, without ResumesSavedTask
// having checked taskID.
void TaskOrganizer6::ActivateTask() {
    if (taskID >= 0 && taskID < static_cast<int>(AllTasks.size()) && AllTasks[taskID])
        AllTasks[taskID]->SetActive(true);
}

} // namespace gw
