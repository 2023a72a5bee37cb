#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/JointOwner.h"
#include "platform/physics/RaycastHit.h"

namespace gw {

class PhysicsScene;
class RigidBody;
class Transform;
class WheelCollider;
struct BodyState;

enum class Motion : uint8_t { Static, Kinematic, Dynamic };

/// What a Bullet collision object stands for (its user index; the user pointer is the state).
enum ObjectRole : int { kRoleBody = 1, kRoleCollider = 2 };

/// What the pair filter reads of a Bullet object, kept on the object itself so that the
/// filter, asked about every overlapping pair every step, touches no state: the second user
/// index holds these flags, the third the id of the body the object belongs to (0 for none).
enum PairFlag : int { kPairTrigger = 1, kPairDynamic = 2 };

/// Whether the states of removed colliders and bodies are kept for reuse. Under
/// AddressSanitizer every state goes back to the heap, so that a use after free is caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kKeepSpareStates = false;
#else
inline constexpr bool kKeepSpareStates = true;
#endif

/// One enabled collider in the simulation. Solid colliders of a rigid body are children of the
/// body's compound shape; every other collider (static, trigger, mesh) has its own object,
/// which follows its body when it has one.
struct ColliderState {
    Collider* collider = nullptr;
    PhysicsScene* scene = nullptr;
    uint32_t id = 0;             ///< never reused; orders contact pairs deterministically
    uint32_t slot = 0;           ///< index in PhysicsScene::colliders_
    BodyState* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  ///< own object, or null for a compound child
    int child = -1;              ///< index in the body's compound
    btTransform local;           ///< pose in the body object's frame (attached colliders)
    uint64_t stamp = 0;          ///< latest transform change seen (below the body when attached)
    Vector3 scale = Vector3::one();
    Vector3 center;
    Collider::ShapeKey key{};
    bool trigger = false;
    bool removed = false;        ///< out of the simulation; freed once its contacts are closed
    SceneObject* removedBody = nullptr;  ///< the object of the body it had when removed
};

/// One enabled rigid body.
struct BodyState {
    RigidBody* rb = nullptr;
    PhysicsScene* scene = nullptr;
    uint32_t id = 0;             ///< never reused; tags the body's Bullet objects for the pair filter
    uint32_t slot = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> solids;     ///< compound child i
    std::vector<ColliderState*> followers;  ///< own objects moved with the body
    std::vector<WheelCollider*> wheels;
    std::vector<btTypedConstraint*> joints;  ///< added through PhysicsScene::AddJoint
    Motion motion = Motion::Dynamic;
    Vector3 com;                 ///< centre of mass in use, object-local
    bool direct = false;
    float mass = 0;              ///< mass in use
    bool gravity = true;
    bool massDirty = true;
    /// The Bullet body's pose when the followers were last placed; they move again only when
    /// it differs or followersStale says their places within the body changed.
    btTransform followedPose = btTransform::getIdentity();
    bool followersStale = true;
    uint64_t stamp = 0;          ///< the object's transform stamp at the last sync or write-back
    uint16_t restSteps = 0;      ///< steps in a row its wheels found it at rest (WheelModel)
    btVector3 stepVelocity{0, 0, 0};           ///< linear velocity going into the last step
    btVector3 stepAngularVelocity{0, 0, 0};    ///< angular velocity going into the last step
    std::optional<Vector3> targetPosition;     ///< kinematic MovePosition
    std::optional<Quaternion> targetRotation;  ///< kinematic MoveRotation

    /// The Bullet body's frame in the object's frame: at the centre of mass, or at the one
    /// solid collider when the body uses that collider's shape directly.
    const btTransform& offset() const { return offset_; }
    /// offset().inverse(), kept with it: every read of the object's pose needs it.
    const btTransform& offsetInverse() const { return offsetInverse_; }
    void SetOffset(const btTransform& offset) {
        offset_ = offset;
        offsetInverse_ = offset.inverse();
        offsetUnturned_ = offset.getBasis() == btMatrix3x3::getIdentity();
    }
    /// The offset only shifts (its basis is the identity): a pose is carried to the body's
    /// frame by moving its origin, its basis kept.
    bool offsetUnturned() const { return offsetUnturned_; }

    /// The object's pose from the body's pose (the body sits at the centre of mass).
    btTransform ObjectPose() const { return body->getWorldTransform() * offsetInverse_; }
    /// The parts of ObjectPose(), each worked out alone.
    btVector3 ObjectOrigin() const { return body->getWorldTransform()(offsetInverse_.getOrigin()); }
    btMatrix3x3 ObjectBasis() const { return body->getWorldTransform().getBasis() * offsetInverse_.getBasis(); }
    btQuaternion ObjectRotation() const;
    SceneObject& sceneObject() const;

private:
    btTransform offset_ = btTransform::getIdentity();
    btTransform offsetInverse_ = btTransform::getIdentity();
    bool offsetUnturned_ = true;
};

/// The Bullet world and the bookkeeping that mirrors the scene's colliders, bodies and wheels.
class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    btDiscreteDynamicsWorld& bullet() { return *world_; }
    btCollisionDispatcher& dispatcher() { return *dispatcher_; }

    void Add(Collider& c);
    /// Refills the spare collider and body states to the room kept for play (at the start and
    /// after each scene load, which uses them up), so that what play switches on takes none.
    void MakeSpareStates();
    void Remove(Collider& c);
    void Add(RigidBody& rb);
    void Remove(RigidBody& rb);
    void Add(WheelCollider& w);
    void Remove(WheelCollider& w);

    /// Takes edits made outside the simulation: moved transforms, changed fields, re-parenting.
    void Sync();
    /// Takes in edits of one collider's transform and fields.
    void SyncCollider(ColliderState& s);
    /// Switches a body between kinematic and dynamic at once.
    void SetMotion(BodyState& b, Motion motion);
    /// Before the step: kinematic targets, drag, followers.
    void PrepareStep(float dt);
    /// Just before the step: the velocities that contacts report as the impact's.
    void RecordStepVelocities();
    /// After the step: dynamic and kinematic poses go back to the transforms.
    void WriteBack();
    /// After the step: rebuilds the broadphase's tree of resting proxies top-down once it is
    /// large and Bullet has stopped refining it.
    void RefineRestingTree();

    const std::vector<std::unique_ptr<BodyState>>& bodies() const { return bodies_; }
    /// The collider a contact or ray hit on obj refers to (child index for compound bodies).
    ColliderState* Resolve(const btCollisionObject* obj, int childIndex) const;
    /// Whether obj stands for one collider (or none) whatever the child index: not a body
    /// of several solid colliders.
    static bool ResolvesWhole(const btCollisionObject* obj) {
        return obj->getUserIndex() != kRoleBody || static_cast<const BodyState*>(obj->getUserPointer())->solids.size() <= 1;
    }
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask);
    /// Colliders a shape query passes over when the filter says true.
    using ColliderFilter = std::function<bool(const Collider&)>;
    /// The nearest collider a sphere of `radius` meets moving from `origin` along `direction`
    /// within maxDistance; `distance` is how far the sphere's centre got. Colliders the sphere
    /// starts inside are not hit (PhysicsSceneQueries.cpp).
    std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                         uint32_t layerMask, const ColliderFilter& skip);
    /// Every collider (solid or trigger) in the layer mask that a sphere penetrates, into out.
    void OverlapSphere(Vector3 centre, float radius, uint32_t layerMask, std::vector<Collider*>& out);
    /// World-space bounds of an enabled collider at its object's current pose.
    static Bounds BoundsOf(const ColliderState& s);
    /// Places a dynamic body's object at once (velocity kept).
    void Teleport(BodyState& b, const btTransform& objectPose);

    /// Adds a constraint between bodies in the simulation (collisions between them are
    /// switched off). Before either body leaves, the scene takes it out again and calls
    /// owner.JointDetached; the owner keeps the constraint and deletes it.
    void AddJoint(btTypedConstraint& joint, JointOwner& owner);
    void RemoveJoint(btTypedConstraint& joint);
    /// A body's Bullet rigid body, or null while it is out of the simulation.
    static btRigidBody* BulletBody(const RigidBody& rb);
    /// Where the Bullet body sits in its object's frame (constraint pivots are in this frame).
    static btTransform BulletFrame(const RigidBody& rb);

    bool hasRemoved() const { return !removed_.empty(); }
    /// Frees the states of removed colliders (their contacts must be closed first).
    /// Closes the removed colliders: their Bullet parts go, their states are kept for reuse.
    void FreeRemoved();
    int objectCount() const { return static_cast<int>(colliders_.size() + bodies_.size()); }
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }

    /// The first inconsistency of the bookkeeping, in one line, or an empty string: `held`
    /// (the states the contact pairs hold) are live or removed but not yet freed, slots match
    /// indices, compound children match the solids lists, every follower and wheel is
    /// registered with its body, removed states are out of the simulation, and every Bullet
    /// object refers to a live state.
    std::string MirrorFault(const std::vector<const ColliderState*>& held = {}) const;

    /// The nearest enabled rigid body on t's object or a parent.
    static BodyState* FindBody(Transform& t);
    static btTransform ObjectPose(const Transform& t);

private:
    struct MirrorIndex;
    std::string SlotFault() const;
    std::string ColliderFault(const ColliderState& s, const MirrorIndex& index) const;
    std::string BodyFault(const BodyState& b, const MirrorIndex& index) const;
    std::string WheelFault(const WheelCollider& w, const MirrorIndex& index) const;
    std::string RemovedFault(const ColliderState& s, const MirrorIndex& index) const;
    std::string BulletFault(const MirrorIndex& index) const;
    static std::string FollowerFault(const BodyState& b);

    void Attach(ColliderState& s);
    void Detach(ColliderState& s);
    void Rebuild(ColliderState& s);
    void AttachToBody(ColliderState& s, BodyState& b);
    void AddOwnObject(ColliderState& s);
    void PlaceStatic(ColliderState& s);
    void SyncBody(BodyState& b);
    void SyncWheel(WheelCollider& w);
    void AttachWheel(WheelCollider& w);
    void DetachWheel(WheelCollider& w);
    void ApplyMass(BodyState& b);
    void DetachJoints(BodyState& b);
    void RefreshShape(BodyState& b);
    void ApplyMotion(BodyState& b);
    void ReinsertFollowers(BodyState& b);
    /// Writes the pair filter's view of a state onto its Bullet object.
    static void TagForPairs(btCollisionObject& o, const BodyState* body, bool trigger);
    static int PairFlags(const BodyState* body, bool trigger);
    static std::string PairTagFault(const btCollisionObject& o, const BodyState* body, bool trigger);
    void PlaceFollowers(BodyState& b);
    /// Places the followers if the body moved or they are stale since they were last placed.
    void FollowIfMoved(BodyState& b);
    void AdoptChildren(BodyState& b);
    void WakeAround(const btVector3& lo, const btVector3& hi);
    static btTransform ColliderWorldPose(const ColliderState& s);
    /// The latest change on the chain from t up to, not including, the body's transform.
    static uint64_t ChainStamp(const Transform& t, const BodyState* body);
    static uint64_t StampOf(const ColliderState& s);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<ColliderState>> removed_;
    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<WheelCollider*> wheels_;
    /// Bodies taken out of the simulation, kept with the room of their lists so that a body
    /// switched in again (a task's objects, a vehicle started) needs no new heap memory.
    std::vector<std::unique_ptr<BodyState>> spareBodies_;
    std::vector<std::unique_ptr<ColliderState>> spareColliders_;
    static std::unique_ptr<BodyState> NewBodyState();
    static constexpr size_t kSpareColliders = 64;
    static constexpr size_t kSpareBodies = 16;
    /// Room for the lists that adding and removing a body walk, kept between calls.
    std::vector<Collider*> scratchColliders_;
    std::vector<WheelCollider*> scratchWheels_;
    std::vector<ColliderState*> scratchParts_;
    uint32_t nextId_ = 1;
    int restingTreeBuiltAt_ = 0;  ///< leaves of the resting tree when it was last rebuilt
};

} // namespace gw
