#pragma once
#include "platform/math/Vector2.h"

namespace gw {

/// How window coordinates map to the game's screen pixels: SDL reports the mouse in window
/// units from the top-left, y down, and touches as 0..1 fractions; the game wants drawable
/// pixels from the bottom-left, y up. Window units and pixels differ on high-DPI screens.
struct ScreenMapping {
    int windowWidth = 1, windowHeight = 1;  ///< window units
    int pixelWidth = 1, pixelHeight = 1;    ///< drawable pixels

    Vector2 FromWindow(float x, float y) const {
        float sx = float(pixelWidth) / float(windowWidth);
        float sy = float(pixelHeight) / float(windowHeight);
        return {x * sx, float(pixelHeight) - y * sy};
    }
    Vector2 FromNormalized(float nx, float ny) const {
        return {nx * float(pixelWidth), (1.0f - ny) * float(pixelHeight)};
    }
};

} // namespace gw
