#pragma once
#include "platform/physics/Collider.h"

namespace gw {

/// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
    GW_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;  ///< metres (before scale)

protected:
    btCollisionShape* CreateShape(Vector3 scale) const override;
    ShapeKey shapeKey() const override;
};

} // namespace gw
