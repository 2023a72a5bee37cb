/*
 * Keeps a free-mode yard: which vehicles are owned, which one is driven, where each stands, and
 * the buying and switching that change this. All of it works on one record, DataToFromDisk, whose
 * arrays share their index with the scene's vehicle, button and gallery lists. On start the record
 * is built from the scene or read from its file and corrected against the scene; later presses
 * lead to a purchase, a change of vehicle or a reset, which update it and the scene together. The
 * old vehicle's task must be stopped before the next one starts, since each task component holds
 * the pointers of one vehicle.
 */
#include "freemode/TaskOrganizerFMode6.h"

#include <algorithm>
#include <charconv>

#include "ads/KRVGlobal.h"
#include "core/AppliedSettings.h"
#include "core/DayNightControl.h"
#include "core/MenuKit.h"
#include "core/MoneyLedger.h"
#include "core/PauseMenuBase.h"
#include "core/PrefKeys.h"
#include "core/SettingsMenuBase.h"
#include "freemode/CarTaskFMode6.h"
#include "freemode/DualMachTaskFMode6.h"
#include "freemode/RequiredVehiclesMenuBase.h"
#include "machines/CraneMulti6.h"
#include "machines/CraneSingle6.h"
#include "machines/RopeController.h"
#include "persist/SaveFileIo.h"
#include "platform/anim/Animation.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Strings.h"
#include "platform/scene/World.h"
#include "vehicles/PlayerCar6.h"
#include "vehicles/PlayerCarFuel6.h"
#include "vehicles/PlayerCarOptions6.h"

namespace gw {

GW_REGISTER(TaskOrganizerFMode6) {
    type.Field("PauseMenu", &TaskOrganizerFMode6::PauseMenu)
        .Field("SettingsMenuScript", &TaskOrganizerFMode6::SettingsMenuScript)
        .Field("ConfirmMenu", &TaskOrganizerFMode6::ConfirmMenu)
        .Field("ConfirmMenuBuyButtColl", &TaskOrganizerFMode6::ConfirmMenuBuyButtColl)
        .Field("ConfirmMenuBuyButtAnim", &TaskOrganizerFMode6::ConfirmMenuBuyButtAnim)
        .Field("ConfirmMenuCloseButtColl", &TaskOrganizerFMode6::ConfirmMenuCloseButtColl)
        .Field("ConfirmMenuCloseButtAnim", &TaskOrganizerFMode6::ConfirmMenuCloseButtAnim)
        .Field("RejectMenu", &TaskOrganizerFMode6::RejectMenu)
        .Field("RejectMenuCloseButtColl", &TaskOrganizerFMode6::RejectMenuCloseButtColl)
        .Field("RejectMenuCloseButtAnim", &TaskOrganizerFMode6::RejectMenuCloseButtAnim)
        .Field("VehicleToBuySeq", &TaskOrganizerFMode6::VehicleToBuySeq)
        .Field("TutorialMenu", &TaskOrganizerFMode6::TutorialMenu)
        .Field("CarTask", &TaskOrganizerFMode6::CarTask)
        .Field("CarTaskScript", &TaskOrganizerFMode6::CarTaskScript)
        .Field("DualMachTask", &TaskOrganizerFMode6::DualMachTask)
        .Field("DualMachTaskScript", &TaskOrganizerFMode6::DualMachTaskScript)
        .Field("ControlsCam", &TaskOrganizerFMode6::ControlsCam)
        .Field("MoneyScript", &TaskOrganizerFMode6::MoneyScript)
        .Field("VehiclesMenu", &TaskOrganizerFMode6::VehiclesMenu)
        .Field("BuyButtons", &TaskOrganizerFMode6::BuyButtons)
        .Field("BuyButtonsColl", &TaskOrganizerFMode6::BuyButtonsColl)
        .Field("DriveButtons", &TaskOrganizerFMode6::DriveButtons)
        .Field("DriveButtonsColl", &TaskOrganizerFMode6::DriveButtonsColl)
        .Field("ActiveVehicleButtons", &TaskOrganizerFMode6::ActiveVehicleButtons)
        .Field("VehiclesPriceDisplayText", &TaskOrganizerFMode6::VehiclesPriceDisplayText)
        .Field("CanUseTouch", &TaskOrganizerFMode6::CanUseTouch)
        .Field("ResetVehiclePosButtColl", &TaskOrganizerFMode6::ResetVehiclePosButtColl)
        .Field("ResetVehiclePosButtAnimation", &TaskOrganizerFMode6::ResetVehiclePosButtAnimation)
        .Field("AllVehiclesGO", &TaskOrganizerFMode6::AllVehiclesGO)
        .Field("AllVehiclesT", &TaskOrganizerFMode6::AllVehiclesT)
        .Field("AllFakeVehiclesGO", &TaskOrganizerFMode6::AllFakeVehiclesGO)
        .Field("VehicleOptionsScript", &TaskOrganizerFMode6::VehicleOptionsScript)
        .Field("VehiclesAdditionVersion", &TaskOrganizerFMode6::VehiclesAdditionVersion)
        .Field("StartPosFixVersion", &TaskOrganizerFMode6::StartPosFixVersion)
        .Field("AllVehiclesStartPos", &TaskOrganizerFMode6::AllVehiclesStartPos)
        .Method("SaveOwnedVehicles", &TaskOrganizerFMode6::SaveOwnedVehicles)
        .Method("LoadOwnedVehicles", &TaskOrganizerFMode6::LoadOwnedVehicles)
        .Method("CheckIfEnoughMoney", &TaskOrganizerFMode6::CheckIfEnoughMoney)
        .Method("BuyThisVehicle", &TaskOrganizerFMode6::BuyThisVehicle)
        .Method("DriveThisVehicle", &TaskOrganizerFMode6::DriveThisVehicle)
        .Method("ResetCurrentVehiclePos", &TaskOrganizerFMode6::ResetCurrentVehiclePos)
        .Method("Buy", &TaskOrganizerFMode6::Buy)
        .Method("StartTheGame", &TaskOrganizerFMode6::StartTheGame);
}

namespace {

// The length is tested first: for a name shorter than the tail the subtraction would wrap round
// and substr would throw.
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The scene lists may be shorter than the yard; an index outside a list gives null instead of
// reading past its end.
template <class T> T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

/// A vehicle put somewhere by hand starts there at rest.
void HoldStill(SceneObject& vehicle) {
    if (auto* body = vehicle.GetComponent<RigidBody>()) {
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
    }
}

/// An arm vehicle's hook hangs in its rig beside the vehicle, not on it: wherever the yard
/// puts the vehicle, the hook is hung again under its boom tip, or the rope between them
/// would fling the hook about and, lying under the vehicle, throw it when it moves.
void HangHookOf(SceneObject& vehicle) {
    // Finding the arm by its component leaves plain and single-joint vehicles alone, so callers
    // need not check the kind first.
    Transform* arm = vehicle.transform().GetChild(TaskOrganizerFMode6::kArmChild);
    auto* crane = arm ? arm->sceneObject().GetComponent<CraneMulti6>() : nullptr;
    if (crane && crane->RopeScript) crane->RopeScript->HangBelowReel();
}

} // namespace

// The kind hangs on the last three letters of the scene object's name, so renaming a vehicle can
// change how it is driven: "TruckMDM" is a MultiArm, "TruckSDM" a SingleArm, and "TruckMDM2" is
// Plain.
int TaskOrganizerFMode6::KindOfName(std::string_view name) {
    if (EndsWith(name, "SDM")) return SingleArm;
    if (EndsWith(name, "MDM")) return MultiArm;
    return Plain;
}

// Reads the first five characters as the price: "02500Loader" gives 2500. "2500Loader" gives 0,
// because parsing stops at the L and does not reach the end of the five characters; a name shorter
// than five characters or a negative number such as "-0250" gives 0 too.
int TaskOrganizerFMode6::PriceOfName(std::string_view name) {
    const std::string_view digits = name.substr(0, std::min<size_t>(5, name.size()));
    int price = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), price);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.size() < 5 || price < 0) {
        Log::Warning("gallery entry '" + std::string(name) + "' does not begin with a five-digit price; price 0");
        return 0;
    }
    return price;
}

void TaskOrganizerFMode6::OnCreate() {
    // Taken once from the scene's list; the record's arrays are sized to this length and the loops
    // over the yard run up to it.
    ArrayLength = static_cast<int>(AllVehiclesGO.size());
    LevelName = world().scenes().activeSceneName();
    DataToFromDisk = {};
    // The dynamic cast also finds a class derived from DayNightControl; with several on the object
    // the last one is kept.
    for (auto& c : sceneObject().components())
        if (auto* control = dynamic_cast<DayNightControl*>(c.get())) DayNightControllerScript = control;
    if (SettingsMenuScript) SettingsMenuScript->DayNightControllerScript = DayNightControllerScript;
    ApplySettings();
}

void TaskOrganizerFMode6::OnEnable() {
    // Quitting, or the app sent to the background, ends the run without a scene unload:
    // where the driven vehicle stands is saved then too.
    suspendHandler_ = world().AddSuspendHandler([this] {
        // Until the start has finished, the record may be empty or half filled, and saving it then
        // would replace the stored yard.
        if (yardReady_) SaveOwnedVehicles();
    });
}

// The handler captures this component, so it must not outlive the time the component is enabled.
void TaskOrganizerFMode6::OnDisable() { world().RemoveSuspendHandler(suspendHandler_); }

void TaskOrganizerFMode6::OnStart() {
    Preferences& prefs = world().prefs();
    if (int index = world().scenes().activeBuildIndex(); index >= 0) prefs.SetInt(PrefKeys::SavedLevel, index);
    // The scene stands each vehicle in its bay, its hook where the rig's layout put it.
    for (SceneObject* vehicle : AllVehiclesGO)
        if (vehicle) HangHookOf(*vehicle);
    // The mere presence of the key marks a yard as set up; SetUpYard writes it, so the next visit
    // takes the other branch and shows no tutorial.
    if (!prefs.HasKey(PrefKeys::LevelProgressKey(LevelName))) {
        // The vehicle stands at its start pose already; it starts when the tutorial ends, so
        // that its controls do not cover the tutorial.
        OneTimeSettingsOnly();
    } else {
        // One of three paths runs, and the two upgrades end in LoadOwnedVehicles themselves when
        // the file can be read. With a scene at addition version 2, a stored 1 goes to
        // AddNewVehicles. With a scene at version 1, a stored 1 goes to the start position fix if
        // that is still due, and otherwise straight to loading.
        const int addVer = prefs.GetInt(PrefKeys::VehiclesAddVer, 0);
        if (addVer < VehiclesAdditionVersion)
            AddNewVehicles();
        else if (addVer == 1 && prefs.GetInt(PrefKeys::StartPosVer, 0) < StartPosFixVersion)
            VehiclesStartPosFix();
        else
            LoadOwnedVehicles();
    }
    // Comes after the yard is restored, because each controls camera copies the on or off state
    // its vehicle has by then.
    SwitchControlsCameras();
    // From here on the record is complete, and the suspend handler may write it.
    yardReady_ = true;
    ApplySettings();
}

void TaskOrganizerFMode6::ApplySettings() {
    const Preferences& prefs = world().prefs();
    AppliedSettings::ApplyShadows(world(), prefs.GetInt(PrefKeys::ShadowSettings, PrefValues::ShadowsHard));
    AppliedSettings::ApplyVolume(world(), prefs.GetInt(PrefKeys::VolumeSettings, PrefValues::VolumeFull));
}

std::filesystem::path TaskOrganizerFMode6::FilePath() const { return world().config().dataDir / kFileName; }

// An index outside the record counts as not owned, so this can be asked before the arrays are
// sized. Of the stored values only 1 means owned.
bool TaskOrganizerFMode6::Owns(int vehicle) const {
    return vehicle >= 0 && vehicle < static_cast<int>(DataToFromDisk.VehiclesIdentitySeq.size()) &&
           DataToFromDisk.VehiclesIdentitySeq[vehicle] == 1;
}

// Brings every per-vehicle array to the yard's length, so that one index fits them all. Kept
// entries are unchanged and added ones are zero: a record of 10 in a yard of 12 gains entries 10
// and 11, not owned and without a pose until StoreFromScene fills them. A per-vehicle array added
// to the record must be resized here as well.
void TaskOrganizerFMode6::ResizeData() {
    persist::OwnedVehiclesData& d = DataToFromDisk;
    const auto n = static_cast<size_t>(ArrayLength);
    d.VehiclesIdentitySeq.resize(n);
    d.CarOrDualMach.resize(n);
    d.VehiclePrices.resize(n);
    for (auto* f : {&d.AllVehiclesPosX, &d.AllVehiclesPosY, &d.AllVehiclesPosZ, &d.AllVehiclesRotX, &d.AllVehiclesRotY,
                    &d.AllVehiclesRotZ, &d.AllVehiclesStartPosX, &d.AllVehiclesStartPosY, &d.AllVehiclesStartPosZ,
                    &d.AllVehiclesStartRotX, &d.AllVehiclesStartRotY, &d.AllVehiclesStartRotZ})
        f->resize(n);
}

// Fills one entry as for a vehicle nobody has bought yet, so calling it for an owned vehicle takes
// the ownership away. An empty slot in the scene's list is skipped and its entry stays as
// ResizeData left it, which keeps the indices of the vehicles after it.
void TaskOrganizerFMode6::StoreFromScene(int i) {
    SceneObject* vehicle = AllVehiclesGO[i];
    if (!vehicle) return;
    DataToFromDisk.VehiclesIdentitySeq[i] = 0;
    DataToFromDisk.CarOrDualMach[i] = KindOfName(vehicle->name());
    const Transform& t = vehicle->transform();
    SaveVehiclePosAndRot(false, i, t.localPosition(), t.localEulerAngles());
    // The start pose is kept relative to the vehicle's rig: ResetCurrentVehiclePos applies it as a
    // local pose, and PlaceStoredVehicle turns it into a world pose.
    SaveVehiclePosAndRot(true, i, t.localPosition(), t.localEulerAngles());
    DataToFromDisk.VehiclePrices[i] = GalleryPrice(i);
}

// Child i of the gallery must be the card of vehicle i, since the index is the only link between
// them. Without a gallery or a card the price is 0.
int TaskOrganizerFMode6::GalleryPrice(int i) const {
    Transform* entry = VehiclesMenu ? VehiclesMenu->transform().GetChild(i) : nullptr;
    return entry ? PriceOfName(entry->sceneObject().name()) : 0;
}

// Corrects the price and kind of a record just read, and leaves ownership, poses and the driven
// index as stored. It runs before ResizeData, so it stops at the shorter length: with 8 entries
// stored and 10 vehicles in the yard, entries 0 to 7 are checked.
void TaskOrganizerFMode6::TakeWhatTheSceneKnows() {
    persist::OwnedVehiclesData& d = DataToFromDisk;
    const int stored = static_cast<int>(d.VehiclesIdentitySeq.size());
    if (stored > ArrayLength)
        Log::Warning(LevelName + ": " + std::string(kFileName) + " lists " + std::to_string(stored) +
                     " vehicles, the yard has " + std::to_string(ArrayLength) + "; the entries beyond are dropped");
    // A price is what the gallery asks and a kind what the vehicle is: the file may be old or
    // edited, and a price or kind taken from it would charge or drive the wrong thing.
    for (int i = 0; i < std::min(stored, ArrayLength); ++i) {
        if (const int price = GalleryPrice(i); d.VehiclePrices[i] != price) {
            Log::Warning(LevelName + ": stored price " + std::to_string(d.VehiclePrices[i]) + " of vehicle " +
                         std::to_string(i) + " is not its gallery price " + std::to_string(price) + "; the gallery's is used");
            d.VehiclePrices[i] = price;
        }
        SceneObject* vehicle = AllVehiclesGO[i];
        // For an empty slot the stored kind is compared with itself, so the branch, which reads
        // the vehicle's name, is not entered with a null vehicle.
        if (const int kind = vehicle ? KindOfName(vehicle->name()) : d.CarOrDualMach[i]; d.CarOrDualMach[i] != kind) {
            Log::Warning(LevelName + ": stored kind " + std::to_string(d.CarOrDualMach[i]) + " of " + vehicle->name() +
                         " is not its kind " + std::to_string(kind) + "; its own kind is used");
            d.CarOrDualMach[i] = kind;
        }
    }
}

void TaskOrganizerFMode6::OneTimeSettingsOnly() {
    SetUpYard();
    MenuKit::Show(TutorialMenu, true);
}

// Builds a new record from the scene, with vehicle 0 owned and driven, saves it and sets the
// gallery to match. It does not start the vehicle's task: on a first visit StartTheGame does that
// later, and the callers that lost the file call ResetCurrentVehiclePos, which ends by starting
// it.
void TaskOrganizerFMode6::SetUpYard() {
    Preferences& prefs = world().prefs();
    // The key is written for its presence, which OnStart tests.
    prefs.SetInt(PrefKeys::LevelProgressKey(LevelName), 0);
    prefs.SetInt(PrefKeys::VehiclesAddVer, 1);
    DataToFromDisk = {};
    ResizeData();
    for (int i = 0; i < ArrayLength; ++i) StoreFromScene(i);
    if (ArrayLength > 0) {
        DataToFromDisk.VehiclesIdentitySeq[0] = 1;
        DataToFromDisk.CurrentVehicleIdentity = 0;
        if (AllVehiclesGO[0]) AllVehiclesGO[0]->SetActive(true);
    }
    SaveOwnedVehicles();
    for (int i = 0; i < ArrayLength; ++i) {
        MenuKit::Show(At(DriveButtons, i), Owns(i));
        MenuKit::Show(At(BuyButtons, i), !Owns(i));
    }
    MenuKit::Show(At(AllFakeVehiclesGO, 0), false);
    // Must follow the loop, which has just shown vehicle 0's drive button because it is owned; the
    // driven vehicle shows its active button instead.
    if (ArrayLength > 0) ShowAsDriven(0, true);
}

// Replaces the record and corrects it from the scene, or returns false and leaves the record
// untouched; the callers then go to SetUpYard. The arrays may still be longer or shorter than the
// yard afterwards, so callers resize them.
bool TaskOrganizerFMode6::ReadFile() {
    const std::filesystem::path path = FilePath();
    persist::Result<persist::OwnedVehiclesData> loaded = saveFile_.Load(path);
    if (loaded) {
        DataToFromDisk = std::move(loaded).value();
        TakeWhatTheSceneKnows();
        return true;
    }
    // The slot has set a malformed file aside, or kept one it could not read, and said so;
    // it was read only because the yard was set up before, so a missing file is news too.
    Log::Warning(LevelName + ": owned vehicles not restored, the yard starts from its defaults: " + loaded.error());
    return false;
}

// Write::Now saves the file at once. Write::WithPreferences only hands the content to the
// preferences, to be committed by the caller's next Save together with the values changed there,
// so a true result does not yet mean that the file is on disk.
bool TaskOrganizerFMode6::WriteFile(Write when) {
    // A file that was kept because it could not be read is not overwritten, so a yard started from
    // its defaults does not wipe out what the player had.
    if (!saveFile_.writable(FilePath())) return false;  // said once, when the file was kept
    std::string error;
    Preferences& prefs = world().prefs();
    if (when == Write::Now && prefs.Joins(FilePath())) {
        // An earlier commit of this file failed and waits: this newer content replaces it there.
        if (saveFile_.SaveWith(prefs, FilePath(), DataToFromDisk, &error)) return prefs.Save();
    } else if (when == Write::WithPreferences ? saveFile_.SaveWith(prefs, FilePath(), DataToFromDisk, &error)
                                              : saveFile_.Save(FilePath(), DataToFromDisk, &error)) {
        return true;
    }
    Log::Error(LevelName + ": owned vehicles not saved: " + error);
    return false;
}

// Upgrades a stored yard to a scene with more vehicles: the stored entries keep their ownership
// and poses, and the vehicles after them are added from the scene as not owned.
void TaskOrganizerFMode6::AddNewVehicles() {
    world().prefs().SetInt(PrefKeys::VehiclesAddVer, VehiclesAdditionVersion);
    const bool stored = ReadFile();
    // The stored length must be taken before ResizeData, which makes every length equal to the
    // yard's. With 10 stored and 12 in the yard, n is 10 and the loop fills entries 10 and 11;
    // with 12 stored and 10 in the yard it fills none.
    const int n = stored ? static_cast<int>(DataToFromDisk.VehiclesIdentitySeq.size()) : 0;
    // A scene that lost vehicles keeps the first L stored entries.
    ResizeData();
    for (int i = n; i < ArrayLength; ++i) StoreFromScene(i);
    if (!stored) {
        SetUpYard();
        ResetCurrentVehiclePos();
        return;
    }
    // LoadOwnedVehicles reads the file again and replaces the record, so the added entries must be
    // written first or they would be lost.
    WriteFile();
    LoadOwnedVehicles();
}

// Puts the start positions listed in the scene into a stored yard. Start rotations and the places
// where the vehicles stand now are left alone, so the change shows when a vehicle is reset or has
// to fall back to its yard place.
void TaskOrganizerFMode6::VehiclesStartPosFix() {
    world().prefs().SetInt(PrefKeys::StartPosVer, StartPosFixVersion);
    if (!ReadFile()) {
        SetUpYard();
        ResetCurrentVehiclePos();
        return;
    }
    ResizeData();
    // A list shorter than the yard changes just the first vehicles: with 6 positions and 10
    // vehicles, 6 to 9 keep theirs. The positions are relative to each vehicle's rig, like the
    // ones they replace.
    const int n = std::min(ArrayLength, static_cast<int>(AllVehiclesStartPos.size()));
    for (int i = 0; i < n; ++i) {
        DataToFromDisk.AllVehiclesStartPosX[i] = AllVehiclesStartPos[i].x;
        DataToFromDisk.AllVehiclesStartPosY[i] = AllVehiclesStartPos[i].y;
        DataToFromDisk.AllVehiclesStartPosZ[i] = AllVehiclesStartPos[i].z;
    }
    WriteFile();
    LoadOwnedVehicles();
}

// Restores a yard that was set up before: reads the record, makes sure the driven vehicle is an
// owned one, sets the gallery and places the owned vehicles, then shows and starts the driven one.
void TaskOrganizerFMode6::LoadOwnedVehicles() {
    Log::Info(FilePath().string());
    if (!ReadFile()) {
        // The progress key says the yard was set up, but its file is gone or was set aside:
        // the yard starts again from the scene, with vehicle 0 owned, and no tutorial again.
        SetUpYard();
        ResetCurrentVehiclePos();
        return;
    }
    ResizeData();
    persist::OwnedVehiclesData& d = DataToFromDisk;
    // Keeps the rule that the driven vehicle is owned. A stored 7 in a yard of 5, or the index of
    // a vehicle never bought, becomes 0, and vehicle 0 is then marked as owned so that the rule
    // holds for it too.
    if (!Valid(d.CurrentVehicleIdentity) || !Owns(d.CurrentVehicleIdentity)) {
        Log::Warning(LevelName + ": stored driven vehicle " + std::to_string(d.CurrentVehicleIdentity) +
                     " is not an owned vehicle of this yard; vehicle 0 is driven");
        d.CurrentVehicleIdentity = 0;
        if (ArrayLength > 0) d.VehiclesIdentitySeq[0] = 1;
    }
    for (int i = 0; i < ArrayLength; ++i) {
        MenuKit::Show(At(DriveButtons, i), Owns(i));
        MenuKit::Show(At(BuyButtons, i), !Owns(i));
        // A vehicle not owned stays where the scene stands it and keeps its price label.
        if (!Owns(i)) continue;
        MenuKit::Show(At(VehiclesPriceDisplayText, i), false);
        PlaceStoredVehicle(i);
        // The parked copy stands in for an owned vehicle that is not driven. The driven one gets
        // its copy here too, and loses it after the loop.
        MenuKit::Show(At(AllFakeVehiclesGO, i), true);
    }
    const int k = d.CurrentVehicleIdentity;
    // In an empty yard k is 0, and reading AllVehiclesGO[0] below would go past the end.
    if (ArrayLength == 0) return;
    ShowAsDriven(k, true);
    MenuKit::Show(At(AllFakeVehiclesGO, k), false);
    if (AllVehiclesGO[k]) AllVehiclesGO[k]->SetActive(true);
    StartTheVehicle(k);
}

// Gives the world height of the first ground met from a point in the given direction, or nothing
// when there is none within the search distance or no physics system. The vehicle and its parked
// copy may already stand at that spot, so their own colliders have to be passed over or they would
// be taken for the ground.
std::optional<float> TaskOrganizerFMode6::GroundAt(int i, Vector3 from, Vector3 direction) {
    auto* physics = world().findSystem<PhysicsWorld>();
    if (!physics) return std::nullopt;
    SceneObject* vehicle = AllVehiclesGO[i];
    SceneObject* parked = At(AllFakeVehiclesGO, i);
    auto notGround = [&](const Collider& c) {
        if (c.isTrigger || c.attachedRigidBody()) return true;  // zones, and anything that moves
        // Walks up the parents, because a collider may sit on a part deep inside the vehicle.
        for (const Transform* t = &c.transform(); t; t = t->parent())
            if ((vehicle && t == &vehicle->transform()) || (parked && t == &parked->transform())) return true;
        return false;
    };
    auto hit = physics->SphereCast(from, 0.05f, direction, kGroundSearchDistance, notGround);
    if (!hit) return std::nullopt;
    return hit->point.y;
}

// Puts a vehicle back where it was stored, after checking that place against the ground. The
// height at which it stands over the ground in its yard place serves as the measure for the stored
// place.
void TaskOrganizerFMode6::PlaceStoredVehicle(int i) {
    const persist::OwnedVehiclesData& d = DataToFromDisk;
    Vector3 pos{d.AllVehiclesPosX[i], d.AllVehiclesPosY[i], d.AllVehiclesPosZ[i]};
    Vector3 rot{d.AllVehiclesRotX[i], d.AllVehiclesRotY[i], d.AllVehiclesRotZ[i]};
    // The stored place must stand on the ground it was left on, as high above it as the
    // vehicle stands in its yard place: sunk into the ground, it is lifted onto it; under the
    // ground, it is put on the ground above; with no ground under or over it (off the
    // world) the yard place is taken.
    const Transform* rig = AllVehiclesGO[i] ? AllVehiclesGO[i]->transform().parent() : nullptr;
    Vector3 yard{d.AllVehiclesStartPosX[i], d.AllVehiclesStartPosY[i], d.AllVehiclesStartPosZ[i]};
    Vector3 yardRot{d.AllVehiclesStartRotX[i], d.AllVehiclesStartRotY[i], d.AllVehiclesStartRotZ[i]};
    if (rig) {
        // The start pose is relative to the rig, while the stored place and the ground search are
        // in world space. The rig's rotation is applied on the left, so that the local rotation is
        // taken within it.
        yard = rig->TransformPoint(yard);
        yardRot = (rig->rotation() * Quaternion::Euler(yardRot.x, yardRot.y, yardRot.z)).eulerAngles();
    }
    const Vector3 lift = Vector3::up() * kCabinHeight;
    // The search begins a cabin's height above the vehicle, so that ground into which it has sunk
    // by less than that still lies below the starting point.
    std::optional<float> yardGround = GroundAt(i, yard + lift, Vector3::down());
    // With the yard place at 1.2 and its ground at 0.2 the ride height is 1.0. It is 0 when no
    // ground is found there or the yard place lies below it.
    const float rideHeight = yardGround ? std::max(yard.y - *yardGround, 0.0f) : 0.0f;
    const std::string which = LevelName + ": vehicle " + std::to_string(i) + " was stored ";
    if (std::optional<float> below = GroundAt(i, pos + lift, Vector3::down())) {
        // With ground at 3.0 and a ride height of 1.0 the vehicle belongs at 4.0; stored at 3.5 it
        // is lifted to 4.0, provided the tolerance is less than 0.5. A place that is too high is
        // left as it is.
        if (pos.y < *below + rideHeight - kGroundTolerance) {
            Log::Warning(which + "sunk into the ground; it is put back on it");
            pos.y = *below + rideHeight;
        }
    } else if (std::optional<float> above = GroundAt(i, pos, Vector3::up())) {
        Log::Warning(which + "under the ground; it is put back on it");
        pos.y = *above + rideHeight;
    } else {
        Log::Warning(which + "off the ground; it is back in its yard place");
        pos = yard;
        // The rotation changes only in this case; a vehicle lifted onto the ground keeps the one
        // it was stored with.
        rot = yardRot;
    }
    PlaceVehicle(i, pos, rot);
}

// Takes a world pose and gives it to both the vehicle and its parked copy, so that either can be
// shown in the other's place. The hook is hung last, since it goes by where the boom tip is after
// the move.
void TaskOrganizerFMode6::PlaceVehicle(int i, Vector3 pos, Vector3 rot) {
    if (SceneObject* vehicle = AllVehiclesGO[i]) {
        vehicle->transform().setPosition(pos);
        vehicle->transform().setEulerAngles(rot);
        HoldStill(*vehicle);
        HangHookOf(*vehicle);
    }
    if (SceneObject* fake = At(AllFakeVehiclesGO, i)) {
        fake->transform().setPosition(pos);
        fake->transform().setEulerAngles(rot);
    }
}

// Meant for owned vehicles: with driven false it shows the drive button, which a vehicle still for
// sale must not have.
void TaskOrganizerFMode6::ShowAsDriven(int vehicle, bool driven) {
    MenuKit::Show(At(DriveButtons, vehicle), !driven);
    MenuKit::Show(At(ActiveVehicleButtons, vehicle), driven);
}

// Has to be called again after another vehicle is switched on, as DriveThisVehicle does.
void TaskOrganizerFMode6::SwitchControlsCameras() {
    // Each rig has its own controls camera beside its vehicle, and the rigs' cameras stand
    // at one place: left on, each would draw the driven vehicle's controls again, once per
    // rig and frame. The camera of a switched-off vehicle's rig has nothing of its own to
    // show.
    for (SceneObject* vehicle : AllVehiclesGO) {
        Transform* rig = vehicle ? vehicle->transform().parent() : nullptr;
        // The camera is found by name under the vehicle's parent, so a rig without a
        // "ControlsCamera" is passed over.
        if (Transform* camera = rig ? rig->Find("ControlsCamera") : nullptr)
            camera->sceneObject().SetActive(vehicle->activeSelf());
    }
}

void TaskOrganizerFMode6::SaveOwnedVehicles() { StoreOwnedVehicles(Write::Now); }

void TaskOrganizerFMode6::StoreOwnedVehicles(Write when) {
    const int k = DataToFromDisk.CurrentVehicleIdentity;
    // The driven vehicle is stored where it stands, so that leaving the scene and coming back
    // finds it there (while the scene unloads it may already be switched off).
    if (Valid(k) && AllVehiclesGO[k]) {
        const Transform& t = AllVehiclesGO[k]->transform();
        // Stored as a world pose, which is how PlaceStoredVehicle reads it back.
        SaveVehiclePosAndRot(false, k, t.position(), t.eulerAngles());
    }
    WriteFile(when);
    // The time of day is saved along with the yard only while the time setting is the cycle, which
    // is also what a missing setting counts as.
    if (DayNightControllerScript &&
        world().prefs().GetInt(PrefKeys::TimeSettings, PrefValues::TimeCycle) == PrefValues::TimeCycle)
        DayNightControllerScript->SaveAllTimeSettings();
}

void TaskOrganizerFMode6::SaveVehiclePosAndRot(bool SavingStartPosRot, int i, Vector3 pos, Vector3 rot) {
    if (!Valid(i)) return;
    persist::OwnedVehiclesData& d = DataToFromDisk;
    // The record may still be empty or short when a pose comes in, and indexing it then would go
    // past the end.
    if (static_cast<int>(d.AllVehiclesPosX.size()) < ArrayLength) ResizeData();
    if (SavingStartPosRot) {
        d.AllVehiclesStartPosX[i] = pos.x, d.AllVehiclesStartPosY[i] = pos.y, d.AllVehiclesStartPosZ[i] = pos.z;
        d.AllVehiclesStartRotX[i] = rot.x, d.AllVehiclesStartRotY[i] = rot.y, d.AllVehiclesStartRotZ[i] = rot.z;
    } else {
        d.AllVehiclesPosX[i] = pos.x, d.AllVehiclesPosY[i] = pos.y, d.AllVehiclesPosZ[i] = pos.z;
        d.AllVehiclesRotX[i] = rot.x, d.AllVehiclesRotY[i] = rot.y, d.AllVehiclesRotZ[i] = rot.z;
    }
}

// Hands the vehicle to the task that fits its kind and then switches that task on. The pointers
// are set first, so that the task finds its vehicle when it is enabled.
void TaskOrganizerFMode6::StartTheVehicle(int i) {
    if (!Valid(i) || !AllVehiclesGO[i]) return;
    PlayerCar6* car = AllVehiclesGO[i]->GetComponent<PlayerCar6>();
    const int kind = DataToFromDisk.CarOrDualMach[i];
    if (kind == Plain) {
        if (CarTaskScript) CarTaskScript->PlayerCarScript = car;
        MenuKit::Show(CarTask, true);
        return;
    }
    if (DualMachTaskScript) {
        Transform* armChild = AllVehiclesGO[i]->transform().GetChild(kArmChild);
        SceneObject* arm = armChild ? &armChild->sceneObject() : nullptr;
        DualMachTaskScript->PlayerCarScript = car;
        // Only the arm that fits the kind is set; the other pointer becomes null, so that no arm
        // of an earlier vehicle stays behind.
        DualMachTaskScript->SingleCraneScript = arm && kind == SingleArm ? arm->GetComponent<CraneSingle6>() : nullptr;
        DualMachTaskScript->MultipleCraneScript = arm && kind == MultiArm ? arm->GetComponent<CraneMulti6>() : nullptr;
        if (!DualMachTaskScript->SingleCraneScript && !DualMachTaskScript->MultipleCraneScript)
            Log::Warning("no arm controller on child " + std::to_string(kArmChild) + " of " + AllVehiclesGO[i]->name());
        // The task remembers per vehicle index whether the arm was in use, so it needs this index
        // to resume the right one.
        DualMachTaskScript->ActiveVehicleSeq = i;
    }
    MenuKit::Show(DualMachTask, true);
}

// Undoes StartTheVehicle in reverse order: the task is switched off while it still has its
// vehicle, and the pointers are cleared after that. The kind is read from the record, so call this
// before the entry changes.
void TaskOrganizerFMode6::StopTheVehicle(int i) {
    if (!Valid(i)) return;
    if (DataToFromDisk.CarOrDualMach[i] == Plain) {
        MenuKit::Show(CarTask, false);
        if (CarTaskScript) CarTaskScript->PlayerCarScript = nullptr;
        return;
    }
    // Set before the task is switched off, so that whether the arm was in use is remembered under
    // this vehicle.
    if (DualMachTaskScript) DualMachTaskScript->ActiveVehicleSeq = i;
    MenuKit::Show(DualMachTask, false);
    if (DualMachTaskScript) {
        DualMachTaskScript->PlayerCarScript = nullptr;
        DualMachTaskScript->SingleCraneScript = nullptr;
        DualMachTaskScript->MultipleCraneScript = nullptr;
    }
}

// Opens the confirm or the reject menu for VehicleToBuySeq, which the caller must have set.
// Nothing is bought yet; the buttons of those menus carry on in Press. Having exactly the price is
// enough: 2500 buys a vehicle at 2500.
void TaskOrganizerFMode6::CheckIfEnoughMoney() {
    if (!Valid(VehicleToBuySeq)) return;
    const bool enough = world().prefs().GetInt(PrefKeys::Money, 0) >= GalleryPrice(VehicleToBuySeq);
    MenuKit::Show(enough ? ConfirmMenu : RejectMenu, true);
    // After showing: the label takes its keyed words when it is first switched on.
    if (enough) AskAboutThisVehicle();
}

// Writes the vehicle's name and price into the question of the confirm menu. If the label, the
// card, its name or the question's text is not found, the words already there stay.
void TaskOrganizerFMode6::AskAboutThisVehicle() {
    Transform* question = ConfirmMenu ? ConfirmMenu->transform().Find("ConfirmText") : nullptr;
    Transform* entry = VehiclesMenu ? VehiclesMenu->transform().GetChild(VehicleToBuySeq) : nullptr;
    if (!question || !entry) return;
    // The gallery card's own name label (already in the run's language) and its price.
    const std::string& card = entry->sceneObject().name();
    // Dropping the five price digits gives the label's name: the card "02500Loader" must have a
    // child called "LoaderName".
    Transform* label = entry->Find(card.substr(std::min<size_t>(5, card.size())) + "Name");
    auto* name = label ? label->sceneObject().GetComponent<TextMesh>() : nullptr;
    const std::string* form = world().strings().Find(std::string(kBuyQuestionKey));
    if (!name || !form) return;
    std::string text = *form;
    // Replaces the first occurrence only, and a translation that leaves a slot out is simply not
    // filled there.
    auto put = [&text](std::string_view slot, const std::string& value) {
        if (auto at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), value);
    };
    put("{vehicle}", name->text);
    put("{price}", MoneyLedger::TextN0(DataToFromDisk.VehiclePrices[VehicleToBuySeq]));
    MenuKit::SetText(question->sceneObject().GetComponent<TextMesh>(), text);
}

void TaskOrganizerFMode6::BuyThisVehicle() {
    if (Valid(VehicleToBuySeq)) Acquire(VehicleToBuySeq, GalleryPrice(VehicleToBuySeq));
}

// The common end of a paid purchase and a free reward, which passes price 0 and is not charged. It
// neither checks the money nor starts the vehicle; that is left to the callers.
void TaskOrganizerFMode6::Acquire(int v, int price) {
    CanUseTouch = false;
    ShowAsOwned(v);
    if (price != 0) MenuKit::Charge(world(), MoneyScript, price);
    // The charge and the ownership must both be made before the store below, or the commit would
    // carry only one of them.
    DataToFromDisk.VehiclesIdentitySeq[v] = 1;
    // The vehicle and the money are one commit, at once: no crash may keep the charge and
    // lose the vehicle, or the other way round.
    StoreOwnedVehicles(Write::WithPreferences);
    world().prefs().Save();
    // A vehicle just bought appears as its parked copy, unless it is the one being driven.
    MenuKit::Show(At(AllFakeVehiclesGO, v), v != DataToFromDisk.CurrentVehicleIdentity);
    MenuKit::Show(ConfirmMenu, false);
    CanUseTouch = true;
    // The waiting menu is told last, when the purchase has been saved, because it may go on to
    // load a level.
    ReportPurchase(true);
}

void TaskOrganizerFMode6::ShowAsOwned(int v) {
    MenuKit::Show(At(DriveButtons, v), v != DataToFromDisk.CurrentVehicleIdentity);
    MenuKit::Show(At(BuyButtons, v), false);
    MenuKit::Show(At(VehiclesPriceDisplayText, v), false);
}

// The pointer is cleared before the call, so one purchase is reported at most once, and a purchase
// the menu starts from inside the call keeps its new pointer. When the gallery started the
// purchase there is normally no menu to tell.
void TaskOrganizerFMode6::ReportPurchase(bool bought) {
    if (RequiredVehiclesMenuBase* menu = std::exchange(ReqdVehiclesMenuScript, nullptr)) menu->VehiclePurchaseDone(bought);
}

// Parks the driven vehicle where it stands and puts the player in another owned one. Choosing the
// vehicle already driven stops it and starts it again on the spot. Only the record changes here;
// the file follows with the next store, such as the reset that PressGallery makes.
void TaskOrganizerFMode6::DriveThisVehicle(int NewVehicle) {
    if (!Valid(NewVehicle) || !Owns(NewVehicle)) return;
    CanUseTouch = false;
    const int k = DataToFromDisk.CurrentVehicleIdentity;
    if (Valid(k) && AllVehiclesGO[k]) {
        SceneObject& old = *AllVehiclesGO[k];
        if (auto* fuel = old.GetComponent<PlayerCarFuel6>()) fuel->SaveFuelLevel();
        // The pose is taken before the vehicle is stopped and switched off, and PlaceVehicle then
        // uses it to lay the parked copy exactly there.
        const Vector3 pos = old.transform().position();
        const Vector3 rot = old.transform().eulerAngles();
        SaveVehiclePosAndRot(false, k, pos, rot);
        StopTheVehicle(k);
        if (PlayerCarOptions6* options = At(VehicleOptionsScript, k)) options->ActivateMainCamera();
        old.SetActive(false);
        PlaceVehicle(k, pos, rot);
        MenuKit::Show(At(AllFakeVehiclesGO, k), true);
        ShowAsDriven(k, false);
    }
    // Changed only after the old vehicle has been stored and stopped, as those steps go by the old
    // index.
    DataToFromDisk.CurrentVehicleIdentity = NewVehicle;
    MenuKit::Show(At(AllFakeVehiclesGO, NewVehicle), false);
    if (AllVehiclesGO[NewVehicle]) AllVehiclesGO[NewVehicle]->SetActive(true);
    StartTheVehicle(NewVehicle);
    ShowAsDriven(NewVehicle, true);
    SwitchControlsCameras();
    CanUseTouch = true;
    MenuKit::Show(PauseMenu, false);
}

// Takes the driven vehicle back to its yard place and saves that. The task is stopped for the move
// and started afresh afterwards, so this also serves to start a vehicle after SetUpYard.
void TaskOrganizerFMode6::ResetCurrentVehiclePos() {
    const int k = DataToFromDisk.CurrentVehicleIdentity;
    if (!Valid(k) || !AllVehiclesGO[k]) return;
    CanUseTouch = false;
    StopTheVehicle(k);
    const persist::OwnedVehiclesData& d = DataToFromDisk;
    Transform& t = AllVehiclesGO[k]->transform();
    // The start pose is applied in the rig's space; the pose kept below is read back from the
    // transform in world space, the form in which current places are stored.
    t.setLocalPosition({d.AllVehiclesStartPosX[k], d.AllVehiclesStartPosY[k], d.AllVehiclesStartPosZ[k]});
    t.setLocalEulerAngles({d.AllVehiclesStartRotX[k], d.AllVehiclesStartRotY[k], d.AllVehiclesStartRotZ[k]});
    HoldStill(*AllVehiclesGO[k]);
    HangHookOf(*AllVehiclesGO[k]);
    // Stopping saved the pose it had; the reset pose is the one kept from now on.
    SaveVehiclePosAndRot(false, k, t.position(), t.eulerAngles());
    WriteFile();
    StartTheVehicle(k);
    CanUseTouch = true;
    MenuKit::Show(PauseMenu, false);
}

// The menu gets no answer here: the pointer is kept until the player buys or closes the menu that
// opens, and ReportPurchase then calls it.
void TaskOrganizerFMode6::BuyingFromLevelsMenu(int VehicleSeq, RequiredVehiclesMenuBase* Script) {
    VehicleToBuySeq = VehicleSeq;
    ReqdVehiclesMenuScript = Script;
    CheckIfEnoughMoney();
}

void TaskOrganizerFMode6::Buy() {
    // The reward's draw is bounded by the yard, which may hold fewer than twelve vehicles.
    const int range = std::min(kFreeDrawRange, ArrayLength);
    if (range <= 0) return;
    VehicleToBuySeq = std::uniform_int_distribution<int>(0, range - 1)(draw_);
    // The reward is the free vehicle its button offers: the player paid by watching.
    Acquire(VehicleToBuySeq, 0);
    // Must follow Acquire, since DriveThisVehicle refuses a vehicle that is not owned.
    DriveThisVehicle(VehicleToBuySeq);
}

// Starts the vehicle that the first visit left standing behind the tutorial.
void TaskOrganizerFMode6::StartTheGame() { StartTheVehicle(DataToFromDisk.CurrentVehicleIdentity); }

void TaskOrganizerFMode6::OnUpdate() {
    // Presses are handled first: Press hands a gallery button to galleryTap_, which Follow below
    // turns into a tap or drops.
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit, const Touch& touch) { return Press(hit, touch); });
    // The gallery's buttons ride on its sliding strip: they act on a tap, so that a drag
    // that happens to begin on one only scrolls the strip.
    if (const Collider* button = galleryTap_.Follow(world().input(), world().screenHeight()))
        if (VehiclesMenu && VehiclesMenu->activeInHierarchy() && CanUseTouch) PressGallery(*button);
}

// Menu buttons act at once and return true, which marks the press as taken. Closing either menu
// without buying reports false to the menu that asked for the purchase.
bool TaskOrganizerFMode6::Press(Collider& hit, const Touch& touch) {
    if (&hit == RejectMenuCloseButtColl) {
        MenuKit::PlayPress(RejectMenuCloseButtAnim);
        MenuKit::Show(RejectMenu, false);
        ReportPurchase(false);
    } else if (&hit == ConfirmMenuBuyButtColl) {
        MenuKit::PlayPress(ConfirmMenuBuyButtAnim);
        BuyThisVehicle();
    } else if (&hit == ConfirmMenuCloseButtColl) {
        MenuKit::PlayPress(ConfirmMenuCloseButtAnim);
        MenuKit::Show(ConfirmMenu, false);
        ReportPurchase(false);
    } else if (&hit == ResetVehiclePosButtColl) {
        MenuKit::PlayPress(ResetVehiclePosButtAnimation);
        ResetCurrentVehiclePos();
    } else {
        // A gallery button is only noted here, and only while the gallery is open and touch is
        // allowed; the same conditions are tested again when the tap is complete.
        if (VehiclesMenu && VehiclesMenu->activeInHierarchy() && CanUseTouch && IsGalleryButton(hit))
            galleryTap_.Pressed(touch, hit);
        return false;  // the strip takes the same press for its drag
    }
    return true;
}

// The place of a button in its list is the index of its vehicle, which PressGallery relies on when
// it acts on the tap.
bool TaskOrganizerFMode6::IsGalleryButton(const Collider& hit) const {
    for (int i = 0; i < ArrayLength; ++i)
        if (At(BuyButtonsColl, i) == &hit || At(DriveButtonsColl, i) == &hit) return true;
    return false;
}

bool TaskOrganizerFMode6::PressGallery(const Collider& hit) {
    for (int i = 0; i < ArrayLength; ++i) {
        if (At(BuyButtonsColl, i) == &hit) {
            VehicleToBuySeq = i;
            CheckIfEnoughMoney();
            return true;
        }
        if (At(DriveButtonsColl, i) == &hit) {
            DriveThisVehicle(i);
            // A vehicle chosen in the gallery starts from its yard place, not from where it was
            // last left; the reset also writes the new choice to the file.
            ResetCurrentVehiclePos();
            KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("ads");
            return true;
        }
    }
    return false;
}

} // namespace gw
