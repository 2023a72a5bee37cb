#pragma once
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Transform.h"

namespace gw::testsupport {

/// Two boxes seen from above meet: a point of either's outline (corners and edge midpoints,
/// at mid-height) lies inside the other. `withHeight` also asks the point to lie within the
/// other box's height.
inline bool BoxesMeet(const BoxCollider& a, const BoxCollider& b, bool withHeight = true) {
    auto inside = [withHeight](const BoxCollider& box, Vector3 world) {
        Vector3 l = box.transform().InverseTransformPoint(world) - box.center;
        return std::abs(l.x) < box.size.x / 2 && std::abs(l.z) < box.size.z / 2 &&
               (!withHeight || std::abs(l.y) < box.size.y / 2);
    };
    auto outlineIn = [&](const BoxCollider& from, const BoxCollider& into) {
        for (float u : {-0.5f, 0.0f, 0.5f})
            for (float v : {-0.5f, 0.0f, 0.5f}) {
                if (u == 0 && v == 0) continue;
                Vector3 local = from.center + Vector3{u * from.size.x, 0, v * from.size.z};
                if (inside(into, from.transform().TransformPoint(local))) return true;
            }
        return false;
    };
    return outlineIn(a, b) || outlineIn(b, a);
}

} // namespace gw::testsupport
