#include "platform/render/SkyLook.h"

#include <algorithm>

#include "platform/render/Light.h"

namespace gw {

namespace {

constexpr Color kNightSky{0.02f, 0.03f, 0.08f};
constexpr Color kLowSunSky{0.95f, 0.55f, 0.32f};
constexpr Color kNightAmbient{0.45f, 0.55f, 0.9f};
constexpr Color kDayHaze{0.86f, 0.9f, 0.94f};
constexpr Color kDayLand{0.36f, 0.4f, 0.3f};
constexpr Color kNightLand{0.03f, 0.04f, 0.06f};
/// How far the horizon's haze goes from the sky colour towards a pale day haze.
constexpr float kHazeShare = 0.5f;
/// Sine of the sun's height where the day sky begins and where it is complete.
constexpr float kHorizon = -0.05f, kFullDay = 0.25f;
/// Above this height the sun no longer colours the sky warm.
constexpr float kWarmUntil = 0.3f;
constexpr float kWarmShare = 0.55f;

float SmoothStep(float from, float to, float x) {
    float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

/// Sine of the sun's height above the horizon: it shines along its forward, so a sun
/// overhead points straight down.
float SunHeight(const Light& sun) { return -sun.direction().normalized().y; }

} // namespace

float SkyLook::Daylight(const Light* sun) {
    if (!sun) return 0;
    return std::clamp(sun->intensity, 0.0f, 1.0f) * SmoothStep(kHorizon, kFullDay, SunHeight(*sun));
}

SkyLook SkyLook::For(Color daySky, const Light* sun) {
    const float day = Daylight(sun);
    Color sky = Color::Lerp(kNightSky, daySky, day);
    if (sun) {
        const float warm = day * (1 - SmoothStep(kFullDay * 0.2f, kWarmUntil, SunHeight(*sun)));
        sky = Color::Lerp(sky, kLowSunSky * day, warm * kWarmShare);
    }
    sky.a = 1;
    Color horizon = Color::Lerp(sky, Color::Lerp(sky * 1.4f, kDayHaze, day), kHazeShare);
    horizon.a = 1;
    return {sky, Color::Lerp(kNightAmbient, Color::white(), day), horizon, Color::Lerp(kNightLand, kDayLand, day)};
}

} // namespace gw
