#pragma once
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace gw {

/// A plain Bullet world set up the way the engine's physics layer sets up its own (dynamic
/// AABB tree with deferred pair updates, only awake objects' AABBs refreshed, the same pair
/// rules; static objects rest, as in Bullet's own examples), with trigger enters and exits found from the manifolds after each step. The
/// reference programs build the benchmark workloads on it directly, so the engine's cost
/// over Bullet's can be read from the pair of timings.
class BulletScene {
public:
    /// One trigger overlap starting or ending. `trigger` is the collision object flagged
    /// CF_NO_CONTACT_RESPONSE (the first one when both are), `other` the one it met.
    struct TriggerEvent {
        const btCollisionObject* trigger;
        const btCollisionObject* other;
        bool enter;
    };

    BulletScene();
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    /// A box of full size `size`. Mass 0 with `kinematic` false is static; a trigger is a
    /// plain collision object (kinematic when `kinematic`, so it may be moved every step).
    /// `group` > 0 groups the parts of one body, which never meet.
    btCollisionObject& AddBox(btVector3 size, const btTransform& pose, bool trigger, bool kinematic, int group = 0);
    /// A rigid body with its own shape (taken over), mass 0 for a kinematic body.
    btRigidBody& AddBody(btCollisionShape* shape, const btTransform& pose, float mass, int group = 0);

    /// Places a kinematic body or object: Bullet derives the body's velocity from the move.
    static void Place(btCollisionObject& object, const btTransform& pose);

    /// Advances by dt in one step and finds this step's trigger events.
    void Step(float dt);
    const std::vector<TriggerEvent>& events() const { return events_; }

    btDiscreteDynamicsWorld& world() { return *world_; }

private:
    struct Pair {
        const btCollisionObject* trigger;
        const btCollisionObject* other;
        auto operator<=>(const Pair&) const = default;
    };
    void CollectTriggerPairs();
    btCollisionShape& Keep(btCollisionShape* shape);
    /// A massless body is kinematic when `kinematic`, else static (Bullet's own default).
    btRigidBody& MakeBody(btCollisionShape& shape, const btTransform& pose, float mass, int group, bool kinematic);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btMotionState>> motionStates_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<Pair> pairs_, lastPairs_;
    std::vector<TriggerEvent> events_;
};

} // namespace gw
