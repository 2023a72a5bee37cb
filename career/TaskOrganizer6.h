#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "persist/LevelSaveFile.h"
#include "persist/SaveFileSlot.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class DayNightControl;
class LevelStartMenu6;
class SettingsMenuBase;

/// The one organizer of a career level scene. When the scene is created it decides whether
/// the level starts fresh (level start menu, task 0) or resumes the task in the level's
/// progress key, restores the saved objects from the level save file, and applies the shadow
/// and volume settings. Tasks call Save() at every completion.
///
/// The save file is <data dir>/<scene name>.dat (docs/save-files.md): the world pose and
/// parent of every normal object and the active state of every enable/disable object.
class TaskOrganizer6 : public Component {
    GW_COMPONENT(TaskOrganizer6)
public:
    static constexpr int kNoParent = 99;  ///< parent index of an object saved without a parent

    SceneObject* LevelStartMenu = nullptr;
    LevelStartMenu6* LevelStartMenuScript = nullptr;
    std::vector<SceneObject*> AllTasks;    ///< index = task id
    int taskID = 0;                       ///< the task to run, from the level progress key
    std::string LevelName;                ///< the active scene's name
    SettingsMenuBase* SettingsMenuScript = nullptr;
    DayNightControl* DayNightControllerScript = nullptr;  ///< found on this object, optional
    std::vector<Transform*> NormalObjects;        ///< pose and parent are saved
    std::vector<Transform*> NormalObjectsParents; ///< the parents a normal object may have
    int NormalObjectsLength = 0;                  ///< N, taken when created
    std::vector<SceneObject*> EnabDisabObjects;    ///< active state is saved
    int EnabDisabObjectsLength = 0;               ///< M, taken when created
    std::string FileName;                         ///< "/" + scene name + ".dat"
    persist::LevelSaveData data;
    int ObjectsAdditionVersion = 1;  ///< raised by a level update that appends objects

    void OnCreate() override;

    /// Stores every listed object's state in `data` and writes the save file.
    void Save();
    /// As Save(), but the file joins the preferences' next save, as one commit with them: a
    /// completed task's objects and its reward (the completion menus save the store).
    void SaveWithPreferences();
    /// Restores the objects from the save file (when it can be read), then starts the task.
    void Load();
    /// A fresh level: zero-filled arrays for the lists, then Save().
    void OneTimeSettingOnly();
    /// Migrates a save file written before objects were appended to the lists: stored
    /// entries are kept, the new ones are taken from the scene. Then Load().
    void AddNewObjects();

    /// The level's save file in the data folder, made once per level name: a save written
    /// when a task ends takes no heap memory for it.
    const std::filesystem::path& SavePath() const;

private:
    mutable std::string savePathName_;
    mutable std::filesystem::path savePath_;
    bool ResumesSavedTask() const;
    void StartFresh();
    void ApplySettings();
    /// Reads the save file into `data`; false (logged, a bad file set aside or kept) when it cannot.
    bool ReadFile();
    bool WriteFile(bool withPreferences = false);
    void Store(bool withPreferences);
    /// Sizes the arrays to the lists: entries by index are kept, new ones are zero.
    void FitDataToLists();
    void StoreNormalObject(int index);
    void StoreEnabDisabObject(int index);
    void RestoreObjects();
    /// The hooks of the cranes on a restored object hang at rest under their boom tips.
    static void HangHooksOf(Transform& object);
    void ActivateTask();

    persist::SaveFileSlot<persist::LevelSaveFile> saveFile_;
};

} // namespace gw
