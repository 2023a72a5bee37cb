/*
 * Implements stepping, wrapping and rounding of floats, and the grouping of digits in whole
 * numbers. DeltaAngle and PingPong both build on Repeat, and the double form of FormatN0 rounds
 * and then uses the integer form.
 */
#include "platform/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace gw {

float MathUtil::MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MathUtil::DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
    // below.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float MathUtil::Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds down for negative t too: -90 with length 360 gives -90 + 360 = 270. The clamp
    // catches rounding errors.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float MathUtil::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}

float MathUtil::Round(float v) { return std::nearbyint(v); }

int MathUtil::RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

std::string FormatN0(int64_t value) {
    bool negative = value < 0;
    // Work on the unsigned magnitude so that the most negative value formats too.
    uint64_t mag = negative ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(mag);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    // Size of the short first group: "1234" has 1, so the comma comes before index 1.
    int lead = static_cast<int>(digits.size() % 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (static_cast<int>(i) - lead) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string FormatN0(double value) {
    // nearbyint follows the default rounding mode: halves to even.
    double r = std::nearbyint(value);
    if (r == 0.0) return "0";
    return FormatN0(static_cast<int64_t>(r));
}

} // namespace gw
