#pragma once
#include <vector>

namespace gw {

/// The three-gear automatic of a player vehicle: which gear to drive in for the engine and
/// wheel speeds of the last step. Pure: it keeps no state of its own, the vehicle keeps the
/// current gear.
class Gearbox {
public:
    static constexpr int kGears = 3;

    /// Above the up-shift threshold the lowest gear whose ratio keeps the wheel below it,
    /// below the down-shift threshold the highest gear whose ratio lifts the wheel above that
    /// one; the current gear when none qualifies or in between. Only the first three ratios
    /// are used.
    static int Choose(float engineRPM, float wheelRPM, const std::vector<float>& ratios, int currentGear, float maxRPM,
                      float minRPM);
    /// The ratio of `gear`, or 1 for a gear the list does not have.
    static float Ratio(const std::vector<float>& ratios, int gear);
};

} // namespace gw
