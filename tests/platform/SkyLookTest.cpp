// The sky of the time of day that "sky" cameras clear to, and the tint it gives the
// environment light.
#include <gtest/gtest.h>

#include "platform/render/Light.h"
#include "platform/render/SkyLook.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

// Its red to blue ratio is 0.53 / 0.88, about 0.6, which the warm check below builds on.
constexpr Color kDaySky{0.53f, 0.71f, 0.88f};

// Leaves alpha out; the test checks that on its own.
bool Near(Color a, Color b, float eps = 1e-4f) {
    return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps;
}

TEST(SkyLook, FollowsTheSunsHeightAndIntensity) {
    World world;
    Light& sun = world.CreateObject("Sun").AddComponent<Light>();
    struct Case {
        const char* what;
        float pitch;      ///< degrees below the horizon the sun shines: 90 is noon
        float intensity;
        // Each case sets exactly one of the three, so every check below also proves that the other
        // two looks are absent.
        bool day, night, warm;
    };
    // A pitch past 180 puts the sun below the horizon: the sine of 190.8 degrees is about -0.19
    // and that of 200 about -0.34. The cases at 60 and 200 degrees show that no intensity or no
    // height is each enough for night.
    const Case cases[] = {
        {"noon", 90, 1, true, false, false},
        {"fixed day", 36, 1, true, false, false},
        {"low morning sun", 8, 1, false, false, true},
        {"sun up but dimmed to nothing", 60, 0, false, true, false},
        {"below the horizon (fixed night)", 190.8f, 0, false, true, false},
        {"below the horizon, still bright", 200, 1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The turn of 60 degrees is the same throughout, so just the height and the intensity
        // vary.
        sun.transform().setLocalEulerAngles({c.pitch, 60, 0});
        sun.intensity = c.intensity;
        SkyLook look = SkyLook::For(kDaySky, &sun);
        EXPECT_EQ(Near(look.sky, kDaySky), c.day) << "the background is the clear-day sky";
        EXPECT_EQ(Near(look.ambientTint, Color::white()), c.day);
        EXPECT_EQ(look.sky.b < 0.1f, c.night) << "night is a dark blue";
        EXPECT_EQ(look.sky.r / look.sky.b > 0.7f, c.warm) << "a low sun turns the sky warmer than the day's (0.6)";
        EXPECT_EQ(look.sky.a, 1);
    }
    // The sun still has the pitch of 200 degrees from the last case, a night one. This comparison
    // depends on that row staying last.
    EXPECT_TRUE(Near(SkyLook::For(kDaySky, nullptr).sky, SkyLook::For(kDaySky, &sun).sky)) << "no sun: night";
}

} // namespace
} // namespace gw
