#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace gw {

namespace {
constexpr float kMinHalfExtent = 5e-4f;  ///< metres; flat boxes keep a sliver of thickness
constexpr float kMargin = 0.04f;         ///< metres, Bullet's usual convex margin
} // namespace

GW_REGISTER(BoxCollider) { type.Base<Collider>().Field("size", &BoxCollider::size); }

btCollisionShape* BoxCollider::CreateShape(Vector3 scale) const {
    Vector3 s = Vector3::Scale(size, scale) * 0.5f;
    btVector3 half(std::max(std::abs(s.x), kMinHalfExtent), std::max(std::abs(s.y), kMinHalfExtent),
                   std::max(std::abs(s.z), kMinHalfExtent));
    auto* box = new btBoxShape(half);
    // The margin lies inside the box; small boxes (on-screen controls) need a smaller one.
    box->setMargin(std::min(kMargin, 0.25f * half[half.minAxis()]));
    return box;
}

Collider::ShapeKey BoxCollider::shapeKey() const { return {size.x, size.y, size.z, 0}; }

} // namespace gw
