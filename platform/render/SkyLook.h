#pragma once

#include "platform/math/Color.h"

namespace gw {

class Light;

/// The colours of a sky that follows the time of day, for cameras that clear with "sky":
/// the camera's background is the sky of a clear day with the sun well up; it darkens to a
/// night blue as the sun goes down or its intensity falls, and turns warm near the horizon
/// while the sun is low but still shining. The environment light of such a view takes the
/// sky's tint: bluish and dim at night.
struct SkyLook {
    Color sky;          ///< the clear colour, and the sky's colour overhead
    Color ambientTint;  ///< multiplies the environment light
    Color horizon;      ///< the haze along the horizon, into which distance fades
    Color land;         ///< the far country below the horizon, before its haze

    /// The look for a day sky colour and the scene's sun (none: night).
    static SkyLook For(Color daySky, const Light* sun);
    /// 0 at night to 1 in full day: the sun's height above the horizon (its travel direction
    /// pointing down) and its intensity.
    static float Daylight(const Light* sun);
};

} // namespace gw
