#pragma once
#include <array>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace gw {

/// The six planes bounding what a camera sees, facing inward (left, right, bottom, top,
/// near, far).
struct Frustum {
    struct Plane {
        Vector3 normal;  ///< unit, pointing into the view
        float distance = 0;  ///< signed distance of a point p is Dot(normal, p) + distance
    };
    std::array<Plane, 6> planes{};

    /// The planes of a world → OpenGL clip-space matrix (projection · view).
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    /// The box is at least partly inside. Conservative near the frustum's corners: a box just
    /// outside a corner may count as inside, as drawing culls it anyway.
    bool Intersects(const Bounds& box) const;
    bool Contains(Vector3 point) const;
};

} // namespace gw
