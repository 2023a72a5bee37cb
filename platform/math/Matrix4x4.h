#pragma once
#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace gw {

/// A 4×4 float matrix stored column-major (m[column * 4 + row]), the layout OpenGL's
/// glUniformMatrix4fv takes with transpose = GL_FALSE. Points are columns: p' = M · p.
///
/// The camera matrices keep the world's left-handed axes: view space has +X right, +Y up and
/// +Z forward (no axis flip), and the projections map it to OpenGL clip space, where after
/// the divide x and y run −1..1 left to right and bottom to top and z runs −1 at the near
/// plane to +1 at the far plane.
struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero();

    float& operator()(int row, int column) { return m[column * 4 + row]; }
    float operator()(int row, int column) const { return m[column * 4 + row]; }
    const float* data() const { return m.data(); }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    bool operator==(const Matrix4x4& o) const = default;

    /// Full projective transform of a point, with the divide by w.
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine transform of a point (the last row is taken as 0 0 0 1).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Transforms a direction: the upper 3×3 only.
    Vector3 MultiplyVector(Vector3 v) const;
    /// Row 0..3 times (p, 1): the clip-space coordinate before the divide.
    float Row(int row, Vector3 p) const;

    Matrix4x4 transpose() const;
    /// The inverse; the zero matrix when the matrix is singular.
    Matrix4x4 inverse() const;

    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    /// Translation · rotation · scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    /// Perspective projection of the left-handed view space into OpenGL clip space.
    /// fovYDegrees is the full vertical angle; aspect is width / height.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    /// Orthographic projection of the box |x| ≤ halfWidth, |y| ≤ halfHeight, near ≤ z ≤ far.
    static Matrix4x4 Orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane);
};

} // namespace gw
