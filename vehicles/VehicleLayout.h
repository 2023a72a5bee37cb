#pragma once

namespace gw {

class PlayerCar6;

/// The child layout a player vehicle finds its parts by (docs/vehicle.md): visible wheels,
/// lights, cabin, horn button and, for an excavator, the turning upper body are looked up by
/// child index, so a template whose children were reordered would drive with parts missing
/// or swapped and say nothing. `Check` refuses such level data at load with the index, what
/// belongs there and what is there instead.
class VehicleLayout {
public:
    static constexpr int kVisualWheelsChild = 1;
    static constexpr int kLightsChild = 2;
    static constexpr int kCabinChild = 3;
    static constexpr int kHornChild = 3;        ///< of the pedals object
    static constexpr int kUpperBodyChild = 5;   ///< an excavator's; its child 0 turns
    static constexpr int kLights = 3;           ///< head, brake, reverse at least

    /// Throws DataError naming the first part that is not where the vehicle looks for it.
    static void Check(const PlayerCar6& car);
};

} // namespace gw
