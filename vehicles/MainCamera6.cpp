#include "vehicles/MainCamera6.h"

#include <algorithm>

#include "core/VariableHolder6.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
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
    auto seeThrough = [this](const Collider& c) { return c.isTrigger || IsTargetPart(c) || IsCarried(c); };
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

bool MainCamera6::IsCarried(const Collider& c) const {
    const Rigidbody* body = c.attachedRigidbody();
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
    if (ownBody_ && c.attachedRigidbody() == ownBody_) return true;
    for (const Transform* p = &c.transform(); p; p = p->parent())
        if (p == Target || (ownRoot_ && p == ownRoot_)) return true;
    return false;
}

void MainCamera6::MeasureOwnBox() {
    if (measuredFor_ != Target) {
        measuredFor_ = Target;
        measureTries_ = 50;
        ownMin_ = Vector3::one();
        ownMax_ = -Vector3::one();
        ownBody_ = Target ? Target->gameObject().GetComponentInParent<Rigidbody>() : nullptr;
        ownRoot_ = ownBody_ ? &const_cast<Rigidbody*>(ownBody_)->transform() : Target;
    }
    // The colliders enter the simulation at the first step after the vehicle appears: until
    // then their bounds are empty, so look again for a few steps.
    if (!ownRoot_ || ownMin_.x <= ownMax_.x || measureTries_ <= 0) return;
    --measureTries_;
    bool any = false;
    Vector3 lo, hi;
    for (Collider* c : ownRoot_->gameObject().GetComponentsInChildren<Collider>()) {
        if (c->isTrigger || !c->enabled()) continue;
        Bounds b = c->bounds();
        if (b.extents.sqrMagnitude() == 0) continue;
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 w{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                      corner & 4 ? b.max().z : b.min().z};
            Vector3 l = ownRoot_->InverseTransformPoint(w);
            lo = any ? Vector3::Min(lo, l) : l;
            hi = any ? Vector3::Max(hi, l) : l;
            any = true;
        }
    }
    if (any) {
        ownMin_ = lo;
        ownMax_ = hi;
    }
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
    WantedRot = Quaternion::Euler(y, x + Target->eulerAngles().y, 0);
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
