#include "machines/RopeController.h"

#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"
#include "platform/scene/GameObject.h"

namespace gw {

GW_REGISTER(RopeController) {
    type.Field("minJointCount", &RopeController::minJointCount)
        .Field("maxSpeed", &RopeController::maxSpeed)
        .Field("acceleration", &RopeController::acceleration)
        .Field("dampening", &RopeController::dampening)
        .Method("myrope", &RopeController::myrope);
}

void RopeController::ValidateLevelData() const {
    if (!gameObject().GetComponent<Rope>()) throw DataError("rope: the object has no Rope for this controller");
    if (minJointCount < 2) throw DataError("minJointCount: a rope needs at least 2 links (one of them the reel)");
}

void RopeController::OnCreate() {
    rope = gameObject().GetComponent<Rope>();
    if (!rope) return;
    if (rope->loopedSpline) {
        setEnabled(false);
        return;
    }
    rope->minLinkCount = minJointCount;
    if (!rope->built()) rope->Rebuild();
    if (!rope->resizable) {
        rope->maxLinkCount = rope->linkCount() + 1;
        rope->resizable = true;
        rope->Rebuild();
    }
    rope->linkBody(rope->linkCount() - 1).setKinematic(true);
}

void RopeController::OnUpdate() {
    if (!rope) return;
    rope->velocityAcceleration = acceleration;
    rope->velocityDamping = kReelDamping;
}

bool RopeController::IsReeledIn() const { return rope && rope->atShortest(); }

void RopeController::myrope(float ropespeed) {
    if (rope) rope->reelVelocity = 2 * ropespeed;
}

} // namespace gw
