/*
 * Multiplies, inverts and applies 4×4 matrices, and builds the placement and projection ones. The
 * builders start from an identity, zero or rotation matrix and write just the entries that differ,
 * through the (row, column) accessor, so the storage order stays out of this code. As points are
 * columns, the right factor of a product acts first. MultiplyPoint divides by w and so suits
 * projections, while MultiplyPoint3x4 and MultiplyVector ignore the last row.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>
#include <numbers>

namespace gw {

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 z;
    z.m.fill(0);
    return z;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r = zero();
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, c);
            r(row, c) = sum;
        }
    return r;
}

float Matrix4x4::Row(int row, Vector3 p) const {
    const Matrix4x4& a = *this;
    return a(row, 0) * p.x + a(row, 1) * p.y + a(row, 2) * p.z + a(row, 3);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float w = Row(3, p);
    // A point on the eye plane has no projection; keep the result finite.
    if (std::fabs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;
    // Behind the eye of a Perspective matrix w is negative and the divide mirrors x and y; the
    // sign of Row(3, p) tells such points apart.
    return Vector3{Row(0, p), Row(1, p), Row(2, p)} / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const { return {Row(0, p), Row(1, p), Row(2, p)}; }

// Leaves out column 3, so translation has no effect; the result is not renormalized, so scale
// changes its length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r(row, c) = (*this)(c, row);
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion through 2×2 sub-determinants of the top and bottom row pairs.
    const Matrix4x4& a = *this;
    // s0 to s5 are the determinants of rows 0 and 1 over the column pairs 01, 02, 03, 12, 13 and
    // 23; c0 to c5 are the same for rows 2 and 3.
    float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    // Each s meets the c of the two columns it leaves out: s0 covers 0 and 1, c5 covers 2 and 3.
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exact zero or a non-finite determinant is refused. A uniform scale of 0.001 has a
    // determinant of about 1e-9 yet inverts well, so a fixed threshold would reject usable
    // matrices.
    if (det == 0 || !std::isfinite(det)) return zero();
    float k = 1.0f / det;
    Matrix4x4 r;
    // Transposed cofactors over the determinant: result columns 0 and 1 use the c terms, columns 2
    // and 3 the s terms.
    r(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * k;
    r(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * k;
    r(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * k;
    r(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * k;
    r(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * k;
    r(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * k;
    r(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * k;
    r(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * k;
    r(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * k;
    r(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * k;
    r(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * k;
    r(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * k;
    r(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * k;
    r(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * k;
    r(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * k;
    r(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * k;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The columns are the rotated axes, so the matrix agrees with Quaternion's own rotation.
    Matrix4x4 r;
    Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    for (int c = 0; c < 3; ++c) {
        r(0, c) = axes[c].x;
        r(1, c) = axes[c].y;
        r(2, c) = axes[c].z;
    }
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    // Scaling column c by s[c] equals multiplying by Scale on the right, so the scale acts along
    // the object's own axes before the rotation.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r(row, c) *= s[c];
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 instead of 180 also halves the angle: 90 degrees gives tan 45 = 1, so f is
    // 1.
    float f = 1.0f / std::tan(fovYDegrees * std::numbers::pi_v<float> / 360.0f);
    float depth = farPlane - nearPlane;
    Matrix4x4 r = zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // View-space z is the distance in front; w takes it for the divide.
    r(2, 2) = (farPlane + nearPlane) / depth;
    // With near 1 and far 3, clip z is 2z - 3: -1 / 1 = -1 at the near plane and 3 / 3 = 1 at the
    // far one. Near must be above 0, or this term vanishes and every depth maps to 1.
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    r(3, 2) = 1;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
    float depth = farPlane - nearPlane;
    Matrix4x4 r;
    r(0, 0) = 1.0f / halfWidth;
    r(1, 1) = 1.0f / halfHeight;
    // With near 1 and far 3 this gives z - 2, again -1 to 1; w stays 1 from the identity's last
    // row.
    r(2, 2) = 2.0f / depth;
    r(2, 3) = -(farPlane + nearPlane) / depth;
    return r;
}

} // namespace gw
