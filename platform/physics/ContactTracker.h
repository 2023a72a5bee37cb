#pragma once
#include <cstdint>
#include <vector>

#include <LinearMath/btVector3.h>

#include "platform/physics/Collision.h"

class btCollisionDispatcher;
class btPersistentManifold;
class btManifoldPoint;

namespace gw {

class Collider;
class SceneObject;
class PhysicsScene;
struct ColliderState;

/// One contact or trigger event between two colliders, delivered to both sides.
struct ContactEvent {
    enum class Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay };
    Kind kind;
    Collider* a;
    Collider* b;
    SceneObject* bodyA;   ///< object owning a's rigid body, or null
    SceneObject* bodyB;
    Vector3 point;       ///< world space
    Vector3 normal;      ///< from b toward a
    Vector3 velocityA;   ///< of a's body at the point, m/s
    Vector3 velocityB;
};

/// Turns Bullet's contact manifolds into enter, stay and exit events. Pairs touching after a
/// step are kept as a sorted vector and compared with the previous step's; the vectors are
/// reused, so a steady scene allocates nothing per step.
class ContactTracker {
public:
    /// Room for this many touching pairs and queued events from the start, so that a level's
    /// contacts growing past an earlier high-water mark during play allocate nothing; a
    /// busier scene grows the vectors once, and they keep their size.
    static constexpr size_t kReservedPairs = 512;
    static constexpr size_t kReservedEvents = 256;

    ContactTracker();
    /// Before a step: trigger pairs are measured afresh. Bullet keeps old contact points while
    /// they seem to hold, which for a body passing through a trigger can outlive the overlap.
    static void ForgetTriggerPoints(btCollisionDispatcher& dispatcher);
    /// Reads the pairs touching after a step and queues the events that follow from them.
    void Collect(btCollisionDispatcher& dispatcher, const PhysicsScene& scene);
    /// Closes the pairs of removed colliders: trigger pairs end with an exit event, so that
    /// enter and exit stay balanced when a collider is switched off or destroyed.
    void CloseRemoved();
    /// Moves the queued events into out (which is cleared first) for delivery.
    void TakeEvents(std::vector<ContactEvent>& out);
    /// Appends the collider states the touching pairs refer to (the mirror check).
    void AppendHeldStates(std::vector<const ColliderState*>& out) const {
        for (const Pair& p : previous_) out.insert(out.end(), {p.a, p.b});
    }

    /// Delivers one event to both sides' components. Only live components receive it; the
    /// list is read by index, so callbacks may add components or switch objects off.
    static void Deliver(const ContactEvent& e);
    /// A particle from emitter hit `hit`: its object and its body's object hear of it.
    static void Deliver(SceneObject& emitter, Collider& hit);

private:
    struct Pair {
        uint64_t key;
        ColliderState* a;  ///< the lower id
        ColliderState* b;
        bool trigger;
        float distance;
        btVector3 point;
        btVector3 normal;  ///< from b toward a
    };
    void Gather(btCollisionDispatcher& dispatcher, const PhysicsScene& scene);
    /// A manifold whose two objects each stand for one collider.
    void GatherWhole(const btPersistentManifold& m, const PhysicsScene& scene);
    /// A manifold on a body of several colliders: each point names its own.
    void GatherPoints(const btPersistentManifold& m, const PhysicsScene& scene);
    void Add(ColliderState* a, ColliderState* b, bool trigger, const btManifoldPoint& pt);
    void Queue(ContactEvent::Kind kind, const Pair& p);

    std::vector<Pair> previous_;
    std::vector<Pair> closing_;  ///< CloseRemoved's pairs of removed colliders, its room reused
    std::vector<Pair> current_;
    std::vector<ContactEvent> events_;
};

} // namespace gw
