/*
 * Slides two arm-and-leg pairs through two-stage sequences, one routine per side. OperateArms and
 * OperateLegs are each the first half of one direction and the second half of the other: an
 * unchained call starts its partner with chained set, and the chained call ends the sequence.
 * AlreadyOpening and AlreadyClosing are shared by both sides, so the side that finishes first
 * clears the flag. OnCreate must have found the parts and their closed positions before a sequence
 * is asked for.
 */
#include "machines/CraneSupport6.h"

#include "platform/math/MathUtil.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(CraneSupport6) {
    type.Field("LeftArms", &CraneSupport6::LeftArms)
        .Field("RightArms", &CraneSupport6::RightArms)
        .Field("LeftLegs", &CraneSupport6::LeftLegs)
        .Field("RightLegs", &CraneSupport6::RightLegs)
        .Field("LeftArmsOpenPos", &CraneSupport6::LeftArmsOpenPos)
        .Field("RightArmsOpenPos", &CraneSupport6::RightArmsOpenPos)
        .Field("LeftLegsOpenPos", &CraneSupport6::LeftLegsOpenPos)
        .Field("RightLegsOpenPos", &CraneSupport6::RightLegsOpenPos)
        .Method("OpenSupportNow", &CraneSupport6::OpenSupportNow)
        .Method("CloseSupportNow", &CraneSupport6::CloseSupportNow);
}

namespace {
Transform* FirstChild(Transform* t) { return t ? t->GetChild(0) : nullptr; }
} // namespace

void CraneSupport6::ValidateLevelData() const {
    for (int side = 0; side < 2; ++side) {
        const char* name = side == 0 ? "LeftArms" : "RightArms";
        Transform* arm = transform().GetChild(side);
        if (!arm) throw DataError(std::string(name) + ": the support object needs child " + std::to_string(side) + " (the arm)");
        if (!arm->GetChild(0))
            throw DataError(std::string(side == 0 ? "LeftLegs" : "RightLegs") + ": arm \"" + arm->sceneObject().name() +
                            "\" needs its leg as its first child");
    }
}

void CraneSupport6::OnCreate() {
    LeftArms = transform().GetChild(0);
    LeftLegs = FirstChild(LeftArms);
    RightArms = transform().GetChild(1);
    RightLegs = FirstChild(RightArms);
    if (LeftArms) LeftArmsClosePos = LeftArms->localPosition().x;
    if (LeftLegs) LeftLegsClosePos = LeftLegs->localPosition().y;
    if (RightArms) RightArmsClosePos = RightArms->localPosition().x;
    if (RightLegs) RightLegsClosePos = RightLegs->localPosition().y;
}

void CraneSupport6::OpenSupportNow() {
    // Testing the legs covers the arms too, since FirstChild gives null for a missing arm.
    if (AlreadyOpening || !LeftLegs || !RightLegs) return;
    // Every running routine stops, not only a closing one: a side may still be finishing
    // after the other side has cleared the sequence flag, and left running it would pull
    // its arm against the new sequence for ever.
    StopAllRoutines();
    StartRoutine(OperateArms(LeftArms, LeftArmsOpenPos, LeftLegs, LeftLegsOpenPos, false));
    StartRoutine(OperateArms(RightArms, RightArmsOpenPos, RightLegs, RightLegsOpenPos, false));
}

void CraneSupport6::CloseSupportNow() {
    if (AlreadyClosing || !LeftLegs || !RightLegs) return;
    StopAllRoutines();
    // After an opening cut short, the legs may not have left their closed height; SlideTo then
    // ends at once and the arms come straight in.
    StartRoutine(OperateLegs(LeftLegs, LeftLegsClosePos, LeftArms, LeftArmsClosePos, false));
    StartRoutine(OperateLegs(RightLegs, RightLegsClosePos, RightArms, RightArmsClosePos, false));
}

Routine CraneSupport6::SlideTo(Transform* part, float Vector3::*axis, float limit) {
    // Checked before every move, so a part already at its limit finishes at once.
    while (part->localPosition().*axis != limit) {
        Vector3 p = part->localPosition();
        p.*axis = MathUtil::MoveTowards(p.*axis, limit, world().time().deltaTime);
        part->setLocalPosition(p);
        co_await NextFrame{};
    }
}

Routine CraneSupport6::OperateArms(Transform* Arms, float ArmsLimit, Transform* Legs, float LegsLimit, bool chained) {
    // An unchained call opens and a chained one finishes closing, so chained alone tells which
    // flag to raise and which to clear.
    AlreadyClosing = chained;
    AlreadyOpening = !chained;
    co_await SlideTo(Arms, &Vector3::x, ArmsLimit);
    if (chained) AlreadyClosing = false;
    else StartRoutine(OperateLegs(Legs, LegsLimit, nullptr, 0, true));
}

Routine CraneSupport6::OperateLegs(Transform* Legs, float Limit, Transform* Arms, float ArmsLimit, bool chained) {
    AlreadyOpening = chained;
    AlreadyClosing = !chained;
    co_await SlideTo(Legs, &Vector3::y, Limit);
    // Only the second half lowers the flag, so a side does not end the sequence at the handover.
    // The null part and the 0 passed on are not used by a chained call.
    if (chained) AlreadyOpening = false;
    else StartRoutine(OperateArms(Arms, ArmsLimit, nullptr, 0, true));
}

} // namespace gw
