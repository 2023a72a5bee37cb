#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/PauseMenuBase.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Animation;
class AudioSource;
class Camera;
class Collider;
class TextMesh;

/// The pause menu (the object named "PauseMenu"): a frame with sub-menus (information,
/// settings; in the free mode also vehicles and modes), the balance, the buttons that leave
/// the scene and, in the free mode, a rewarded video for money. Opening it hides the pause
/// button, which pauses the running task; closing it shows the button, which resumes it.
///
/// It also keeps the money ledger operations that other menus reach through the sibling
/// object named "PauseMenu".
class PauseMenu6 : public PauseMenuBase {
    GW_COMPONENT(PauseMenu6)
public:
    static constexpr std::string_view kFreeModeScene = "FreeMode";
    static constexpr std::string_view kMainMenuScene = "MainMenu";
    static constexpr int32_t kFreeMoneyReward = 5000;

    Camera* ControlsCam = nullptr;
    SceneObject* PauseMenuButt = nullptr;  ///< the pause button
    TextMesh* TotalMoneyTxt = nullptr;
    SceneObject* newHelp2 = nullptr;
    SceneObject* newHelp3 = nullptr;

    Collider* CloseButtColl = nullptr;
    Animation* CloseButtAnimation = nullptr;

    SceneObject* SettingsMenu = nullptr;
    Collider* SettingsMenuButtColl = nullptr;
    Animation* SettingsMenuButtAnimation = nullptr;
    SceneObject* SettingMenuButtHighLighter = nullptr;

    SceneObject* InfoMenu = nullptr;
    Collider* InfoMenuButtColl = nullptr;
    Animation* InfoMenuButtAnimation = nullptr;
    SceneObject* InfoMenuButtHighLighter = nullptr;

    SceneObject* FreeModeButt = nullptr;  ///< career levels only
    Collider* FreeModeButtColl = nullptr;
    Animation* FreeModeAnimation = nullptr;
    /// A level's way back to the level list: the free mode loads with its career levels open.
    Collider* LevelsButtColl = nullptr;
    Animation* LevelsButtAnimation = nullptr;
    /// Set by a level's levels button; taken by the free mode's pause button when it starts.
    static inline bool levelsRequested = false;
    /// Opens this (the free mode's) menu on its modes menu and that on the career levels.
    void OpenCareerLevels();

    SceneObject* RestartTaskButt = nullptr;  ///< career levels only
    Collider* RestartTaskButtColl = nullptr;
    Animation* RestartTaskButtAnimation = nullptr;

    SceneObject* VehiclesMenu = nullptr;  ///< free mode only, like the four groups below
    SceneObject* VehiclesMenuButt = nullptr;
    Collider* VehiclesMenuButtColl = nullptr;
    Animation* VehiclesMenuButtAnimation = nullptr;
    SceneObject* VehiclesMenuButtHighLighter = nullptr;

    SceneObject* ModeMenu = nullptr;
    SceneObject* ModeMenuButt = nullptr;
    Collider* ModeMenuButtColl = nullptr;
    Animation* ModeMenuButtAnimation = nullptr;
    SceneObject* ModeMenuButtHighLighter = nullptr;

    SceneObject* MainMenuButt = nullptr;
    Collider* MainMenuButtColl = nullptr;
    Animation* MainMenuButtAnimation = nullptr;

    SceneObject* ResetVehiclePosButt = nullptr;  ///< its press is the free-mode organizer's
    Collider* FreeMoneyColl = nullptr;

    SceneObject* ThisMenu = nullptr;     ///< own object, at creation
    AudioSource* AudioSound = nullptr;  ///< own source, at creation
    std::string CurrentLevel;           ///< the active scene's name
    bool ThisIsFreeMode = false;

    SceneObject* AlreadyOpenedMenu = nullptr;
    SceneObject* AlreadyHighLightedButt = nullptr;
    SceneObject* ActiveLevelsMenu = nullptr;  ///< a levels menu opened by the modes menu
    int32_t TotalMoney = 0;                  ///< the last balance shown by the ledger operations

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    // The money ledger.
    void AddMoney(int HowMuchToAdd) override;
    void SubtractMoney(int HowMuchToSubtract) override;

    /// Plays the button press and shows `menu` with its highlighter instead of the one
    /// shown; without a menu it closes the pause menu.
    void OpenSubMenu(SceneObject* menu, Animation* animation, SceneObject* highlighter);
    /// Plays the button press and loads the scene at once.
    void Leave(Animation* animation, const std::string& scene);

private:
    void UseFreeModeLayout();
    bool Press(Collider& hit);
    bool PressFreeMode(Collider& hit);
    bool PressCareer(Collider& hit);
    void ShowBalance(int32_t balance);
};

} // namespace gw
