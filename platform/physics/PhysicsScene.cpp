#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelModel.h"
#include "platform/scene/SceneObject.h"

namespace gw {

namespace {

/// Resting proxies from which the broadphase's resting tree is rebuilt top-down (about
/// 1 % faster at 50, 3 % at 200, 14 % at 1000 and 40 % at 5000 resting bodies).
constexpr int kRestingTreeRebuildLeaves = 512;
constexpr float kMaxRayDistance = 1e5f;  ///< metres; longer casts are cut to this length

/// Decides which pairs the broadphase hands to the narrowphase: parts of one body never
/// meet; trigger events need a rigid body on one side; solid contacts need a dynamic body.
/// Reads only the tags the objects carry (PhysicsScene::TagForPairs).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int bodyA = a->getUserIndex3(), bodyB = b->getUserIndex3();
        if (bodyA && bodyA == bodyB) return false;
        int flags = a->getUserIndex2() | b->getUserIndex2();
        if (flags & kPairTrigger) return bodyA || bodyB;
        return (flags & kPairDynamic) != 0;
    }
};

/// The nearest hit on an enabled collider whose object's layer is in the mask.
struct LayerRayCallback : btCollisionWorld::RayResultCallback {
    LayerRayCallback(const PhysicsScene& scene, uint32_t mask) : scene_(scene), mask_(mask) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = scene_.Resolve(r.m_collisionObject, child);
        if (!s || !(mask_ & (1u << (s->collider->sceneObject().layer() & 31)))) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = s->collider;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};

private:
    const PhysicsScene& scene_;
    uint32_t mask_;
};

} // namespace

btQuaternion BodyState::ObjectRotation() const {
    btQuaternion q;
    ObjectBasis().getRotation(q);
    return q;
}

SceneObject& BodyState::sceneObject() const { return rb->sceneObject(); }

namespace {

// The per-step loops over a large scene's states (a thousand cars no longer fit in a core's
// cache) ask for what they will read a few states ahead: each state first, then what it
// points to once the state itself has arrived, so the loads of the states to come overlap
// the work on this one. Hints only: what is read ahead is a live state's own pointers.
inline void Prefetch(const void* p) {
    if (p) __builtin_prefetch(p);
}

/// Lists shorter than this stay in the cache from one step to the next: nothing is read
/// ahead, which would only add the reads of the pointers it follows.
constexpr size_t kReadAheadFrom = 512;

/// The state `distance` places after index i, or null past the end or in a short list.
template <class State>
const State* Ahead(const std::vector<std::unique_ptr<State>>& states, size_t i, size_t distance) {
    if (states.size() < kReadAheadFrom) return nullptr;
    return i + distance < states.size() ? states[i + distance].get() : nullptr;
}

} // namespace

PhysicsScene::PhysicsScene()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects are refreshed by hand when they move; Bullet keeps the moving ones.
    world_->setForceUpdateAllAabbs(false);
    // Pair updates in one batch per step: keeps the per-body cost flat in large scenes.
    static_cast<btDbvtBroadphase*>(broadphase_.get())->m_deferedcollide = true;
    // Room for what a scene switches in or out in play (a task's objects, a machine: a few
    // dozen colliders, a few bodies and wheels), made now, so that doing it mid-play takes no
    // heap memory. A scene that switches in more grows these once.
    scratchColliders_.reserve(128);
    scratchWheels_.reserve(32);
    scratchParts_.reserve(128);
    colliders_.reserve(1024);
    bodies_.reserve(256);
    removed_.reserve(128);
    spareColliders_.reserve(128);
    spareBodies_.reserve(32);
    MakeSpareStates();
}

void PhysicsScene::MakeSpareStates() {
    while (kKeepSpareStates && spareColliders_.size() < kSpareColliders)
        spareColliders_.push_back(std::make_unique<ColliderState>());
    while (kKeepSpareStates && spareBodies_.size() < kSpareBodies) spareBodies_.push_back(NewBodyState());
}

std::unique_ptr<BodyState> PhysicsScene::NewBodyState() {
    // Room for the colliders, wheels and joints a body gains when parts of it are switched
    // on in play (a vehicle's controls and cargo), so that attaching them takes no heap memory.
    auto b = std::make_unique<BodyState>();
    b->solids.reserve(16);
    b->followers.reserve(16);
    b->wheels.reserve(8);
    b->joints.reserve(4);
    return b;
}

PhysicsScene::~PhysicsScene() {
    // Components may already be gone (the world deletes objects before systems): only
    // Bullet's side is taken down here.
    for (auto& s : colliders_)
        if (s->object) world_->removeCollisionObject(s->object.get());
    for (auto& b : bodies_) world_->removeRigidBody(b->body.get());
}

int PhysicsScene::PairFlags(const BodyState* body, bool trigger) {
    bool dynamic = body && body->motion == Motion::Dynamic;
    return (trigger ? kPairTrigger : 0) | (dynamic ? kPairDynamic : 0);
}

void PhysicsScene::TagForPairs(btCollisionObject& o, const BodyState* body, bool trigger) {
    o.setUserIndex2(PairFlags(body, trigger));
    o.setUserIndex3(body ? static_cast<int>(body->id) : 0);
}

btTransform PhysicsScene::ObjectPose(const Transform& t) { return ToBt(t.position(), t.rotation()); }

BodyState* PhysicsScene::FindBody(Transform& t) {
    for (Transform* p = &t; p; p = p->parent())
        for (auto& c : p->sceneObject().components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->state_) return rb->state_;
    return nullptr;
}

btTransform PhysicsScene::ColliderWorldPose(const ColliderState& s) {
    const Transform& t = s.collider->transform();
    Vector3 offset = t.rotation() * Vector3::Scale(s.collider->center, t.lossyScale());
    return ToBt(t.position() + offset, t.rotation());
}

/// The latest change on the chain from t up to, not including, the body's transform (the
/// whole chain without a body): the body's own moves do not move its parts within it.
uint64_t PhysicsScene::ChainStamp(const Transform& t, const BodyState* body) {
    if (!body) return t.hierarchyStamp();
    const Transform* stop = &body->rb->transform();
    uint64_t latest = 0;
    for (const Transform* p = &t; p && p != stop; p = p->parent()) latest = std::max(latest, p->changeStamp());
    return latest;
}


// ---- the step -------------------------------------------------------------------------

void PhysicsScene::Sync() {
    // Bodies first: their colliders' local poses are taken relative to them.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Prefetch(Ahead(bodies_, i, 8));
        if (const BodyState* b = Ahead(bodies_, i, 4)) Prefetch(b->rb);
        SyncBody(*bodies_[i]);
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Prefetch(Ahead(colliders_, i, 12));
        if (const ColliderState* s = Ahead(colliders_, i, 8)) Prefetch(s->collider);
        if (const ColliderState* s = Ahead(colliders_, i, 4)) Prefetch(&s->collider->transform());
        SyncCollider(*colliders_[i]);
    }
    for (size_t i = 0; i < wheels_.size(); ++i) SyncWheel(*wheels_[i]);
    for (auto& b : bodies_)
        if (b->massDirty) ApplyMass(*b);
}

void PhysicsScene::PrepareStep(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Prefetch(Ahead(bodies_, i, 12));
        if (const BodyState* b = Ahead(bodies_, i, 8)) {
            Prefetch(b->body.get());
            Prefetch(b->followers.data());
        }
        if (const BodyState* b = Ahead(bodies_, i, 4); b && !b->followers.empty()) Prefetch(b->followers.front());
        if (const BodyState* b = Ahead(bodies_, i, 2); b && !b->followers.empty())
            Prefetch(b->followers.front()->object.get());
        BodyState& b = *bodies_[i];
        if (b.motion == Motion::Kinematic) {
            if (b.targetPosition && b.offsetUnturned()) {
                // A body frame shifted from the object's, unturned: the target's basis (or the
                // body's own) goes to the body as it is, and only the origin is carried over.
                if (b.targetRotation) b.targetRotation = b.targetRotation->normalized();
                btTransform object(b.targetRotation ? btMatrix3x3(ToBt(*b.targetRotation))
                                                     : b.body->getWorldTransform().getBasis(),
                                   ToBt(*b.targetPosition));
                b.body->setWorldTransform(btTransform(object.getBasis(), object(b.offset().getOrigin())));
            } else if (b.targetPosition || b.targetRotation) {
                // Each part of the current pose is worked out only when no target replaces it.
                btTransform object;
                if (b.targetRotation) {
                    // Normalised once here; the write-back after the step gives the transform the same.
                    b.targetRotation = b.targetRotation->normalized();
                    object.setRotation(ToBt(*b.targetRotation));
                } else {
                    object.setBasis(b.ObjectBasis());
                }
                object.setOrigin(b.targetPosition ? ToBt(*b.targetPosition) : b.ObjectOrigin());
                // Bullet derives the kinematic velocity from the previous pose, so contacts
                // see a moving body rather than a teleport.
                b.body->setWorldTransform(object * b.offset());
            }
        } else if (b.body->isActive()) {
            RigidBody& rb = *b.rb;
            b.body->setLinearVelocity(b.body->getLinearVelocity() / (1 + std::max(0.0f, rb.drag) * dt));
            b.body->setAngularVelocity(b.body->getAngularVelocity() / (1 + std::max(0.0f, rb.angularDrag) * dt));
        }
        FollowIfMoved(b);
    }
}

void PhysicsScene::RecordStepVelocities() {
    for (auto& b : bodies_) {
        b->stepVelocity = b->body->getLinearVelocity();
        b->stepAngularVelocity = b->body->getAngularVelocity();
    }
}

void PhysicsScene::PlaceFollowers(BodyState& b) {
    if (b.followers.empty()) return;
    btTransform object = b.ObjectPose();
    for (ColliderState* s : b.followers) s->object->setWorldTransform(object * s->local);
    b.followedPose = b.body->getWorldTransform();
    b.followersStale = false;
}

void PhysicsScene::FollowIfMoved(BodyState& b) {
    // A parked car or a sleeping crate keeps its triggers where they are: the same pose
    // would give them the same places, bit for bit.
    if (b.followers.empty()) return;
    if (b.followersStale || !(b.body->getWorldTransform() == b.followedPose)) PlaceFollowers(b);
}

void PhysicsScene::WriteBack() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Prefetch(Ahead(bodies_, i, 8));
        if (const BodyState* b = Ahead(bodies_, i, 4)) Prefetch(&b->rb->transform());
        BodyState& b = *bodies_[i];
        Transform& t = b.rb->transform();
        if (b.motion == Motion::Dynamic) {
            if (!b.body->isActive()) continue;
            btTransform object = b.ObjectPose();
            t.SetPositionAndRotation(FromBt(object.getOrigin()), FromBt(object.getRotation()));
        } else if (b.targetPosition || b.targetRotation) {
            // The rotation was normalised before the step.
            if (b.targetPosition && b.targetRotation) t.SetPositionAndRotation(*b.targetPosition, *b.targetRotation);
            else if (b.targetPosition) t.setPosition(*b.targetPosition);
            else t.setRotation(*b.targetRotation);
            b.targetPosition.reset();
            b.targetRotation.reset();
        } else {
            continue;
        }
        // t was just set, so its own stamp is the latest anywhere: the chain's largest.
        b.stamp = t.changeStamp();
    }
}

void PhysicsScene::RefineRestingTree() {
    // Bullet moves a proxy that has not moved for a few steps into its tree of resting
    // proxies by insertion, and refines that tree only for about a hundred steps after the
    // last move (m_fixedleft counts down). Built so from thousands of sleeping colliders the
    // tree stays deep and lopsided, and the moving proxies' pair search against it dominates
    // the step. Once Bullet has finished with it, a large tree is rebuilt top-down, once per
    // change of its size. A rebuild changes the order in which new pairs are found (so the
    // last bits of a simulation): below the threshold it gains nothing measurable, and the
    // scenes of that size keep their results.
    btDbvt& resting = broadphase_->m_sets[1];
    if (broadphase_->m_fixedleft != 0 || resting.m_leaves < kRestingTreeRebuildLeaves ||
        resting.m_leaves == restingTreeBuiltAt_)
        return;
    resting.optimizeTopDown();
    restingTreeBuiltAt_ = resting.m_leaves;
}

// ---- queries --------------------------------------------------------------------------

ColliderState* PhysicsScene::Resolve(const btCollisionObject* obj, int childIndex) const {
    if (obj->getUserIndex() == kRoleCollider) return static_cast<ColliderState*>(obj->getUserPointer());
    if (obj->getUserIndex() != kRoleBody) return nullptr;
    auto* b = static_cast<const BodyState*>(obj->getUserPointer());
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->solids.size())
        return b->solids[static_cast<size_t>(childIndex)];
    return b->solids.size() == 1 ? b->solids.front() : nullptr;
}

std::optional<RaycastHit> PhysicsScene::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
    if (!(maxDistance > 0) || ray.direction.sqrMagnitude() == 0) return std::nullopt;
    float length = std::min(maxDistance, kMaxRayDistance);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
    LayerRayCallback cb(*this, layerMask);
    world_->rayTest(from, to, cb);
    if (!cb.hit) return std::nullopt;
    float fraction = cb.m_closestHitFraction;
    return RaycastHit{cb.hit, ray.GetPoint(fraction * length), FromBt(cb.normal.normalized()), fraction * length};
}

Bounds PhysicsScene::BoundsOf(const ColliderState& s) {
    btVector3 lo, hi;
    s.shape->getAabb(ColliderWorldPose(s), lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

void PhysicsScene::WakeAround(const btVector3& lo, const btVector3& hi) {
    // Bodies resting on something that moved or vanished must not sleep in the air.
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kRoleBody && !o->isStaticOrKinematicObject()) o->activate(true);
            return true;
        }
    } waker;
    btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase_->aabbTest(lo - pad, hi + pad, waker);
    // A parked vehicle stands on its wheels' rays, which reach below its own bounds.
    for (WheelCollider* w : wheels_) {
        BodyState* b = w->body_;
        if (!b || b->body->isActive()) continue;
        btVector3 from, to;
        WheelModel::RaySpan(*w, from, to);
        btVector3 rayLo = from, rayHi = from;
        rayLo.setMin(to);
        rayHi.setMax(to);
        if (TestAabbAgainstAabb2(rayLo, rayHi, lo - pad, hi + pad)) b->body->activate(true);
    }
}

} // namespace gw
