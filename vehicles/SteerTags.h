#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

class WheelCollider;

/// What the steerable wheels' tags tell a steering control: the first wheel's tag is the
/// maximum steer angle in whole degrees, the second's the steering sense (1, or -1 for
/// machines that steer with the rear axle). Both are decimal integers in the level data.
struct SteerTags {
    int maxSteerAngle = 0;  ///< degrees
    int steerSense = 1;     ///< 1 or -1

    /// The tags of wheels[0] and wheels[1]; nullopt when there are fewer than two wheels or a
    /// tag is not an integer, with the reason (naming the wheel objects) in *why.
    static std::optional<SteerTags> Read(const std::vector<WheelCollider*>& wheels, std::string* why);
    /// A decimal integer with an optional sign and nothing else.
    static std::optional<int> ParseInteger(std::string_view text);
};

} // namespace gw
