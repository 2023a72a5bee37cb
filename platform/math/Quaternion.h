#pragma once
#include <cmath>

#include "platform/math/Vector3.h"

namespace gw {

/// A unit quaternion (x, y, z, w) for rotations in the left-handed world: a positive
/// rotation about +Y turns +Z toward +X.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    /// Composition: (a * b) rotates by b first, then by a.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v) for the vector part q.
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    /// Equality up to sign and rounding: the rotations are (almost) the same.
    bool operator==(Quaternion o) const;
    bool operator!=(Quaternion o) const { return !(*this == o); }

    Quaternion normalized() const {
        float m = std::sqrt(Dot(*this, *this));
        if (m < 1e-12f) return identity();
        return {x / m, y / m, z / m, w / m};
    }
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    /// Euler angles in degrees, each in [0, 360), such that Euler(result) == *this.
    Vector3 eulerAngles() const;

    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Degrees: z first, then x, then y (q = qy * qx * qz).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    /// +Z along forward, +Y as close to up as possible. Zero forward gives identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// Angle between two rotations in degrees, 0..180.
    static float Angle(Quaternion a, Quaternion b);
    /// Shortest-arc spherical interpolation, t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Turns from toward to by at most maxDegrees and lands exactly on to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

} // namespace gw
