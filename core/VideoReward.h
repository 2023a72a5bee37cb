#pragma once
#include <string_view>

namespace gw {

class World;

/// What a completed rewarded video pays for. The ad gateway and the vehicles sit below the
/// components that pay (the fuel gauge and fuel menus, the level start menu, the free-mode
/// organizer), so they name the reward and the payer says which reward it pays.
enum class VideoReward {
    Refuel,      ///< the fuel gauge fills up (PlayerCarFuel6)
    PumpFill,    ///< the pump's fuel menu fills the tank for free (BuyFuelMenuPump6)
    CarFuel,     ///< the vehicle's fuel menu fills the tank for free (BuyFuelMenuCar6)
    LevelStart,  ///< the level starts without paying for it (LevelStartMenu6)
    Vehicle,     ///< the vehicle on show is owned without paying (TaskOrganizerFMode6)
};

/// The reward's name in log lines.
std::string_view NameOf(VideoReward reward);

/// A component that pays one kind of reward.
class VideoRewardPayer {
public:
    virtual VideoReward reward() const = 0;
    virtual void PayReward() = 0;

    /// Pays `reward` through the first enabled payer of it on an active object (objects in
    /// creation order). False, with a warning naming `who` and the reward, when there is none.
    static bool PayFirst(World& world, VideoReward reward, std::string_view who);

protected:
    ~VideoRewardPayer() = default;
};

} // namespace gw
