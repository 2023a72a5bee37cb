#pragma once
#include "platform/math/Vector3.h"

namespace gw {

class Collider;
class SceneObject;

/// What a collision event tells the components of each of the two objects.
struct Collision {
    SceneObject* sceneObject = nullptr;  ///< the other object (the one owning its rigid body, if any)
    Collider* collider = nullptr;      ///< the other collider
    Vector3 point;                     ///< a contact point in world space
    Vector3 normal;                    ///< contact normal, pointing from the other object to this one
    Vector3 relativeVelocity;          ///< this object's velocity minus the other's at the point, going into the step (m/s)
};

} // namespace gw
