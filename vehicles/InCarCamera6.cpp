/*
 * Swings the cabin camera while a look button is held and moves the interior's steering wheel and
 * needles. Touches are read each frame and start or replace one look routine, which eases the
 * camera over the following frames. The gauges are eased separately in the physics step, from the
 * body's speed and the wheel's steer angle, so AssignValues has to supply those before they show
 * anything.
 */
#include "vehicles/InCarCamera6.h"

#include <cmath>

#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(InCarCamera6) {
    type.Field("ControlsCam", &InCarCamera6::ControlsCam)
        .Field("ThisRigidBody", &InCarCamera6::ThisRigidBody)
        .Field("ColliderWheel", &InCarCamera6::ColliderWheel)
        .Field("MoveLeftButtColl", &InCarCamera6::MoveLeftButtColl)
        .Field("MoveRightButtColl", &InCarCamera6::MoveRightButtColl)
        .Method("RotateCameraNow", &InCarCamera6::RotateCameraNow);
}

void InCarCamera6::AssignValues(RigidBody* thisRB, WheelCollider* colliderwheel, Camera* controlscam, Collider*) {
    ThisRigidBody = thisRB;
    ColliderWheel = colliderwheel;
    ControlsCam = controlscam;
}

void InCarCamera6::OnCreate() { ThisCabin = &transform(); }

void InCarCamera6::OnStart() {
    Transform* vehicle = transform().parent();
    // The sign is taken from the parent object's name, so renaming a vehicle to or from "Roll..."
    // reverses its interior wheel.
    if (vehicle && vehicle->sceneObject().name().starts_with("Roll")) SteerOreintation = -1;
    InCarCam = transform().GetChild(0);
    SteerWheel = transform().GetChild(1);
    SpeedNeedle = transform().GetChild(2);
    RevNeedle = transform().GetChild(3);
    // Overwrites limits set before the start; a different range has to be assigned afterwards.
    CamLeftLimit = -45;
    CamRightLimit = 45;
}

void InCarCamera6::OnUpdate() {
    if (!ControlsCam) return;
    for (const Touch& t : world().input().touches()) {
        if (HeldControl::IsPress(t)) {
            Collider* hit = ControlHitTest::Hit(ControlsCam, t);
            // The later press owns the slot; the earlier finger's lift then does nothing.
            if (hit && hit == MoveLeftButtColl) {
                FingerID = t.fingerId;
                RotateCameraNow(-1);
            } else if (hit && hit == MoveRightButtColl) {
                FingerID = t.fingerId;
                RotateCameraNow(1);
            }
        }
        if (HeldControl::Releases(FingerID, t)) {
            RotateCameraNow(0);
            FingerID = HeldControl::kFree;
        }
    }
}

void InCarCamera6::RotateCameraNow(int RotateAxis) {
    // The running look is stopped first, otherwise two routines would pull the same rotation
    // toward different angles.
    if (look_) StopRoutine(look_);
    look_ = 0;
    if (RotateAxis == 1) look_ = StartRoutine(Look(CamRightLimit, false));
    else if (RotateAxis == -1) look_ = StartRoutine(Look(CamLeftLimit, false));
    else if (RotateAxis == 0) look_ = StartRoutine(Look(0, true));
}

// A look to the side keeps running at its limit until RotateCameraNow stops it; only the return to
// the middle ends by itself.
Routine InCarCamera6::Look(float yaw, bool endAtRest) {
    const Quaternion aim = Quaternion::Euler(0, yaw, 0);
    for (;;) {
        if (InCarCam) {
            // Each frame covers a share of the angle left: at a dt of 0.02 the factor is 0.2, so a
            // look from 0 to 45 degrees moves 9 degrees, then 7.2.
            InCarCam->setLocalRotation(Quaternion::Slerp(InCarCam->localRotation(), aim, kLookRate * world().time().dt()));
            if (endAtRest && InCarCam->localRotation() == aim) co_return;
        }
        co_await NextFrame{};
    }
}

void InCarCamera6::OnPhysicsStep() {
    float step = kGaugeRate * world().time().dt();
    float speed = ThisRigidBody ? ThisRigidBody->velocity().magnitude() : 0.0f;
    if (SteerWheel && ColliderWheel) {
        // A steer angle of 12 degrees gives -120 degrees here, or 120 when SteerOreintation is -1.
        float turn = -(ColliderWheel->steerAngle * kWheelTurnPerSteer * static_cast<float>(SteerOreintation));
        SteerWheel->setLocalRotation(Quaternion::Slerp(SteerWheel->localRotation(), Quaternion::Euler(kWheelTilt, 0, turn), step));
    }
    Speedangle = std::abs(speed * kSpeedNeedleScale);
    if (SpeedNeedle)
        SpeedNeedle->setLocalRotation(Quaternion::Slerp(SpeedNeedle->localRotation(), Quaternion::Euler(kNeedleTilt, 0, -Speedangle), step));
    // The rev needle follows road speed, not engine rpm: 3 units per second give 150 degrees, and
    // from 4 upward it stays at 200.
    Revangle = MathUtil::Clamp(std::abs(speed * kRevNeedleScale), 0.0f, kRevNeedleMax);
    if (RevNeedle)
        RevNeedle->setLocalRotation(Quaternion::Slerp(RevNeedle->localRotation(), Quaternion::Euler(kNeedleTilt, 0, -Revangle), step));
}

} // namespace gw
