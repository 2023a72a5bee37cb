#include "platform/render/Frustum.h"

#include <cmath>

namespace gw {

Frustum Frustum::FromMatrix(const Matrix4x4& vp) {
    // Inside the clip volume −w ≤ x, y, z ≤ w; each inequality is a plane of the rows of the
    // matrix (Gribb and Hartmann).
    auto row = [&](int r) { return std::array<float, 4>{vp(r, 0), vp(r, 1), vp(r, 2), vp(r, 3)}; };
    std::array<float, 4> w = row(3);
    Frustum f;
    int i = 0;
    for (int axis = 0; axis < 3; ++axis) {
        std::array<float, 4> a = row(axis);
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n{w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
            float d = w[3] + sign * a[3];
            float len = n.magnitude();
            if (len > 0) {
                n /= len;
                d /= len;
            }
            f.planes[size_t(i++)] = {n, d};
        }
    }
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& p : planes) {
        // Distance of the box corner furthest along the plane's normal.
        float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                      std::fabs(p.normal.z) * box.extents.z;
        if (Vector3::Dot(p.normal, box.center) + p.distance + reach < 0) return false;
    }
    return true;
}

bool Frustum::Contains(Vector3 point) const {
    for (const Plane& p : planes)
        if (Vector3::Dot(p.normal, point) + p.distance < 0) return false;
    return true;
}

} // namespace gw
