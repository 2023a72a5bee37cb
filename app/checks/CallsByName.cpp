// The methods the game calls by name (delayed calls, messages, calls on components found by
// type name), checked against the type registry: a renamed or missing method would make the
// call silently do nothing while playing. A new call by name adds its line here.
#include <array>

#include "app/ContentChecks.h"

namespace gw {

namespace {

struct NamedCall {
    const char* caller;  ///< the type whose code makes the call
    const char* target;  ///< the type that must offer the method; nullptr: the caller itself
    const char* method;
};

constexpr std::array kNamedCalls = {
    NamedCall{"MainMenu6", nullptr, "LoadSavedLevel"},
    NamedCall{"TaskStartMenu6", nullptr, "AllDone"},
    NamedCall{"TaskStartMenu6", nullptr, "DisableThisObject"},
    NamedCall{"TaskCompMenu6", nullptr, "DisableThisObjectNow"},
    NamedCall{"LevelCompMenu6", nullptr, "ResetFree3000Coll"},
    NamedCall{"PauseButton6", nullptr, "PauseLateTask"},
    NamedCall{"BuyFuelMenuCar6", nullptr, "WaitAndDoWork"},
    NamedCall{"BuyFuelMenuPump6", nullptr, "WaitAndDoWork"},
    NamedCall{"BuyFuelPumpButt6", nullptr, "WaitAndDoWork"},
    NamedCall{"PlayerCar6", nullptr, "WaitForSound"},
    NamedCall{"PlayerCar6", "SteerWheel6", "ChangeWheelsForSteer"},
    NamedCall{"PlayerCar6", "SteerButtons6", "ChangeWheelsForSteer"},
    NamedCall{"PlayerCar6", "TiltControl6", "ChangeWheelsForSteer"},
    NamedCall{"PlayerCar6", "TwoWayJoystick6", "ChangeWheelsForSteer"},
    NamedCall{"PlayerCar6", "TaskOrganizerFMode6", "Buy"},
    NamedCall{"SDKManager", "TaskOrganizerFMode6", "Buy"},
    NamedCall{"KRVTestAds", "KRVVantuAdManager", "NativeInterstitialClose"},
    NamedCall{"CarTaskComp6", "DualMachTask6", "JobDone"},
    NamedCall{"CarTaskComp6", "RecoveryTask6", "JobDone"},
};

} // namespace

[[maybe_unused]] static const bool gw_named_calls = ContentChecks::AddGameCheck([](ContentReport& report) {
    for (const NamedCall& call : kNamedCalls) ContentChecks::CheckCallByName(call.caller, call.target, call.method, report);
});

} // namespace gw
