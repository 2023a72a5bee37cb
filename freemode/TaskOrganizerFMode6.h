#pragma once
#include <optional>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/TapTracker.h"
#include "persist/OwnedVehiclesFile.h"
#include "persist/SaveFileSlot.h"
#include "platform/math/Vector3.h"
#include "core/VideoReward.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Animation;
class Camera;
class CarTaskFMode6;
class Collider;
class DayNightControl;
class DualMachTaskFMode6;
class PauseMenuBase;
class PlayerCarOptions6;
class RequiredVehiclesMenuBase;
class SettingsMenuBase;

/// The free-mode organizer: the yard's vehicles, which of them the player owns, where each
/// stands and which one is driven, kept in the owned-vehicles file
/// <data dir>/VehiclesDetails.dat (docs/save-files.md). It runs the gallery's buy and drive
/// buttons, the purchase confirm and reject menus and the reset-position button, and hands the
/// driven vehicle to the plain or the arm driving component.
///
/// Vehicle i is AllVehiclesGO[i]; its kind comes from its name (…"SDM" single-joint arm,
/// …"MDM" multi-joint arm, else plain) and its price from the first five characters of the
/// name of the gallery's child i.
class TaskOrganizerFMode6 : public Component, public VideoRewardPayer {
    GW_COMPONENT(TaskOrganizerFMode6)
public:
    static constexpr std::string_view kSceneName = "FreeMode";
    static constexpr std::string_view kFileName = "VehiclesDetails.dat";
    static constexpr int kArmChild = 5;        ///< the arm controller's child of an arm vehicle
    static constexpr int kFreeDrawRange = 12;  ///< vehicles a free-vehicle reward draws from
    enum Kind { Plain = 0, SingleArm = 1, MultiArm = 2 };

    SceneObject* PauseMenu = nullptr;
    SettingsMenuBase* SettingsMenuScript = nullptr;
    DayNightControl* DayNightControllerScript = nullptr;  ///< found on this object, optional
    SceneObject* ConfirmMenu = nullptr;
    Collider* ConfirmMenuBuyButtColl = nullptr;
    Animation* ConfirmMenuBuyButtAnim = nullptr;
    Collider* ConfirmMenuCloseButtColl = nullptr;
    Animation* ConfirmMenuCloseButtAnim = nullptr;
    SceneObject* RejectMenu = nullptr;
    Collider* RejectMenuCloseButtColl = nullptr;
    Animation* RejectMenuCloseButtAnim = nullptr;
    int VehicleToBuySeq = 0;
    SceneObject* TutorialMenu = nullptr;
    std::string LevelName;
    SceneObject* CarTask = nullptr;
    CarTaskFMode6* CarTaskScript = nullptr;
    SceneObject* DualMachTask = nullptr;
    DualMachTaskFMode6* DualMachTaskScript = nullptr;
    Camera* ControlsCam = nullptr;
    PauseMenuBase* MoneyScript = nullptr;
    SceneObject* VehiclesMenu = nullptr;
    std::vector<SceneObject*> BuyButtons;
    std::vector<Collider*> BuyButtonsColl;
    std::vector<SceneObject*> DriveButtons;
    std::vector<Collider*> DriveButtonsColl;
    std::vector<SceneObject*> ActiveVehicleButtons;
    std::vector<SceneObject*> VehiclesPriceDisplayText;
    bool CanUseTouch = true;
    Collider* ResetVehiclePosButtColl = nullptr;
    Animation* ResetVehiclePosButtAnimation = nullptr;
    std::vector<SceneObject*> AllVehiclesGO;
    std::vector<Transform*> AllVehiclesT;
    std::vector<SceneObject*> AllFakeVehiclesGO;
    std::vector<PlayerCarOptions6*> VehicleOptionsScript;
    int ArrayLength = 0;
    std::string VehicleListFile = "/VehiclesDetails.dat";
    persist::OwnedVehiclesData DataToFromDisk;
    RequiredVehiclesMenuBase* ReqdVehiclesMenuScript = nullptr;
    int VehiclesAdditionVersion = 1;
    int StartPosFixVersion = 1;
    std::vector<Vector3> AllVehiclesStartPos;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    void OneTimeSettingsOnly();
    void AddNewVehicles();
    void VehiclesStartPosFix();
    void LoadOwnedVehicles();
    /// Writes the file (with the driven vehicle's pose where it stands now), then the
    /// day-and-night state when the cycle runs.
    void SaveOwnedVehicles();
    void StartTheVehicle(int ThisVehicle);
    void StopTheVehicle(int ThisVehicle);
    void SaveVehiclePosAndRot(bool SavingStartPosRot, int VehicleToSave, Vector3 VehiclePos, Vector3 VehicleRot);
    void CheckIfEnoughMoney();
    /// The confirm menu's question names the vehicle (its gallery card's name label) and
    /// its price: "Buy the CRANE TRUCK for 45,000?".
    void AskAboutThisVehicle();
    void BuyThisVehicle();
    void DriveThisVehicle(int NewVehicle);
    void ResetCurrentVehiclePos();
    void BuyingFromLevelsMenu(int VehicleSeq, RequiredVehiclesMenuBase* Script);
    /// The free-vehicle reward: a vehicle drawn from the first twelve of the yard becomes
    /// owned without charge and is driven.
    void Buy();
    VideoReward reward() const override { return VideoReward::Vehicle; }
    void PayReward() override { Buy(); }
    void StartTheGame();

    bool Owns(int vehicle) const;
    std::filesystem::path FilePath() const;
    /// The kind a vehicle's object name gives.
    static int KindOfName(std::string_view name);
    /// The price written in the first five characters of a gallery entry's name; 0 (logged)
    /// when they are not digits.
    static int PriceOfName(std::string_view name);
    /// The strings key of the purchase question, with {vehicle} and {price} in it.
    static constexpr std::string_view kBuyQuestionKey = "ConfirmBuyQuestion";

private:
    bool Valid(int vehicle) const { return vehicle >= 0 && vehicle < ArrayLength; }
    /// The scene's vehicles as a first start sees them, vehicle 0 owned and driven, saved.
    void SetUpYard();
    void StoreFromScene(int vehicle);
    /// The price vehicle i's gallery entry asks (0, logged, when its name holds none).
    int GalleryPrice(int vehicle) const;
    /// After a read: prices from the gallery and kinds from the vehicles' names, each change
    /// logged, and a list longer than the yard said to be cut.
    void TakeWhatTheSceneKnows();
    void ResizeData();
    bool ReadFile();
    /// Now: the file is replaced at once. WithPreferences: it joins the preferences' next
    /// save, one commit with them (the purchase and its price).
    enum class Write { Now, WithPreferences };
    bool WriteFile(Write when = Write::Now);
    void StoreOwnedVehicles(Write when);
    /// Makes the vehicle owned for `price` (0: given) and saves the yard and the money.
    void Acquire(int vehicle, int price);
    void ShowAsOwned(int vehicle);
    void ShowAsDriven(int vehicle, bool driven);
    /// Only the driven vehicle's rig keeps its controls camera on (see the definition).
    void SwitchControlsCameras();
    void PlaceVehicle(int vehicle, Vector3 pos, Vector3 rot);
    /// Puts an owned vehicle where it was stored, on the ground: lifted out of it when stored
    /// under it, back in its yard place when there is no ground under it.
    void PlaceStoredVehicle(int vehicle);
    /// The height of the first static solid surface a thin sphere meets from `from` along
    /// `direction` within kGroundSearchDistance, past the vehicle and its parked copy.
    std::optional<float> GroundAt(int vehicle, Vector3 from, Vector3 direction);
    static constexpr float kGroundSearchDistance = 30;  ///< units
    static constexpr float kCabinHeight = 2;           ///< units above a place the ground is looked for from
    static constexpr float kGroundTolerance = 0.3f;   ///< units a stored place may sit lower
    void ApplySettings();
    void ReportPurchase(bool bought);
    bool Press(Collider& hit, const Touch& touch);
    bool IsGalleryButton(const Collider& hit) const;
    bool PressGallery(const Collider& hit);
    TapTracker galleryTap_;

    /// Fixed seed: a recorded run replays to the same yard (docs/replay.md).
    std::mt19937 draw_{0x5eed};
    /// With its last good copy VehiclesDetails.dat.bak (docs/save-files.md).
    persist::SaveFileSlot<persist::OwnedVehiclesFile> saveFile_{persist::SaveFileSlot<persist::OwnedVehiclesFile>::Backup::Kept};
    int suspendHandler_ = 0;
    bool yardReady_ = false;  ///< the record holds the yard (after the first start)
};

} // namespace gw
