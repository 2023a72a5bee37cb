#pragma once
#include "platform/math/Vector3.h"

namespace gw {

/// A half-line from origin along a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;  ///< unit length

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace gw
