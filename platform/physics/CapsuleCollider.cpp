/*
 * Turns the radius, height and axis fields into a Bullet capsule, applying the object's scale to
 * the dimensions.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace gw {

namespace {
constexpr float kMinRadius = 1e-4f;  ///< metres
}

GW_REGISTER(CapsuleCollider) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

btCollisionShape* CapsuleCollider::CreateShape(Vector3 scale) const {
    // Out-of-range directions fall to the nearest axis, which also keeps the scale index valid.
    int axis = std::clamp(direction, 0, 2);
    float along = std::abs(scale[axis]);
    // A capsule has one radius, so the larger of the two crosswise scales is used.
    float across = std::max(std::abs(scale[(axis + 1) % 3]), std::abs(scale[(axis + 2) % 3]));
    float r = std::max(std::abs(radius) * across, kMinRadius);
    // height counts the caps; a capsule shorter than its width is a sphere.
    float cylinder = std::max(std::abs(height) * along - 2 * r, 0.0f);
    // Bullet takes the length without the caps: radius 0.5 and height 2 at scale 1 give a cylinder
    // of 1.
    switch (axis) {
    case 0: return new btCapsuleShapeX(r, cylinder);
    case 2: return new btCapsuleShapeZ(r, cylinder);
    default: return new btCapsuleShape(r, cylinder);
    }
}

Collider::ShapeKey CapsuleCollider::shapeKey() const {
    return {radius, height, static_cast<float>(direction), 0};
}

} // namespace gw
