#include "platform/physics/Rope.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "platform/math/MathUtil.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/RopeLinks.h"
#include "platform/physics/RopePath.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

namespace {
/// Solver passes for the rope's joints. A heavy load on light links needs many passes for
/// the chain to hold its length; the override costs only the rope's own joints.
constexpr int kJointIterations = 20;
/// Links fall asleep only below this speed (m/s and rad/s), so a slow swing is not frozen.
constexpr float kSleepSpeed = 0.02f;
constexpr float kPoseEpsilon = 1e-10f;
/// Where spare links wait, out of every ray cast (layer 2) and far from anything simulated.
constexpr int kParkedLayer = 2;
constexpr float kParkedDepth = -10000;  ///< metres
constexpr float kParkedSpacing = 2;     ///< metres between parked links
/// The tether is this much longer than the straight chain, so the chain carries the load
/// until it would stretch.
constexpr float kTetherSlack = 1.005f;

btRigidBody& BodyOf(const SceneObject& link) { return *PhysicsScene::BulletBody(*link.GetComponent<RigidBody>()); }

/// A world point in a body's Bullet frame.
btVector3 PivotIn(const RigidBody& body, Vector3 world) {
    btTransform frame = PhysicsScene::ObjectPose(body.transform()) * PhysicsScene::BulletFrame(body);
    return frame.inverse() * ToBt(world);
}

bool InSimulation(const SceneObject& link) {
    const RigidBody* rb = link.GetComponent<RigidBody>();
    return rb && PhysicsScene::BulletBody(*rb);
}
} // namespace

/// Storage for the rope's ball joints, so that links added and removed while reeling
/// allocate nothing: a joint is built in a free slot and its slot freed when it is dropped.
struct Rope::JointPool {
    struct alignas(btPoint2PointConstraint) Slot {
        std::byte bytes[sizeof(btPoint2PointConstraint)];
    };
    explicit JointPool(size_t size) : slots(size) {
        free.reserve(size);
        for (Slot& s : slots) free.push_back(&s);
    }
    bool Owns(const void* p) const { return p >= slots.data() && p < slots.data() + slots.size(); }

    std::vector<Slot> slots;
    std::vector<Slot*> free;
};

void Rope::JointRelease::operator()(btPoint2PointConstraint* joint) const {
    if (pool && pool->Owns(joint)) {
        joint->~btPoint2PointConstraint();
        pool->free.push_back(reinterpret_cast<JointPool::Slot*>(joint));
    } else {
        delete joint;
    }
}

template <class... Args> Rope::JointPtr Rope::MakeJoint(Args&&... args) const {
    JointPool* pool = pool_.get();
    if (!pool || pool->free.empty())
        return JointPtr(new btPoint2PointConstraint(std::forward<Args>(args)...), JointRelease(pool));
    JointPool::Slot* slot = pool->free.back();
    pool->free.pop_back();
    return JointPtr(new (slot->bytes) btPoint2PointConstraint(std::forward<Args>(args)...), JointRelease(pool));
}

GW_REGISTER(Rope) {
    type.Field("startPoint", &Rope::startPoint)
        .Field("endPoint", &Rope::endPoint)
        .Field("splinePoints", &Rope::splinePoints)
        .Field("loopedSpline", &Rope::loopedSpline)
        .Field("minLinkCount", &Rope::minLinkCount)
        .Field("maxLinkCount", &Rope::maxLinkCount)
        .Field("resizable", &Rope::resizable)
        .Field("linkLength", &Rope::linkLength)
        .Field("radius", &Rope::radius)
        .Field("linkMass", &Rope::linkMass)
        .Field("linkDrag", &Rope::linkDrag)
        .Field("color", &Rope::color)
        .Field("layer", &Rope::layer)
        .Field("reelVelocity", &Rope::reelVelocity)
        .Field("velocityAcceleration", &Rope::velocityAcceleration)
        .Field("velocityDamping", &Rope::velocityDamping)
        .Method("Rebuild", &Rope::Rebuild);
}

Rope::Rope() = default;
Rope::~Rope() = default;

void Rope::ValidateLevelData() const {
    if (!endPoint) throw DataError("endPoint: the reel end is not set");
    if (!startPoint && !loopedSpline) throw DataError("startPoint: the start end is not set");
    if (!(radius > 0)) throw DataError("radius: must be above 0");
    if (!(linkLength > 2 * radius)) throw DataError("linkLength: must be longer than the link's width (2 × radius)");
    if (!(linkMass > 0)) throw DataError("linkMass: must be above 0");
    if (minLinkCount < 2) throw DataError("minLinkCount: a rope needs at least 2 links (one of them the reel)");
    if (maxLinkCount < minLinkCount) throw DataError("maxLinkCount: below minLinkCount");
    if (layer < 0 || layer > 31) throw DataError("layer: must be 0 to 31");
}

RigidBody& Rope::linkBody(int index) const { return *link(index).GetComponent<RigidBody>(); }
SceneObject& Rope::link(int index) const { return *links_.at(static_cast<size_t>(index)); }

float Rope::length() const { return std::max(0, linkCount() - 2) * linkLength + feed_; }

bool Rope::atShortest() const { return built_ && linkCount() <= effectiveMinLinks() && feed_ <= 0; }
bool Rope::atLongest() const { return built_ && linkCount() >= maxLinkCount && feed_ >= linkLength; }

int Rope::effectiveMinLinks() const { return std::max(2, minLinkCount); }

// ---- lifecycle ------------------------------------------------------------------------

void Rope::OnCreate() {
    if (!built_) Rebuild();
}

void Rope::OnEnable() {
    if (holder_) holder_->SetActive(true);
}

void Rope::OnDisable() {
    Disconnect();
    if (holder_) holder_->SetActive(false);
}

void Rope::OnDestroy() {
    Disconnect();
    if (!holder_) return;
    holder_->GetComponent<RopeLinks>()->rope = nullptr;
    world().Destroy(*holder_);
    LinksDestroyed();
}

void Rope::LinksDestroyed() {
    Disconnect();
    holder_ = nullptr;
    reel_ = nullptr;
    links_.clear();
    spare_.clear();
    built_ = false;
}

void Rope::JointDetached(btTypedConstraint&) {
    // One of the rope's bodies left the simulation: the whole rope lets go and joins again
    // once every body is back.
    Disconnect();
}

// ---- building -------------------------------------------------------------------------

void Rope::Rebuild() {
    Disconnect();
    EnsureHolder();
    for (SceneObject* l : links_)
        if (l != reel_) Park(*l);
    links_.clear();
    size_t most = static_cast<size_t>(std::max(maxLinkCount, effectiveMinLinks()));
    links_.reserve(most);
    spare_.reserve(most);
    chain_.reserve(most);
    // Every joint is dropped by now, so the pool may be replaced.
    if (!pool_ || pool_->slots.size() < most + 2) pool_ = std::make_unique<JointPool>(most + 2);
    if (!reel_) reel_ = &MakeLink(true);
    Shape(*reel_);
    Vector3 end = endPoint ? endPoint->position() : transform().position();
    Vector3 start = startPoint ? startPoint->position() : end + Vector3::down() * (linkLength * effectiveMinLinks());
    // The points and the path are refilled in their room: a rope laid out again in play (a
    // task's start) takes no heap memory for them.
    std::vector<Vector3>& points = points_;
    points.assign(1, end);
    points.insert(points.end(), splinePoints.rbegin(), splinePoints.rend());
    points.push_back(start);
    if (loopedSpline) points.push_back(end);
    path_.Assign(points);
    int count = 0;
    ChooseLength(path_.length() - linkLength / 2, count, feed_);
    reelSpeed_ = 0;
    LayOut(count);
    built_ = true;
    holder_->SetActive(enabled() && sceneObject().activeInHierarchy());
}

void Rope::ChooseLength(float hang, int& count, float& feed) const {
    // hang: metres of rope wanted below the reel.
    int lo = effectiveMinLinks(), hi = std::max(lo, maxLinkCount);
    if (resizable && !loopedSpline) {
        count = std::clamp(2 + static_cast<int>(std::floor(std::max(0.0f, hang) / linkLength)), lo, hi);
        feed = std::clamp(hang - (count - 2) * linkLength, 0.0f, linkLength);
    } else {
        count = std::clamp(1 + static_cast<int>(MathUtil::RoundToInt(hang / linkLength)), lo, hi);
        feed = linkLength;
    }
}

void Rope::LayOut(int count) {
    // The reel takes the end's pose; the other links hang from its pivot along the path.
    Vector3 end = endPoint ? endPoint->position() : transform().position();
    Quaternion endRot = endPoint ? endPoint->rotation() : Quaternion::identity();
    // Teleported, not moved: a kinematic reel set by its transform would travel from its
    // old place at the next step and fling the links laid out here.
    RigidBody& reelBody = *reel_->GetComponent<RigidBody>();
    reelBody.Teleport(end, endRot);
    reelBody.setVelocity(Vector3::zero());
    reel_->SetActive(true);
    Vector3 pivot = end + endRot * Vector3(0, linkLength / 2 - feed_, 0);
    std::vector<Vector3>& points = points_;
    points.assign(1, pivot);
    points.insert(points.end(), splinePoints.rbegin(), splinePoints.rend());
    if (startPoint) points.push_back(startPoint->position());
    else points.push_back(pivot + Vector3::down() * (linkLength * (count - 1)));
    // A loop closes at the reel's top, where its last joint meets link 0.
    if (loopedSpline) points.push_back(end + endRot * Vector3(0, linkLength / 2, 0));
    path_.Assign(points);
    const RopePath& path = path_;
    int hanging = count - 1;
    links_.assign(static_cast<size_t>(count), nullptr);
    for (int j = 0; j < hanging; ++j) {
        SceneObject& l = TakeSpare();
        Place(l, path.PointAt((j + 1) * linkLength), path.PointAt(j * linkLength));
        links_[static_cast<size_t>(hanging - 1 - j)] = &l;
    }
    links_.back() = reel_;
}

void Rope::Place(SceneObject& link, Vector3 bottom, Vector3 top) {
    Vector3 up = top - bottom;
    Quaternion rot = up.sqrMagnitude() > kPoseEpsilon ? Quaternion::FromToRotation(Vector3::up(), up)
                                                      : Quaternion::identity();
    Release(link, (bottom + top) * 0.5f, rot, Vector3::zero());
}

void Rope::Release(SceneObject& link, Vector3 position, Quaternion rotation, Vector3 velocity) {
    // Out of the spares into the rope: placed, drawn and simulated again.
    Shape(link);
    link.transform().SetPositionAndRotation(position, rotation);
    link.setLayer(layer);
    link.GetComponent<Renderer>()->setEnabled(true);
    RigidBody& rb = *link.GetComponent<RigidBody>();
    rb.setVelocity(velocity);
    rb.setAngularVelocity(Vector3::zero());
    link.SetActive(true);
    if (btRigidBody* body = PhysicsScene::BulletBody(rb)) body->forceActivationState(ACTIVE_TAG);
}

void Rope::Park(SceneObject& link) {
    // A spare stays in the simulation, far away and not simulated, so that taking it back
    // while reeling allocates nothing (a body entering Bullet allocates its shapes and proxy).
    link.setLayer(kParkedLayer);
    link.GetComponent<Renderer>()->setEnabled(false);
    RigidBody& rb = *link.GetComponent<RigidBody>();
    rb.setVelocity(Vector3::zero());
    rb.setAngularVelocity(Vector3::zero());
    link.transform().setPosition({kParkedSpacing * static_cast<float>(spare_.size()), kParkedDepth, 0});
    if (btRigidBody* body = PhysicsScene::BulletBody(rb)) body->forceActivationState(DISABLE_SIMULATION);
    spare_.push_back(&link);
}

SceneObject& Rope::EnsureHolder() {
    if (holder_) return *holder_;
    holder_ = &world().CreateObject(sceneObject().name() + " rope", nullptr, false);
    holder_->AddComponent<RopeLinks>().rope = this;
    return *holder_;
}

SceneObject& Rope::TakeSpare() {
    if (spare_.empty()) return MakeLink(false);
    SceneObject& l = *spare_.back();
    spare_.pop_back();
    return l;
}

SceneObject& Rope::MakeLink(bool reel) {
    SceneObject& l = world().CreateObject(sceneObject().name() + (reel ? " reel" : " link " + std::to_string(serial_++)),
                                         &holder_->transform(), false);
    l.setLayer(layer);
    l.AddComponent<RigidBody>();
    // The reel has no collider: the newest link slides out of it, and it sits inside the
    // machine that carries it.
    if (!reel) l.AddComponent<CapsuleCollider>();
    l.AddComponent<Renderer>().mesh = PrimitiveMesh::Capsule;
    Shape(l);
    return l;
}

void Rope::Shape(SceneObject& link) const {
    // Applied whenever a link is put to use, so a rebuilt rope with other sizes reuses its
    // spares; unchanged values cost nothing.
    auto& rb = *link.GetComponent<RigidBody>();
    rb.mass = linkMass;
    rb.drag = linkDrag;
    rb.angularDrag = linkDrag;
    if (auto* shape = link.GetComponent<CapsuleCollider>()) {
        shape->radius = radius;
        shape->height = linkLength;
    }
    auto& look = *link.GetComponent<Renderer>();
    // Drawn a rope's width longer than the joint spacing, so neighbours overlap at their
    // joint and the rope reads as one line instead of a row of beads.
    look.size = {2 * radius, linkLength + 2 * radius, 2 * radius};
    look.material.color = color;
}

// ---- joints ---------------------------------------------------------------------------

Rope::JointPtr Rope::Join(int lower, int upper) const {
    btVector3 top(0, linkLength / 2, 0), bottom(0, -linkLength / 2, 0);
    return MakeJoint(BodyOf(link(lower)), BodyOf(link(upper)), top, bottom);
}

void Rope::AddJoint(JointPtr& joint) {
    joint->setOverrideNumSolverIterations(kJointIterations);
    world().system<PhysicsWorld>().scene().AddJoint(*joint, *this);
}

void Rope::DropJoint(JointPtr& joint) {
    if (!joint) return;
    world().system<PhysicsWorld>().scene().RemoveJoint(*joint);
    joint.reset();
}

bool Rope::Connect() {
    if (links_.empty() || !std::all_of(links_.begin(), links_.end(), [](SceneObject* l) { return InSimulation(*l); }))
        return false;
    chain_.clear();
    // The hook end first, then up the chain: one solver sweep in this order carries the
    // load's pull all the way to the reel.
    if (loopedSpline) {
        end_ = MakeJoint(BodyOf(*reel_), BodyOf(link(0)),
                                                         btVector3(0, linkLength / 2, 0), btVector3(0, -linkLength / 2, 0));
        AddJoint(end_);
    } else {
        JoinStart();
    }
    for (int k = 0; k + 1 < linkCount(); ++k) {
        chain_.push_back(Join(k, k + 1));
        AddJoint(chain_.back());
    }
    SetReelPivot();
    for (SceneObject* l : links_) BodyOf(*l).setSleepingThresholds(kSleepSpeed, kSleepSpeed);
    // Spares come back awake when the rope is switched on again.
    for (SceneObject* l : spare_)
        if (btRigidBody* body = PhysicsScene::BulletBody(*l->GetComponent<RigidBody>()))
            body->forceActivationState(DISABLE_SIMULATION);
    connected_ = true;
    SyncEndJoint();
    RefreshEndPivots();
    return true;
}

void Rope::JoinStart() {
    // A start end on a body out of the simulation leaves link 0 free until the body is back.
    if (start_ || !startPoint) return;
    btVector3 bottom(0, -linkLength / 2, 0);
    RigidBody* body = startPoint->sceneObject().GetComponentInParent<RigidBody>();
    if (body && !PhysicsScene::BulletBody(*body)) return;
    if (body)
        start_ = MakeJoint(BodyOf(link(0)), *PhysicsScene::BulletBody(*body), bottom,
                                                           PivotIn(*body, startPoint->position()));
    else
        start_ = MakeJoint(BodyOf(link(0)), bottom);
    AddJoint(start_);
    if (!body) return;
    btTransform atHook(btQuaternion::getIdentity(), PivotIn(*body, startPoint->position()));
    tether_ = std::make_unique<btGeneric6DofSpring2Constraint>(BodyOf(*reel_), *PhysicsScene::BulletBody(*body),
                                                               btTransform::getIdentity(), atHook);
    for (int axis = 0; axis < 3; ++axis) tether_->setLimit(3 + axis, 1, 0);  // turning is free
    tether_->setOverrideNumSolverIterations(kJointIterations);
    world().system<PhysicsWorld>().scene().AddJoint(*tether_, *this);
    UpdateTether();
}

void Rope::UpdateTether() {
    // The tether's frame on the reel points from the hook to the reel pivot, so its one
    // limit, on that axis, is the distance between them.
    if (!tether_) return;
    btVector3 pivot(0, linkLength / 2 - feed_, 0);
    btTransform reelPose = tether_->getRigidBodyA().getWorldTransform();
    btVector3 hook = tether_->getRigidBodyB().getWorldTransform() * tether_->getFrameOffsetB().getOrigin();
    btVector3 towardReel = reelPose.getBasis().transpose() * (reelPose * pivot - hook);
    Quaternion turn = towardReel.length2() > kPoseEpsilon
                          ? Quaternion::FromToRotation(Vector3::up(), FromBt(towardReel))
                          : Quaternion::identity();
    tether_->setFrames(btTransform(ToBt(turn), pivot), tether_->getFrameOffsetB());
    float longest = (linkCount() - 1) * linkLength * kTetherSlack;
    tether_->setLinearLowerLimit(btVector3(1, -longest, 1));
    tether_->setLinearUpperLimit(btVector3(0, BT_LARGE_FLOAT, 0));
}

void Rope::Disconnect() {
    if (!connected_) return;
    connected_ = false;
    for (JointPtr& j : chain_) DropJoint(j);
    chain_.clear();
    DropJoint(start_);
    DropJoint(end_);
    if (tether_) world().system<PhysicsWorld>().scene().RemoveJoint(*tether_);
    tether_.reset();
}

void Rope::SyncEndJoint() {
    // A dynamic reel hangs from the end's body (or the end's point); a kinematic one follows
    // the end's transform instead.
    if (loopedSpline || !endPoint) return;
    bool kinematic = reel_->GetComponent<RigidBody>()->isKinematic();
    if (kinematic) return DropJoint(end_);
    if (end_) return;
    RigidBody* endBody = endPoint->sceneObject().GetComponentInParent<RigidBody>();
    if (endBody && PhysicsScene::BulletBody(*endBody))
        end_ = MakeJoint(BodyOf(*reel_), *PhysicsScene::BulletBody(*endBody),
                                                         btVector3(0, 0, 0), PivotIn(*endBody, endPoint->position()));
    else
        end_ = MakeJoint(BodyOf(*reel_), btVector3(0, 0, 0));
    AddJoint(end_);
}

void Rope::RefreshEndPivots() {
    // Ends pinned to no body follow their transforms.
    if (start_ && &start_->getRigidBodyB() == &btTypedConstraint::getFixedBody())
        start_->setPivotB(ToBt(startPoint->position()));
    if (end_ && !loopedSpline && &end_->getRigidBodyB() == &btTypedConstraint::getFixedBody())
        end_->setPivotB(ToBt(endPoint->position()));
}

void Rope::SetReelPivot() {
    if (!chain_.empty()) chain_.back()->setPivotB(btVector3(0, linkLength / 2 - feed_, 0));
}

// ---- each step ------------------------------------------------------------------------

void Rope::OnPhysicsStep() {
    if (!built_ || (!connected_ && !Connect())) return;
    if (!loopedSpline) JoinStart();
    SyncEndJoint();
    RefreshEndPivots();
    float dt = world().time().fixedDeltaTime;
    float feedBefore = feed_;
    int countBefore = linkCount();
    StepReel(dt);
    UpdateTether();
    bool moved = FollowEnd();
    if (moved || feed_ != feedBefore || linkCount() != countBefore) Wake();
}

void Rope::StepReel(float dt) {
    float target = resizable && !loopedSpline ? reelVelocity : 0.0f;
    bool speedingUp = target * reelSpeed_ >= 0 && std::abs(target) > std::abs(reelSpeed_);
    // Slowing down never overshoots zero at the braking rate: a reversal brakes to a stop
    // first, then speeds up the other way.
    float goal = speedingUp || target * reelSpeed_ >= 0 ? target : 0.0f;
    float rate = std::max(0.0f, speedingUp ? velocityAcceleration : velocityDamping);
    reelSpeed_ = MathUtil::MoveTowards(reelSpeed_, goal, rate * dt);
    if (reelSpeed_ == 0) return;
    feed_ += reelSpeed_ * dt;
    while (feed_ > linkLength) {
        if (linkCount() >= maxLinkCount) {
            feed_ = linkLength;
            reelSpeed_ = 0;
            break;
        }
        AddLinkAtReel();
    }
    while (feed_ < 0) {
        if (linkCount() <= effectiveMinLinks()) {
            feed_ = 0;
            reelSpeed_ = 0;
            break;
        }
        RemoveLinkAtReel();
    }
    SetReelPivot();
}

void Rope::AddLinkAtReel() {
    // The newest link is fully out: a fresh one starts inside the reel, joined below to it.
    SceneObject& fresh = TakeSpare();
    Release(fresh, reel_->transform().position(), reel_->transform().rotation(),
            reel_->GetComponent<RigidBody>()->velocity());
    DropJoint(chain_.back());
    links_.insert(links_.end() - 1, &fresh);
    int n = linkCount();
    chain_.back() = Join(n - 3, n - 2);
    AddJoint(chain_.back());
    chain_.push_back(Join(n - 2, n - 1));
    AddJoint(chain_.back());
    BodyOf(fresh).setSleepingThresholds(kSleepSpeed, kSleepSpeed);
    feed_ -= linkLength;
}

void Rope::RemoveLinkAtReel() {
    // The newest link is fully inside the reel: it goes, and the one below joins the reel.
    int n = linkCount();
    SceneObject& newest = link(n - 2);
    DropJoint(chain_[static_cast<size_t>(n - 2)]);
    DropJoint(chain_[static_cast<size_t>(n - 3)]);
    chain_.pop_back();
    Park(newest);
    links_.erase(links_.end() - 2);
    chain_.back() = Join(n - 3, n - 2);
    AddJoint(chain_.back());
    feed_ += linkLength;
}

bool Rope::FollowEnd() {
    RigidBody& reelBody = *reel_->GetComponent<RigidBody>();
    if (!endPoint || !reelBody.isKinematic()) return false;
    Vector3 p = endPoint->position();
    Quaternion q = endPoint->rotation();
    Transform& t = reel_->transform();
    if ((t.position() - p).sqrMagnitude() < kPoseEpsilon && std::abs(Quaternion::Dot(t.rotation(), q)) > 1 - 1e-6f) return false;
    reelBody.MovePosition(p);
    reelBody.MoveRotation(q);
    return true;
}

void Rope::Wake() {
    for (SceneObject* l : links_) BodyOf(*l).activate(true);
}

} // namespace gw
