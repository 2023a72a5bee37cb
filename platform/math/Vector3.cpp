/*
 * Implements the longer vector operations: angles, interpolation, stepping, projection and
 * per-component bounds. Each is a pure function of its arguments. SignedAngle adds a sign to
 * Angle, while Lerp and Slerp fall back on LerpUnclamped, Slerp only where there is no usable arc.
 */
#include "platform/math/Vector3.h"

#include <algorithm>
#include <numbers>

namespace gw {

namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}

float Vector3::Angle(Vector3 a, Vector3 b) {
    float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos would return NaN.
    float c = std::clamp(Dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRadToDeg;
}

float Vector3::SignedAngle(Vector3 a, Vector3 b, Vector3 axis) {
    float angle = Angle(a, b);
    // With a = +Z, b = +X and axis = +Y the cross product is +Y, so the result is +90; swapping a
    // and b gives -90.
    return Dot(axis, Cross(a, b)) < 0 ? -angle : angle;
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float la = a.magnitude(), lb = b.magnitude();
    float length = la + (lb - la) * t;
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 da = a / la, db = b / lb;
    float c = std::clamp(Dot(da, db), -1.0f, 1.0f);
    float theta = std::acos(c);
    // Nearly parallel directions have a vanishing cross product, so no reliable axis exists; a
    // straight blend is indistinguishable here.
    if (theta < 1e-5f) return LerpUnclamped(da, db, t).normalized() * length;
    Vector3 axis = Cross(da, db);
    if (axis.sqrMagnitude() < 1e-12f) {
        // Opposite directions: any perpendicular axis gives a valid great arc.
        axis = Cross(da, std::abs(da.x) < 0.9f ? right() : up());
    }
    axis = axis.normalized();
    // Rodrigues' rotation of da about axis by t*theta.
    float angle = theta * t;
    float s = std::sin(angle), co = std::cos(angle);
    Vector3 dir = da * co + Cross(axis, da) * s + axis * (Dot(axis, da) * (1 - co));
    return dir * length;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    // The zero test matters for a negative maxDelta, where the division below would otherwise be 0
    // / 0.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < 1e-15f) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

} // namespace gw
