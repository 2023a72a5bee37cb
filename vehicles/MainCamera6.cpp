#include "vehicles/MainCamera6.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/VariableHolder6.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/math/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(MainCamera6) {
    type.Field("VariableHolderScript", &MainCamera6::VariableHolderScript)
        .Field("Target", &MainCamera6::Target)
        .Field("ControlsCam", &MainCamera6::ControlsCam)
        .Field("MinPinchZoomDist", &MainCamera6::MinPinchZoomDist)
        .Field("MaxPinchZoomDist", &MainCamera6::MaxPinchZoomDist)
        .Field("x", &MainCamera6::x)
        .Field("y", &MainCamera6::y)
        .Field("Distance", &MainCamera6::Distance)
        .Field("TargetHeight", &MainCamera6::TargetHeight)
        .Field("StartPitch", &MainCamera6::StartPitch)
        .Field("DirVector", &MainCamera6::DirVector);
}

void MainCamera6::ChangeTarget(Transform* newtarget, float newdistance, bool fromdualmach) {
    Distance = newdistance;
    MinPinchZoomDist = 0.5f * newdistance;
    MaxPinchZoomDist = newdistance + 10;
    DirVector = {0, 0, -newdistance};
    Target = newtarget;
    // A new target is first seen from straight behind: x is an offset from the target's own
    // yaw, which the follow adds at every step (starting it at that yaw would count the yaw
    // twice and put the camera beside or in front of any vehicle not facing north). A
    // dual-machine task switching between carrier and crane keeps the player's angles.
    if (!fromdualmach && newtarget) {
        x = 0;
        y = StartPitch;
    }
}

void MainCamera6::ViewTarget(Transform* newtarget, float newdistance, float yaw, float pitch) {
    ChangeTarget(newtarget, newdistance, true);
    x = yaw;
    y = pitch;
}

void MainCamera6::OnStart() { MaincamT = &transform(); }

void MainCamera6::OnUpdate() {
    // The flags are read as they stand now, not as their own frame step last derived them:
    // a control taken in the previous frame (a key's finger put down on a crane's thumb,
    // dragged along the bar in this one) must not also orbit the view.
    if (VariableHolderScript) VariableHolderScript->ManageCameraTouches();
    if (!Target || (VariableHolderScript && VariableHolderScript->SomethingTouched)) return;
    const Input& input = world().input();
    float dt = world().time().dt();
    if (input.touchCount() == 1) {
        Orbit(input.GetTouch(0).deltaPosition, dt);
    } else if (input.touchCount() == 2) {
        Pinch(Vector2::Distance(input.GetTouch(0).position, input.GetTouch(1).position), dt);
    }
}

void MainCamera6::Orbit(Vector2 delta, float dt) {
    x += delta.x * kOrbitSpeed * dt;
    if (DirVector.z < 0) {
        y = MathUtil::Clamp(y + delta.y * -kOrbitSpeed * dt, 0.0f, kMaxPitch);
    } else if (DirVector.z > 0) {
        y = MathUtil::Clamp(y + delta.y * kOrbitSpeed * dt, -kMaxPitch, 0.0f);
    }
}

void MainCamera6::Pinch(float fingerDistance, float dt) {
    curDist = fingerDistance;
    // prevDist is only refreshed in two-finger frames, so a new pinch compares its first
    // frame with the last distance of the previous one.
    float sense = curDist > prevDist ? 1.0f : -1.0f;
    if (DirVector.z < 0) {
        if (curDist != prevDist) DirVector.z += dt * kPinchSpeed * sense;
        DirVector.z = MathUtil::Clamp(DirVector.z, -MaxPinchZoomDist, -MinPinchZoomDist);
    } else if (DirVector.z > 0) {
        if (curDist != prevDist) DirVector.z -= dt * kPinchSpeed * sense;
    }
    prevDist = curDist;
}

Vector3 MainCamera6::Unblocked(Vector3 focus, Vector3 wanted) {
    auto* physics = world().findSystem<PhysicsWorld>();
    Vector3 to = wanted - focus;
    float length = to.magnitude();
    if (!physics || length < 1e-3f) return wanted;
    Vector3 dir = to / length;
    auto seeThrough = [this](const Collider& c) {
        return c.isTrigger || IsThin(c) || IsTargetPart(c) || IsCarried(c) || IsCraneLoad(c);
    };
    Vector3 at = wanted;
    if (auto hit = physics->SphereCast(focus, kCameraRadius, dir, length, seeThrough))
        at = focus + dir * hit->distance;
    if (!InOwnBox(at) && !InSolid(at)) return at;
    // Stopped inside the followed vehicle or its load (backed against a wall, parcels right
    // behind the cab): look down on it from above instead, as far up as the way is clear.
    Vector3 lifted = at;
    for (int i = 0; i < kMaxLifts && (InOwnBox(lifted) || InSolid(lifted)); ++i) lifted.y += kLiftStep;
    Vector3 up = lifted - focus;
    float rise = up.magnitude();
    if (rise < 1e-3f) return lifted;
    if (auto hit = physics->SphereCast(focus, kCameraRadius, up / rise, rise, seeThrough))
        return focus + up / rise * hit->distance;
    return lifted;
}

bool MainCamera6::IsThin(const Collider& c) {
    const Vector3 e = c.bounds().extents;
    const int thin = (e.x < kThinExtent) + (e.y < kThinExtent) + (e.z < kThinExtent);
    return thin >= 2;
}

bool MainCamera6::IsCraneLoad(const Collider& c) {
    const Transform* load = c.transform().parent();
    return load && load->childCount() > 0 && load->GetChild(0)->sceneObject().CompareTag(kLoadTag);
}

bool MainCamera6::IsCarried(const Collider& c) const {
    const RigidBody* body = c.attachedRigidBody();
    return body && body != ownBody_ && !body->isKinematic() && InOwnBox(c.transform().position(), 0.5f);
}

bool MainCamera6::InSolid(Vector3 p) {
    auto* physics = world().findSystem<PhysicsWorld>();
    if (!physics) return false;
    physics->OverlapSphere(p, kNearRadius, overlaps_);
    for (Collider* c : overlaps_)
        if (!c->isTrigger) return true;
    return false;
}

bool MainCamera6::IsTargetPart(const Collider& c) const {
    if (ownBody_ && c.attachedRigidBody() == ownBody_) return true;
    for (const Transform* p = &c.transform(); p; p = p->parent())
        if (p == Target || (ownRoot_ && p == ownRoot_) || (rig_ && p == rig_)) return true;
    return false;
}

void MainCamera6::MeasureOwnBox() {
    if (measuredFor_ != Target) {
        measuredFor_ = Target;
        measureTries_ = 50;
        ownMin_ = Vector3::one();
        ownMax_ = -Vector3::one();
        ownBody_ = Target ? Target->sceneObject().GetComponentInParent<RigidBody>() : nullptr;
        ownRoot_ = ownBody_ ? &const_cast<RigidBody*>(ownBody_)->transform() : Target;
        // A machine's rig holds its hook, its rope's links and its controls beside the
        // vehicle: they are the machine's own too (a crane truck's hoist rope stood in front
        // of the camera, a step behind the truck).
        rig_ = nullptr;
        for (Transform* t = Target; t && !rig_; t = t->parent())
            if (std::string_view(t->sceneObject().name()).ends_with(kRigSuffix)) rig_ = t;
        FindHeadingReference();
    }
    // The colliders enter the simulation at the first step after the vehicle appears: until
    // then their bounds are empty, so look again for a few steps.
    if (!ownRoot_ || ownMin_.x <= ownMax_.x || measureTries_ <= 0) return;
    --measureTries_;
    bool any = false;
    Vector3 lo, hi;
    // Visited in place, not listed: the vehicle changes in play, and its measure takes no heap memory.
    ownRoot_->sceneObject().VisitInChildren<Collider>(false, [&](Collider* c) {
        if (c->isTrigger || !c->enabled()) return true;
        Bounds b = c->bounds();
        if (b.extents.sqrMagnitude() == 0) return true;
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 w{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                      corner & 4 ? b.max().z : b.min().z};
            Vector3 l = ownRoot_->InverseTransformPoint(w);
            lo = any ? Vector3::Min(lo, l) : l;
            hi = any ? Vector3::Max(hi, l) : l;
            any = true;
        }
        return true;
    });
    if (any) {
        ownMin_ = lo;
        ownMax_ = hi;
    }
}

void MainCamera6::FindHeadingReference() {
    headingFrom_ = Target;
    outward_ = false;
    if (!Target) return;
    if (ownBody_ && ownBody_->sceneObject().CompareTag(kVehicleTag)) {
        headingFrom_ = ownRoot_;  // a part of a vehicle (an excavator's stick): the vehicle's heading
        return;
    }
    if (!rig_) return;
    // A hook: the heading of the vehicle in its rig (a crane truck's), or, for a crane that
    // stands in the ground, the way from its foot out to the hook.
    headingFrom_ = nullptr;
    rig_->sceneObject().VisitInChildren<RigidBody>(false, [this](RigidBody* body) {
        if (!body->sceneObject().CompareTag(kVehicleTag)) return true;
        headingFrom_ = &body->transform();
        return false;
    });
    if (headingFrom_) return;
    headingFrom_ = rig_;
    outward_ = true;
}

float MainCamera6::Heading() {
    if (!headingFrom_) return 0;
    if (!outward_) {
        // The yaw of the heading's forward on the ground: Euler read-back flips the yaw of a
        // part pitched past upright (a stick pointing down), which turned the view over.
        Vector3 f = headingFrom_->forward();
        if (f.x * f.x + f.z * f.z > 1e-4f) lastHeading_ = std::atan2(f.x, f.z) * kRad2Deg;
        return lastHeading_;
    }
    // Looking in toward the crane's foot from beyond the hook: the mast stands behind what is
    // worked, never between the camera and it.
    Vector3 in = headingFrom_->position() - Target->position();
    if (in.x * in.x + in.z * in.z > 1) lastHeading_ = std::atan2(in.x, in.z) * kRad2Deg;
    return lastHeading_;
}

bool MainCamera6::InOwnBox(Vector3 p, float margin) const {
    if (!ownRoot_ || ownMin_.x > ownMax_.x) return false;
    Vector3 l = ownRoot_->InverseTransformPoint(p);
    float r = kCameraRadius + margin;
    return l.x > ownMin_.x - r && l.x < ownMax_.x + r && l.y > ownMin_.y - r && l.y < ownMax_.y + r &&
           l.z > ownMin_.z - r && l.z < ownMax_.z + r;
}

void MainCamera6::OnPhysicsStep() {
    if (!Target) return;
    MeasureOwnBox();
    float step = world().time().dt();
    WantedRot = Quaternion::Euler(y, x + Heading(), 0);
    Vector3 focus = Target->position() + Vector3::up() * TargetHeight;
    WantedPos = WantedRot * DirVector + focus;
    Transform& self = transform();
    // Slerp about the world origin: direction and length are eased separately. The eased
    // place is then cast for as the wanted one is: a camera catching up after a hard stop
    // must not pass through the load it was looking over.
    Vector3 eased = Vector3::Slerp(self.position(), WantedPos, kFollowRate * step);
    self.setPosition(Unblocked(focus, eased));
    self.LookAt(focus);
}

} // namespace gw
