#pragma once
#include <cstdint>
#include <string>

namespace gw {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

/// Scalar helpers that every behaviour shares, fixed by the platform's conventions.
struct MathUtil {
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    /// Linear interpolation with t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    /// Steps toward target by at most maxDelta and lands exactly on it.
    static float MoveTowards(float current, float target, float maxDelta);
    /// Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    /// t wrapped into [0, length).
    static float Repeat(float t, float length);
    /// The triangle wave 0 -> length -> 0 with period 2 * length.
    static float PingPong(float t, float length);
    /// Nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
    static float Round(float v);
    static int RoundToInt(float v);
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
};

/// "n0": thousands separators "," and no decimals, minus sign in front; the value is
/// rounded halves-to-even first (50000 -> "50,000", -1234 -> "-1,234").
std::string FormatN0(double value);
std::string FormatN0(int64_t value);
inline std::string FormatN0(int value) { return FormatN0(static_cast<int64_t>(value)); }

} // namespace gw
