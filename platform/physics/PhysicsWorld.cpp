/*
 * Runs the physics of one World around a single PhysicsScene, which holds the simulation, and a
 * ContactTracker, which turns its contacts into events. A step syncs transforms into the scene,
 * advances Bullet, writes poses back and only then calls contact callbacks. Queries go to the same
 * scene and sync it first if no query has done so this frame. Colliders that were removed stay
 * allocated until CloseRemoved has detached the tracker from them, and their exits are delivered
 * after that.
 */
#include "platform/physics/PhysicsWorld.h"

#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/io/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelModel.h"
#include "platform/scene/World.h"

namespace gw {

namespace {
/// Rounds of exit delivery per closing point; callbacks that keep switching colliders off
/// leave the rest for the next point.
constexpr int kCloseRounds = 8;
} // namespace

// The scene is declared before the tracker and so destroyed after it, which matters because the
// tracker holds pointers to the scene's collider states.
struct PhysicsWorld::Impl {
    PhysicsScene scene;
    ContactTracker contacts;
    WheelModel wheels;
    std::vector<ContactEvent> stepEvents;   ///< the snapshot being delivered after a step
    std::vector<ContactEvent> closeEvents;  ///< exits of removed colliders being delivered
    // Starts at a value no real frame count reaches, so the first query always syncs.
    uint64_t syncedFrame = std::numeric_limits<uint64_t>::max();
    // True while CloseRemoved is delivering, so that a call made from a callback returns at once.
    bool closing = false;
    std::function<void(const std::string&)> onMirrorFault;
    std::vector<const ColliderState*> heldStates;  ///< scratch of the mirror check
};

namespace {
#ifdef GW_CHECK_PHYSICS_MIRROR
void AbortOnMirrorFault(const std::string& fault) {
    Log::Error("physics bookkeeping: " + fault);
    std::abort();
}
#endif
} // namespace

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) {
    // The delivery lists trade storage with the tracker's queue, so they start as large.
    impl_->stepEvents.reserve(ContactTracker::kReservedEvents);
    impl_->closeEvents.reserve(ContactTracker::kReservedEvents);
#ifdef GW_CHECK_PHYSICS_MIRROR
    impl_->onMirrorFault = AbortOnMirrorFault;
#endif
}

void PhysicsWorld::SceneLoaded() { scene().MakeSpareStates(); }

// Can fill the scratch list although it is const, because constness does not pass through the
// owning pointer.
std::string PhysicsWorld::MirrorFault() const {
    Impl& m = *impl_;
    m.heldStates.clear();
    m.contacts.AppendHeldStates(m.heldStates);
    return m.scene.MirrorFault(m.heldStates);
}

void PhysicsWorld::SetMirrorFaultHandler(std::function<void(const std::string& fault)> handler) {
    impl_->onMirrorFault = std::move(handler);
}

// Without a handler this costs one test. A fault is prefixed with the moment it was found, as in
// "after the step: collider 7 has slot 3 at index 2".
void PhysicsWorld::CheckMirror(const char* when) {
    if (!impl_->onMirrorFault) return;
    if (std::string fault = MirrorFault(); !fault.empty()) impl_->onMirrorFault(std::string(when) + ": " + fault);
}

// Defined here because the owning pointer needs the complete Impl to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->scene.bullet().getGravity()); }

void PhysicsWorld::setGravity(Vector3 g) {
    impl_->scene.bullet().setGravity(ToBt(g));
    // Bullet passes the change only to awake bodies; sleeping ones must fall the same way.
    for (auto& b : impl_->scene.bodies())
        if (b->motion == Motion::Dynamic) {
            // Bodies with gravity off are set back to zero, since the world call above also
            // reaches them while they are awake.
            b->body->setGravity(b->gravity ? ToBt(g) : btVector3(0, 0, 0));
            b->body->activate(true);
        }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
    // Only SyncTransforms records the frame. The sync inside PhysicsStep does not, so the first
    // query of a frame syncs even after a step.
    if (impl_->syncedFrame != world().time().frameCount) SyncTransforms();
    return impl_->scene.Raycast(ray, maxDistance, layerMask);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                   const std::function<bool(const Collider&)>& skip, uint32_t layerMask) {
    if (impl_->syncedFrame != world().time().frameCount) SyncTransforms();
    return impl_->scene.SphereCast(origin, radius, direction, maxDistance, layerMask, skip);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius, uint32_t layerMask) {
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, out, layerMask);
    return out;
}

void PhysicsWorld::OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out, uint32_t layerMask) {
    if (impl_->syncedFrame != world().time().frameCount) SyncTransforms();
    impl_->scene.OverlapSphere(centre, radius, layerMask, out);
}

void PhysicsWorld::SyncTransforms() {
    impl_->syncedFrame = world().time().frameCount;
    impl_->scene.Sync();
    CheckMirror("after a transform sync");
}

void PhysicsWorld::ReportParticleCollision(SceneObject& emitter, Collider& hit) {
    ContactTracker::Deliver(emitter, hit);
}

PhysicsScene& PhysicsWorld::scene() { return impl_->scene; }

int PhysicsWorld::simulatedObjectCount() const { return impl_->scene.objectCount(); }

void PhysicsWorld::PhysicsStep(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    Impl& m = *impl_;
    // Comes before the sync, so that whatever the exit callbacks move or switch is taken into this
    // same step.
    CloseRemoved();
    m.scene.Sync();
    CheckMirror("after the sync");
    m.scene.PrepareStep(dt);
    for (auto& b : m.scene.bodies())
        if (b->motion == Motion::Dynamic && !b->wheels.empty()) m.wheels.Step(m.scene, *b, dt);
    m.scene.RecordStepVelocities();
    ContactTracker::ForgetTriggerPoints(m.scene.dispatcher());
    // With zero substeps Bullet advances by exactly dt in one go: 0.02 s is one step of 0.02 s,
    // not slices of its default 1/60 s with a remainder carried over.
    m.scene.bullet().stepSimulation(dt, 0);
    m.scene.RefineRestingTree();
    m.scene.WriteBack();
    m.contacts.Collect(m.scene.dispatcher(), m.scene);
    // Takes the events out of the tracker before any callback runs, so events queued during
    // delivery cannot change the list being walked.
    m.contacts.TakeEvents(m.stepEvents);
    for (const ContactEvent& e : m.stepEvents) ContactTracker::Deliver(e);
    m.stepEvents.clear();
    // Gives colliders switched off by the callbacks above their exits within this step.
    CloseRemoved();
    CheckMirror("after the step");
}

void PhysicsWorld::FrameEnd() { CloseRemoved(); }

void PhysicsWorld::OnComponentDestroyed(Component& component) {
    // Components are switched off before they are destroyed; this catches any left over,
    // and delivers pending exits while both colliders still exist.
    if (auto* c = dynamic_cast<Collider*>(&component)) Remove(*c);
    else if (auto* rb = dynamic_cast<RigidBody*>(&component)) Remove(*rb);
    else if (auto* w = dynamic_cast<WheelCollider*>(&component)) Remove(*w);
    CloseRemoved();
}

// Each round delivers the exits of the colliders removed so far; callbacks may remove more, which
// the next round handles. If each exit switches off one further collider, eight rounds close eight
// and the ninth waits for the next call. A nested call, for example from a component destroyed in
// a callback, does nothing and leaves its work to the running loop.
void PhysicsWorld::CloseRemoved() {
    Impl& m = *impl_;
    if (m.closing || !m.scene.hasRemoved()) return;
    m.closing = true;
    for (int round = 0; round < kCloseRounds && m.scene.hasRemoved(); ++round) {
        // The tracker must drop its pairs before the states are freed, or it would keep pointers
        // to freed memory, which MirrorFault reports.
        m.contacts.CloseRemoved();
        m.scene.FreeRemoved();
        m.contacts.TakeEvents(m.closeEvents);
        for (const ContactEvent& e : m.closeEvents) ContactTracker::Deliver(e);
        m.closeEvents.clear();
    }
    m.closing = false;
}

void PhysicsWorld::Add(Collider& c) { impl_->scene.Add(c); }
void PhysicsWorld::Remove(Collider& c) { impl_->scene.Remove(c); }
void PhysicsWorld::Add(RigidBody& rb) { impl_->scene.Add(rb); }
void PhysicsWorld::Remove(RigidBody& rb) { impl_->scene.Remove(rb); }
void PhysicsWorld::Add(WheelCollider& w) { impl_->scene.Add(w); }
void PhysicsWorld::Remove(WheelCollider& w) { impl_->scene.Remove(w); }

} // namespace gw
