#pragma once
#include <cstdint>

#include "platform/math/Color.h"

namespace gw {

/// A colour with 8 bits per channel. Converting from Color clamps each channel to [0, 1]
/// and truncates channel × 255 to a byte, so 0.34 becomes 86 (0.337 when read back).
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr bool operator==(const Color32&) const = default;

    static constexpr Color32 From(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

private:
    static constexpr uint8_t Byte(float v) {
        return static_cast<uint8_t>((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f);
    }
};

} // namespace gw
