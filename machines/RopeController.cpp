/*
 * Prepares a hoist rope for reeling and feeds it reel speeds. OnCreate finds the Rope beside the
 * controller, makes it resizable and pins its last link; after that OnUpdate copies the
 * acceleration and braking rates into the rope, while myrope sets the velocity they work towards.
 * HangBelowReel stands apart: it moves the load's body first and then lays the rope anew between
 * the two end points.
 */
#include "machines/RopeController.h"

#include <algorithm>

#include "platform/math/Quaternion.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Rope.h"
#include "platform/scene/SceneObject.h"

namespace gw {

GW_REGISTER(RopeController) {
    type.Field("minJointCount", &RopeController::minJointCount)
        .Field("maxSpeed", &RopeController::maxSpeed)
        .Field("acceleration", &RopeController::acceleration)
        .Field("dampening", &RopeController::dampening)
        .Method("myrope", &RopeController::myrope)
        .Method("HangBelowReel", &RopeController::HangBelowReel);
}

void RopeController::ValidateLevelData() const {
    if (!sceneObject().GetComponent<Rope>()) throw DataError("rope: the object has no Rope for this controller");
    if (minJointCount < 2) throw DataError("minJointCount: a rope needs at least 2 links (one of them the reel)");
}

void RopeController::OnCreate() {
    rope = sceneObject().GetComponent<Rope>();
    if (!rope) return;
    if (rope->loopedSpline) {
        setEnabled(false);
        return;
    }
    rope->minLinkCount = minJointCount;
    if (!rope->built()) rope->Rebuild();
    if (!rope->resizable) {
        // The limit comes from the link count as built, so a rope of 8 links may grow to 9.
        rope->maxLinkCount = rope->linkCount() + 1;
        rope->resizable = true;
        rope->Rebuild();
    }
    // Indexed after the rebuilds, when the link count is final.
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

void RopeController::HangBelowReel() {
    // Taken here, not from `rope`: a yard may place its machines before this has been created.
    Rope* hoist = sceneObject().GetComponent<Rope>();
    if (!hoist || hoist->loopedSpline || !hoist->startPoint || !hoist->endPoint) return;
    RigidBody* load = hoist->startPoint->sceneObject().GetComponentInParent<RigidBody>();
    if (!load) return;
    // The shortest rope: its hanging links below the reel's pivot, half a link above the end.
    const float drop = static_cast<float>(std::max({2, minJointCount, hoist->minLinkCount}) - 1) * hoist->linkLength -
                       hoist->linkLength / 2;
    // With 3 links of 0.5 m the drop is 2 × 0.5 − 0.25 = 0.75 m.
    const Vector3 below = hoist->endPoint->position() + Vector3::down() * drop;
    Vector3 heading = hoist->endPoint->rotation() * Vector3::forward();
    // Dropping the vertical part keeps the load upright. A reel facing straight up or down leaves
    // almost no heading, hence the identity fallback.
    heading.y = 0;
    Transform& body = load->transform();
    body.setRotation(heading.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(heading) : Quaternion::identity());
    // The body is turned first because turning can shift the hook point, and this offset is
    // measured from where that point is now.
    body.setPosition(body.position() + below - hoist->startPoint->position());
    load->setVelocity(Vector3::zero());
    load->setAngularVelocity(Vector3::zero());
    hoist->Rebuild();
}

} // namespace gw
