#pragma once

class btTypedConstraint;

namespace gw {

/// Owner of a Bullet constraint added through PhysicsScene::AddJoint. The physics scene
/// takes the constraint out of the simulation before either of its bodies leaves it (switched
/// off, disabled, destroyed) and then tells its owner, which may join it again later.
class JointOwner {
public:
    virtual void JointDetached(btTypedConstraint& joint) = 0;

protected:
    ~JointOwner() = default;
};

} // namespace gw
