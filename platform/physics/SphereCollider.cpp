/*
 * Builds a Bullet sphere from the radius and the object's scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace gw {

namespace {
constexpr float kMinRadius = 1e-4f;  ///< metres
}

GW_REGISTER(SphereCollider) { type.Base<Collider>().Field("radius", &SphereCollider::radius); }

btCollisionShape* SphereCollider::CreateShape(Vector3 scale) const {
    float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // The floor keeps a zero radius or scale from giving an empty shape. Radius 0.5 at scale (1,
    // -3, 2) gives 1.5.
    return new btSphereShape(std::max(std::abs(radius) * s, kMinRadius));
}

Collider::ShapeKey SphereCollider::shapeKey() const { return {radius, 0, 0, 0}; }

} // namespace gw
