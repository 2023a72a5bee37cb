#include "vehicles/MainCamera6.h"

#include <algorithm>

#include "core/VariableHolder6.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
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
    if (!physics || length < kClearance) return wanted;
    Vector3 dir = to / length;
    float from = 0;
    for (int i = 0; i < kBlockerCasts && from < length; ++i) {
        auto hit = physics->Raycast(focus + dir * from, dir, length - from);
        if (!hit || !hit->collider) return wanted;
        float at = from + hit->distance;
        if (!hit->collider->isTrigger && !IsTargetPart(hit->collider->transform()))
            return focus + dir * std::max(at - kClearance, 0.0f);
        from = at + 0.01f;
    }
    return wanted;
}

bool MainCamera6::IsTargetPart(const Transform& t) const {
    for (const Transform* p = &t; p; p = p->parent())
        if (p == Target) return true;
    return false;
}

void MainCamera6::OnPhysicsStep() {
    if (!Target) return;
    float step = world().time().dt();
    WantedRot = Quaternion::Euler(y, x + Target->eulerAngles().y, 0);
    Vector3 focus = Target->position() + Vector3::up() * TargetHeight;
    WantedPos = Unblocked(focus, WantedRot * DirVector + focus);
    Transform& self = transform();
    // Slerp about the world origin: direction and length are eased separately.
    self.setPosition(Vector3::Slerp(self.position(), WantedPos, kFollowRate * step));
    self.LookAt(focus);
}

} // namespace gw
