/*
 * Keeps one steering angle, SteerValue, that held buttons push outwards and a routine brings back
 * to zero. OnUpdate moves the angle for the fingers in the two slots and then handles this frame's
 * touches, so a new press starts to turn on the next frame. Releases go through Reset, which
 * starts the return, and OnPhysicsStep passes the angle to the wheels.
 */
#include "vehicles/SteerButtons6.h"

#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "core/VariableHolder6.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(SteerButtons6) {
    type.Base<SteerControl>()
        .Field("MaxSteerAngle", &SteerButtons6::MaxSteerAngle)
        .Field("SteerOrigin", &SteerButtons6::SteerOrigin)
        .Field("ControlsCam", &SteerButtons6::ControlsCam)
        .Field("VariableHolderScript", &SteerButtons6::VariableHolderScript)
        .Field("LeftButton", &SteerButtons6::LeftButton)
        .Field("RightButton", &SteerButtons6::RightButton)
        .Field("LeftButtonColl", &SteerButtons6::LeftButtonColl)
        .Field("RightButtonColl", &SteerButtons6::RightButtonColl)
        .Field("SteerValue", &SteerButtons6::SteerValue);
}

// Frees both buttons but leaves SteerValue as it is: the wheels ease back to centre instead of
// snapping.
void SteerButtons6::TakeTags(const SteerTags& tags) {
    MaxSteerAngle = static_cast<float>(tags.maxSteerAngle);
    SteerOrigin = tags.steerSense;
    Reset(HeldControl::kFree, HeldControl::kFree);
}

void SteerButtons6::Reset(int leftfing, int rightfing) {
    if (VariableHolderScript) VariableHolderScript->ControlsTouched = false;
    if (leftfing == HeldControl::kFree) HeldControl::ShowReleased(LeftButton);
    if (rightfing == HeldControl::kFree) HeldControl::ShowReleased(RightButton);
    LeftButtFingTouch = leftfing;
    RightButtFingTouch = rightfing;
    // Raising the count first makes a return routine still running from an earlier reset end at
    // its next check.
    StartRoutine(SetSteerAngleToZero(++returnGeneration_));
}

void SteerButtons6::OnStart() {
    Reset(HeldControl::kFree, RightButtFingTouch);
    Reset(LeftButtFingTouch, HeldControl::kFree);
}

void SteerButtons6::OnUpdate() {
    if (!HasWheels()) return;
    // With a maximum of 30 degrees and a 0.02 s frame the step is 1.2 degrees, so centre to full
    // lock takes half a second. With both buttons held the steps cancel out.
    float step = MaxSteerAngle * world().time().dt() * kHeldRate;
    if (LeftButtFingTouch != HeldControl::kFree) SteerValue -= step;
    if (RightButtFingTouch != HeldControl::kFree) SteerValue += step;
    SteerValue = MathUtil::Clamp(SteerValue, -MaxSteerAngle, MaxSteerAngle);
    for (const Touch& t : world().input().touches()) {
        if (HeldControl::IsPress(t)) {
            Collider* hit = ControlHitTest::Hit(ControlsCam, t);
            if (hit && hit == LeftButtonColl) Press(LeftButtFingTouch, LeftButton, t.fingerId);
            else if (hit && hit == RightButtonColl) Press(RightButtFingTouch, RightButton, t.fingerId);
        }
        // The other slot is passed on unchanged, so lifting one finger leaves the other button
        // held.
        if (HeldControl::Releases(LeftButtFingTouch, t)) Reset(HeldControl::kFree, RightButtFingTouch);
        else if (HeldControl::Releases(RightButtFingTouch, t)) Reset(LeftButtFingTouch, HeldControl::kFree);
    }
}

void SteerButtons6::Press(int& slot, Transform* button, int finger) {
    // The latest finger owns the slot, replacing one already on the same button.
    slot = finger;
    if (VariableHolderScript) VariableHolderScript->ControlsTouched = true;
    HeldControl::ShowPressed(button);
}

bool SteerButtons6::AnyHeld() const {
    return LeftButtFingTouch != HeldControl::kFree || RightButtFingTouch != HeldControl::kFree;
}

Routine SteerButtons6::SetSteerAngleToZero(unsigned generation) {
    // A later reset starts its own return; this one ends. While a button is held the held
    // rate alone moves the angle: pulling back against it would eat a short correction.
    while (generation == returnGeneration_ && SteerValue != 0) {
        // MoveTowards stops exactly on 0 without overshooting, which the loop's test relies on.
        if (!AnyHeld()) SteerValue = MathUtil::MoveTowards(SteerValue, 0, kReturnSpeed * world().time().dt());
        co_await NextFrame{};
    }
}

void SteerButtons6::OnPhysicsStep() {
    // The sense is applied only here, so left stays negative in SteerValue: -10 with a sense of -1
    // is written as 10.
    if (HasWheels()) WriteSteerAngle(SteerValue * static_cast<float>(SteerOrigin));
}

} // namespace gw
