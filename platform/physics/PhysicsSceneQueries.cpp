// Shape queries against the simulation: a sphere swept along a line, and the colliders a
// sphere overlaps. Both see the same colliders as ray casts (enabled, layer in the mask).
#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/SceneObject.h"

namespace gw {

namespace {

constexpr float kMaxSweepDistance = 1e4f;  ///< metres; longer sweeps are cut to this length

bool InMask(const ColliderState* s, uint32_t mask) {
    return s && (mask & (1u << (s->collider->sceneObject().layer() & 31)));
}

/// The nearest hit the skip function lets through; a collider the sphere starts inside (a hit
/// at the very start) is passed over, as a ray passes over the collider it starts in.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const PhysicsScene& scene, uint32_t mask, const PhysicsScene::ColliderFilter& skip)
        : scene_(scene), mask_(mask), skip_(skip) {}

    /// Objects whose every hit would be passed over are left out before Bullet sweeps the
    /// shape against them (the narrow phase is most of a sweep's cost): the same result.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (PhysicsScene::ResolvesWhole(o)) return Wanted(scene_.Resolve(o, -1));
        for (const ColliderState* s : static_cast<const BodyState*>(o->getUserPointer())->solids)
            if (Wanted(s)) return true;
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = scene_.Resolve(r.m_hitCollisionObject, child);
        if (r.m_hitFraction <= 0 || !Wanted(s)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = s->collider;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }

    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};

private:
    bool Wanted(const ColliderState* s) const { return InMask(s, mask_) && !(skip_ && skip_(*s->collider)); }

    const PhysicsScene& scene_;
    uint32_t mask_;
    const PhysicsScene::ColliderFilter& skip_;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsScene& scene, uint32_t mask, std::vector<Collider*>& out)
        : scene_(scene), mask_(mask), out_(out) {}

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        if (cp.getDistance() >= 0) return 0;  // within the contact margin, not inside
        // The probe is one side; the other is what it touches (a compound child by index).
        bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeIsA ? b : a;
        int index = probeIsA ? indexB : indexA;
        ColliderState* s = scene_.Resolve(other->getCollisionObject(), index);
        if (InMask(s, mask_) && std::find(out_.begin(), out_.end(), s->collider) == out_.end())
            out_.push_back(s->collider);
        return 0;
    }

    const btCollisionObject* probe = nullptr;

private:
    const PhysicsScene& scene_;
    uint32_t mask_;
    std::vector<Collider*>& out_;
};

} // namespace

std::optional<RaycastHit> PhysicsScene::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                   uint32_t layerMask, const ColliderFilter& skip) {
    if (!(maxDistance > 0) || !(radius > 0) || direction.sqrMagnitude() == 0) return std::nullopt;
    float length = std::min(maxDistance, kMaxSweepDistance);
    Vector3 dir = direction.normalized();
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    SweepCallback cb(*this, layerMask, skip);
    world_->convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit) return std::nullopt;
    float distance = cb.m_closestHitFraction * length;
    return RaycastHit{cb.hit, FromBt(cb.point), FromBt(cb.normal.normalized()), distance};
}

void PhysicsScene::OverlapSphere(Vector3 centre, float radius, uint32_t layerMask, std::vector<Collider*>& out) {
    out.clear();
    if (!(radius > 0)) return;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCallback cb(*this, layerMask, out);
    cb.probe = &probe;
    world_->contactTest(&probe, cb);
}

} // namespace gw
