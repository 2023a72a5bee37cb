#include "bench/BulletScene.h"

#include <algorithm>

namespace gw {

namespace {

constexpr int kTriggerFlag = btCollisionObject::CF_NO_CONTACT_RESPONSE;

bool IsTrigger(const btCollisionObject& o) { return (o.getCollisionFlags() & kTriggerFlag) != 0; }
bool IsStatic(const btCollisionObject& o) { return (o.getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) != 0; }
bool IsDynamic(const btCollisionObject& o) { return !o.isStaticOrKinematicObject(); }

/// The engine's pair rules: parts of one body never meet; trigger pairs need something that
/// is not static on one side; solid pairs need a dynamic body.
struct PairRules : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto& a = *static_cast<btCollisionObject*>(p0->m_clientObject);
        auto& b = *static_cast<btCollisionObject*>(p1->m_clientObject);
        // Only a group above 0 joins parts: two objects with index 3 are skipped, while two with
        // the default 0 are still tested.
        if (a.getUserIndex() > 0 && a.getUserIndex() == b.getUserIndex()) return false;
        if (IsTrigger(a) || IsTrigger(b)) return !IsStatic(a) || !IsStatic(b);
        return IsDynamic(a) || IsDynamic(b);
    }
};

} // namespace

BulletScene::BulletScene()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairRules>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setForceUpdateAllAabbs(false);
    // Pairs are then searched for during the step instead of at each insertion, by which time
    // AddBox has settled an object's flags for the filter.
    static_cast<btDbvtBroadphase*>(broadphase_.get())->m_deferedcollide = true;
}

BulletScene::~BulletScene() {
    // objects_ is destroyed before world_, so the world must let go of its objects here first.
    // Going from the last index down keeps the remaining indices valid while the array shrinks.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

btCollisionShape& BulletScene::Keep(btCollisionShape* shape) {
    shapes_.emplace_back(shape);
    return *shape;
}

btCollisionObject& BulletScene::AddBox(btVector3 size, const btTransform& pose, bool trigger, bool kinematic,
                                       int group) {
    btCollisionShape& shape = Keep(new btBoxShape(size * 0.5f));
    if (!trigger) return MakeBody(shape, pose, 0, group, kinematic);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->setWorldTransform(pose);
    object->setUserIndex(group);
    // A kinematic trigger is moved every step and stays awake. A static one rests as Bullet
    // rests a static rigid body (addRigidBody sleeps it): its bounds are not refreshed each
    // step, so the broadphase moves it into its tree of resting proxies and leaves it there.
    object->setActivationState(kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object->setCollisionFlags(kTriggerFlag |
                              (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
    world_->addCollisionObject(object.get());
    objects_.push_back(std::move(object));
    return *objects_.back();
}

btRigidBody& BulletScene::AddBody(btCollisionShape* shape, const btTransform& pose, float mass, int group) {
    return MakeBody(Keep(shape), pose, mass, group, true);
}

btRigidBody& BulletScene::MakeBody(btCollisionShape& shape, const btTransform& pose, float mass, int group,
                                   bool kinematic) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    motionStates_.push_back(std::make_unique<btDefaultMotionState>(pose));
    btRigidBody::btRigidBodyConstructionInfo info(mass, motionStates_.back().get(), &shape, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(group);
    if (mass == 0 && kinematic) {
        // Bullet marks a massless body static; a kinematic one must not be, or it never moves.
        // A static one keeps Bullet's flag, and addRigidBody puts it to sleep.
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    world_->addRigidBody(body.get());
    objects_.push_back(std::move(body));
    return static_cast<btRigidBody&>(*objects_.back());
}

void BulletScene::Place(btCollisionObject& object, const btTransform& pose) {
    if (auto* body = btRigidBody::upcast(&object); body && body->getMotionState()) {
        // A kinematic body takes this pose during the next step; a plain trigger object has no
        // motion state and is moved at once below.
        body->getMotionState()->setWorldTransform(pose);
        return;
    }
    object.setWorldTransform(pose);
}

void BulletScene::Step(float dt) {
    // A trigger overlap is what this step's collision finds, not a point a manifold kept from
    // earlier steps: the trigger manifolds of awake pairs start empty, as the engine's do.
    for (int i = 0, n = dispatcher_->getNumManifolds(); i < n; ++i) {
        btPersistentManifold& m = *dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m.getBody0();
        const btCollisionObject* b = m.getBody1();
        if ((IsTrigger(*a) || IsTrigger(*b)) && (a->isActive() || b->isActive())) m.clearManifold();
    }
    world_->stepSimulation(dt, 0);
    CollectTriggerPairs();
}

void BulletScene::CollectTriggerPairs() {
    pairs_.clear();
    for (int i = 0, n = dispatcher_->getNumManifolds(); i < n; ++i) {
        const btPersistentManifold& m = *dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m.getBody0();
        const btCollisionObject* b = m.getBody1();
        if (!IsTrigger(*a) && !IsTrigger(*b)) continue;
        bool touching = false;
        // A manifold can exist for objects that are merely close, so at least one contact with
        // distance 0 or less is required.
        for (int p = 0; p < m.getNumContacts() && !touching; ++p) touching = m.getContactPoint(p).getDistance() <= 0;
        if (!touching) continue;
        if (!IsTrigger(*a)) std::swap(a, b);
        pairs_.push_back({a, b});
    }
    std::sort(pairs_.begin(), pairs_.end());
    events_.clear();
    // Both lists are sorted: one merge finds the pairs that began and the ones that ended.
    size_t i = 0, j = 0;
    // With A < B < C, last step's A, C against this step's B, C gives an exit for A, an enter for
    // B and nothing for C.
    while (i < pairs_.size() || j < lastPairs_.size()) {
        if (j == lastPairs_.size() || (i < pairs_.size() && pairs_[i] < lastPairs_[j])) {
            events_.push_back({pairs_[i].trigger, pairs_[i].other, true});
            ++i;
        } else if (i == pairs_.size() || lastPairs_[j] < pairs_[i]) {
            events_.push_back({lastPairs_[j].trigger, lastPairs_[j].other, false});
            ++j;
        } else {
            ++i, ++j;
        }
    }
    // This step's pairs become the reference for the next one; the old list is cleared and
    // refilled then.
    std::swap(pairs_, lastPairs_);
}

} // namespace gw
