#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace gw {

/// A static triangle mesh (ground, ramps). It never moves with a dynamic body: put it on an
/// object without a rigid body, or on a kinematic one.
class MeshCollider : public Collider {
    GW_COMPONENT(MeshCollider)
public:
    /// Triangle corners in the object's local space, three per triangle (metres).
    std::vector<Vector3> triangles;

protected:
    btCollisionShape* CreateShape(Vector3 scale) const override;
    ShapeKey shapeKey() const override;
};

} // namespace gw
