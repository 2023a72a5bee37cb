#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/WorldSystem.h"

namespace gw {

class Collider;
class SceneObject;
class PhysicsScene;
class RigidBody;
class WheelCollider;

/// The physics simulation of one World: bodies, static and trigger colliders, wheels, ray
/// casts and contact events. Obtain it with world.system<PhysicsWorld>().
///
/// Each physics step: edits made since the last step are taken in (moved transforms,
/// changed fields, re-parented colliders); kinematic bodies move to their targets; wheels
/// push their bodies; the simulation advances; bodies write their pose back to their
/// transforms; then contact events are delivered from a snapshot, so callbacks may switch
/// objects off, re-parent or move bodies.
///
/// Trigger events need a rigid body (kinematic or dynamic) on at least one side; collision
/// events need a dynamic body on one side. A collider that leaves the simulation (switched
/// off, disabled, destroyed) while inside a trigger gets its trigger exit at the next
/// physics step or at the end of the frame, whichever comes first, so enter and exit stay
/// balanced.
class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    Vector3 gravity() const;
    void setGravity(Vector3 g);  ///< m/s²; default (0, -9.81, 0)

    /// The nearest collider (solid or trigger) hit within maxDistance (metres; longer casts
    /// are cut to 100 km) whose object's layer is in layerMask. A collider the ray starts
    /// inside is not hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                      uint32_t layerMask = kDefaultRaycastLayers);
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                      uint32_t layerMask = kDefaultRaycastLayers) {
        return Raycast(Ray(origin, direction), maxDistance, layerMask);
    }
    /// The nearest collider a sphere meets swept from origin along direction (its centre's
    /// travel in `distance`), passing over colliders the sphere starts inside and those `skip`
    /// says true for: a chase camera's way from its target to where it wants to be.
    std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                         const std::function<bool(const Collider&)>& skip = {},
                                         uint32_t layerMask = kDefaultRaycastLayers);
    /// The colliders (solid or trigger) in layerMask that a sphere at centre penetrates.
    std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, uint32_t layerMask = kDefaultRaycastLayers);
    /// The same into `out` (cleared first), which keeps its capacity from call to call.
    void OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out,
                       uint32_t layerMask = kDefaultRaycastLayers);
    /// Ray casts see the transforms as they were at the first cast of the frame; this takes
    /// in moves made since.
    void SyncTransforms();

    /// A particle of the effect on emitter hit `hit`: delivers OnParticleHit(emitter)
    /// to the components of the hit collider's object and of the object owning its body.
    void ReportParticleCollision(SceneObject& emitter, Collider& hit);

    /// Number of bodies and colliders in the simulation (tests, benchmarks).
    int simulatedObjectCount() const;

    /// The first inconsistency between the simulation's bookkeeping and itself or Bullet, in
    /// one line, or an empty string (PhysicsScene::MirrorFault).
    std::string MirrorFault() const;
    /// With a handler, the bookkeeping is checked after each sync and each step and the
    /// handler is given any fault found; empty: no checks. Sanitizer builds start with a
    /// handler that logs the fault and aborts; the physics tests install one of their own.
    void SetMirrorFaultHandler(std::function<void(const std::string& fault)> handler);
    /// The Bullet world and its bookkeeping, for engine-layer parts that add constraints.
    PhysicsScene& scene();

    void PhysicsStep(float dt) override;
    void FrameEnd() override;
    void OnComponentDestroyed(Component& component) override;
    void SceneLoaded() override;

    // Called by the components when they are switched on or off.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(RigidBody& rb);
    void Remove(RigidBody& rb);
    void Add(WheelCollider& w);
    void Remove(WheelCollider& w);

private:
    struct Impl;
    void CloseRemoved();
    void CheckMirror(const char* when);
    std::unique_ptr<Impl> impl_;
};

} // namespace gw
