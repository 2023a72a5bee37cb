#pragma once
#include <array>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

class btCollisionShape;

namespace gw {

class RigidBody;
struct ColliderState;

/// A collision shape on an object, on the object's layer. Solid colliders push other bodies
/// and raise collision events; triggers only report overlap (trigger enter and exit).
/// A collider belongs to the nearest rigid body on its object or a parent (as one part of
/// that body's compound shape); without one it is static and follows its transform.
/// Field edits (size, radius, center, isTrigger) take effect at the next physics step.
class Collider : public Component {
    GW_COMPONENT(Collider)
public:
    bool isTrigger = false;
    Vector3 center;  ///< shape centre in the object's local space, metres (before scale)

    /// World-space axis-aligned box around the shape at the object's current pose; zero
    /// extents at the object's position while the collider is not in the simulation.
    Bounds bounds() const;
    /// The rigid body this collider moves with, or nullptr for a static collider.
    RigidBody* attachedRigidBody() const;

    void OnEnable() override;
    void OnDisable() override;

    /// The fields a shape is built from, to notice edits.
    using ShapeKey = std::array<float, 4>;

protected:
    friend class PhysicsScene;
    /// A new shape for the current fields with the object's world scale (signed) baked in,
    /// centred on the shape's own origin (center is applied by the caller); null when the
    /// fields describe no shape.
    virtual btCollisionShape* CreateShape(Vector3 scale) const = 0;
    /// The fields CreateShape reads; compared every step to notice edits.
    virtual ShapeKey shapeKey() const = 0;

private:
    ColliderState* state_ = nullptr;  ///< owned by the PhysicsWorld while enabled
};

} // namespace gw
