#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace gw {

/// Every key the game keeps in the preferences store. The names are stored in players'
/// files, so they are spelled exactly as they always were, misspellings included.
namespace PrefKeys {

inline constexpr std::string_view Money = "Money";                 ///< int: the player's money
inline constexpr std::string_view SavedLevel = "SavedLevel";       ///< int: build index the play button opens
inline constexpr std::string_view ObjectsAddVer = "ObjectsAddVer"; ///< int: level files migrated to this version
inline constexpr std::string_view VehiclesAddVer = "VehiclesAddVer"; ///< int: owned-vehicles list version
inline constexpr std::string_view StartPosVer = "StartPosVer";     ///< int: owned-vehicles start-position version
inline constexpr std::string_view SteerID = "SteerID";             ///< int: steering control, 0 to 3
inline constexpr std::string_view TimeSettings = "TimeSettings";   ///< int: see PrefValues::Time*
inline constexpr std::string_view ShadowSettings = "ShadowSettings"; ///< int: see PrefValues::Shadows*
inline constexpr std::string_view VolumeSettings = "VolumeSettings"; ///< int: listener volume, 0 or 1
inline constexpr std::string_view CurrDayTime = "CurrDayTime";     ///< float: time of day of the cycle, 0 to 1
inline constexpr std::string_view CurrSunIntensity = "CurrSunIntensity"; ///< float
inline constexpr std::string_view CurrEnviorenmentIntensity = "CurrEnviorenmentIntensity"; ///< float: ambient
inline constexpr std::string_view CompanyName = "CompanyName";     ///< string: typed in the tutorial
inline constexpr std::string_view Help1 = "help1";       ///< int flag: the pause button was pressed
inline constexpr std::string_view Help2 = "help2";       ///< int flag: modes menu opened from the pause menu
inline constexpr std::string_view NewHelp3 = "newHelp3"; ///< int flag: the machine-switch button was pressed
inline constexpr std::string_view Tongyi = "tongyi";     ///< int flag: the terms of use were agreed to

/// int: the running task id of a career level, PrefValues::LevelCompleted once done; the
/// free-mode scene's key only marks that its first-time setup ran. The key is the scene name.
std::string LevelProgressKey(std::string_view sceneName);
/// int: PrefValues::FlagSet once the level has been completed at least once.
std::string DoneOnceKey(std::string_view sceneName);
/// float: distance driven since the last refuel. The key is the first five characters of
/// the vehicle object's name (all of it when shorter) followed by "TD", so vehicles whose
/// names share five characters share one key. Characters are counted as UTF-8 code points
/// so that a key never ends inside a multi-byte character; names are ASCII in practice.
std::string FuelDistanceKey(std::string_view vehicleObjectName);

} // namespace PrefKeys

/// Values and read defaults that several readers or writers share.
namespace PrefValues {

/// The balance a new player starts with (pause menu enable step, the ledger's own reads).
inline constexpr int32_t StartingBalance = 50000;
/// "SavedLevel" when nothing was saved, and what a completed level leaves in it.
inline constexpr int32_t DefaultSavedLevel = 31;
/// Level progress of a fresh level, or one to start again from task 0.
inline constexpr int32_t LevelFresh = 0;
/// Level progress once its last task is done.
inline constexpr int32_t LevelCompleted = 99;
/// The value of the one-way flags: done-once, hints and consent.
inline constexpr int32_t FlagSet = 1;

inline constexpr int32_t TimeFixedDay = 0;
inline constexpr int32_t TimeFixedNight = 1;
inline constexpr int32_t TimeCycle = 2; ///< also the settings menu's read default

inline constexpr int32_t ShadowsOff = 0;
inline constexpr int32_t ShadowsHard = 1; ///< also the read default

inline constexpr int32_t VolumeMute = 0;
inline constexpr int32_t VolumeFull = 1; ///< also the read default

} // namespace PrefValues

} // namespace gw
