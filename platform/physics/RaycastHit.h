#pragma once
#include <cstdint>

#include "platform/math/Vector3.h"

namespace gw {

class Collider;

/// What a ray cast hit.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;     ///< world space
    Vector3 normal;    ///< surface normal at the point, world space, unit length
    float distance = 0;  ///< metres from the ray origin
};

/// Layer 2 is left out of every ray cast by default.
inline constexpr uint32_t kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

} // namespace gw
