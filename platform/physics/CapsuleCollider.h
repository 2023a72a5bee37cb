#pragma once
#include "platform/physics/Collider.h"

namespace gw {

/// A capsule: a cylinder with half-sphere ends, along a local axis.
class CapsuleCollider : public Collider {
    GW_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;  ///< metres (before scale)
    float height = 2.0f;  ///< metres, end to end including the caps (before scale)
    int direction = 1;    ///< axis: 0 = X, 1 = Y, 2 = Z

protected:
    btCollisionShape* CreateShape(Vector3 scale) const override;
    ShapeKey shapeKey() const override;
};

} // namespace gw
