#include "vehicles/SteerWheel6.h"

#include <cmath>

#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "core/VariableHolder6.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(SteerWheel6) {
    type.Base<SteerControl>()
        .Field("MaxSteerAngle", &SteerWheel6::MaxSteerAngle)
        .Field("SteerOrigin", &SteerWheel6::SteerOrigin)
        .Field("SteerWheel", &SteerWheel6::SteerWheel)
        .Field("SteerWheelColl", &SteerWheel6::SteerWheelColl)
        .Field("ControlsCam", &SteerWheel6::ControlsCam)
        .Field("VariableHolderScript", &SteerWheel6::VariableHolderScript)
        .Field("FinalAngle", &SteerWheel6::FinalAngle)
        .Method("Reset", &SteerWheel6::Reset);
}

void SteerWheel6::TakeTags(const SteerTags& tags) {
    // Thousandths, halves to even: a 35-degree tag gives 0.194, so half a turn steers 34.92.
    MaxSteerAngle = MathUtil::Round(static_cast<float>(tags.maxSteerAngle) / kMaxTurn * 1000) / 1000;
    SteerOrigin = static_cast<float>(tags.steerSense);
    Returning = true;
    FingerID = HeldControl::kFree;
    SetControlsTouched(false);
}

void SteerWheel6::Reset() {
    FingerID = HeldControl::kFree;
    Returning = true;
    SetControlsTouched(false);
}

void SteerWheel6::OnStart() {
    if (!ControlsCam || !SteerWheelColl) return;
    Vector3 p = ControlsCam->WorldToScreenPoint(SteerWheelColl->bounds().center);
    PivotPoint = {p.x, p.y};
}

void SteerWheel6::OnUpdate() {
    if (!HasWheels()) return;
    float dt = world().time().dt();
    // A positive angle is a clockwise turn on screen, and the controls camera looks along +Z,
    // where a positive roll turns counter-clockwise: the drawn wheel turns the other way round.
    if (SteerWheel) SteerWheel->setEulerAngles({0, 0, -FinalAngle});
    if (Returning) FinalAngle = MathUtil::MoveTowards(FinalAngle, 0, kReturnSpeed * dt);
    for (const Touch& t : world().input().touches()) {
        // A finger that slid off the wheel no longer turns it, but its lift still releases.
        if (ControlHitTest::Hit(ControlsCam, t) == SteerWheelColl && SteerWheelColl) {
            TouchPos = t.position;
            if (HeldControl::IsPress(t)) TouchStarted(t.fingerId);
            else if (HeldControl::Tracks(FingerID, t)) TouchMoved();
        }
        if (HeldControl::Releases(FingerID, t)) Reset();
    }
}

void SteerWheel6::OnPhysicsStep() {
    if (HasWheels()) WriteSteerAngle(FinalAngle * MaxSteerAngle * SteerOrigin);
}

float SteerWheel6::FingerAngle() {
    Dir = TouchPos - PivotPoint;
    float a = std::atan2(Dir.x, Dir.y) * kRad2Deg;
    return a < 0 ? a + 360 : a;
}

float SteerWheel6::FoldStep(float from, float to) {
    float step = to - from;
    if (step > 180) step -= 360;
    if (step < -180) step += 360;
    return step;
}

void SteerWheel6::TouchStarted(int TouchID) {
    // FinalAngle is kept: grabbing a returning wheel continues from where it is.
    Returning = false;
    SetControlsTouched(true);
    FingerID = TouchID;
    Angle = FingerAngle();
    Angle1 = Angle;
}

void SteerWheel6::TouchMoved() {
    Angle = FingerAngle();
    Angle2 = FoldStep(Angle1, Angle);
    Angle1 = Angle;
    FinalAngle = MathUtil::Clamp(FinalAngle + Angle2, -kMaxTurn, kMaxTurn);
}

void SteerWheel6::SetControlsTouched(bool touched) {
    if (VariableHolderScript) VariableHolderScript->ControlsTouched = touched;
}

} // namespace gw
