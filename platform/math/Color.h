/*
 * Provides a plain float colour that works in constant expressions, with a few named values,
 * scaling and blending.
 */
#pragma once

namespace gw {

/// Linear RGBA colour, components nominally in [0, 1].
struct Color {
    // The default is opaque black, whereas clear() also has zero alpha.
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr bool operator==(const Color&) const = default;
    // Scales alpha along with the rest and does not clamp: white times 2 gives 2 in all four
    // channels.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    /// Linear interpolation with t clamped to [0, 1].
    static constexpr Color Lerp(Color x, Color y, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
};

} // namespace gw
