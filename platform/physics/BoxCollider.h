#pragma once
#include "platform/physics/Collider.h"

namespace gw {

/// An oriented box.
class BoxCollider : public Collider {
    GW_COMPONENT(BoxCollider)
public:
    Vector3 size = Vector3::one();  ///< metres, along the object's local axes (before scale)

protected:
    btCollisionShape* CreateShape(Vector3 scale) const override;
    ShapeKey shapeKey() const override;
};

} // namespace gw
