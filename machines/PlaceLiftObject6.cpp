/*
 * Sets down a hooked load at this object's place. Entering the trigger records the load and shows
 * the detach button, and a press on that button runs Place. From there the load either takes this
 * object's pose or is swapped for a finished object, and both ways end in Finish, which tells the
 * task to go on and switches the zone object off.
 */
#include "machines/PlaceLiftObject6.h"

#include "ads/KRVGlobal.h"
#include "core/ControlHitTest.h"
#include "machines/CraneHookBottom6.h"
#include "machines/LiftLoad.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/CalledByName.h"
#include "platform/scene/SceneObject.h"

namespace gw {

GW_REGISTER(PlaceLiftObject6) {
    type.Field("ControlsCam", &PlaceLiftObject6::ControlsCam)
        .Field("ConnectedTaskObject", &PlaceLiftObject6::ConnectedTaskObject)
        .Field("ThisTransform", &PlaceLiftObject6::ThisTransform)
        .Field("DetachMsgButt", &PlaceLiftObject6::DetachMsgButt)
        .Field("DetachMsgButtColl", &PlaceLiftObject6::DetachMsgButtColl)
        .Field("DetachMsg", &PlaceLiftObject6::DetachMsg)
        .Field("ObjectToEnable", &PlaceLiftObject6::ObjectToEnable)
        .Field("ObjParentAfterPlaced", &PlaceLiftObject6::ObjParentAfterPlaced)
        .Field("ThisObjGuideMark", &PlaceLiftObject6::ThisObjGuideMark);
}

void PlaceLiftObject6::OnTriggerEntered(Collider& other) {
    if (!other.sceneObject().CompareTag(CraneHookBottom6::kLiftTag)) return;
    // The tag sits on a child of the load, so the parent is the load itself. It is null for a
    // tagged object without a parent, which Place checks for.
    ObjectToPlace = other.transform().parent();
    LiftLoad::Show(DetachMsgButt, true);
}

void PlaceLiftObject6::OnTriggerExited(Collider& other) {
    // ObjectToPlace is kept on exit; the hidden button is what stops a placement, since OnUpdate
    // reads presses only while it is active.
    if (other.sceneObject().CompareTag(CraneHookBottom6::kLiftTag)) LiftLoad::Show(DetachMsgButt, false);
}

void PlaceLiftObject6::OnUpdate() {
    if (!DetachMsgButt || !DetachMsgButt->activeSelf()) return;
    if (ControlHitTest::PressedThisFrame(ControlsCam, DetachMsgButtColl)) Place();
}

void PlaceLiftObject6::Place() {
    LiftLoad::Show(DetachMsgButt, false);
    if (!ObjectToPlace) return;
    Transform& load = *ObjectToPlace;
    LiftLoad::Tag(load, kPlacedTag);
    LiftLoad::Show(DetachMsg, true);
    load.SetParent(ObjParentAfterPlaced, true);
    LiftLoad::Show(LiftLoad::FakeRope(load), false);
    LiftLoad::SetLayer(load, kPlacedLayer);
    // The swapped load is hidden, so it is not moved to this object's pose.
    if (ObjectToEnable) {
        SwapForFinishedObject(load);
        return;
    }
    load.setPosition(transform().position());
    load.setRotation(transform().rotation());
    Finish();
}

void PlaceLiftObject6::SwapForFinishedObject(Transform& load) {
    KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("ads");
    load.sceneObject().SetActive(false);
    ObjectToEnable->SetActive(true);
    auto* animation = ObjectToEnable->GetComponent<Animation>();
    // Without an animation that starts there is nothing to wait for, so the task is told at once;
    // otherwise Finish runs after the clip's length.
    if (animation && animation->Play()) StartRoutine(FinishAfterAnimation(animation->ClipLength()));
    else Finish();
}

Routine PlaceLiftObject6::FinishAfterAnimation(float seconds) {
    co_await WaitSeconds{seconds};
    Finish();
}

void PlaceLiftObject6::Finish() {
    if (ConnectedTaskObject) ConnectedTaskObject->SendByName(GW_MESSAGE(EnableNextGuideMark));
    if (ThisTransform) ThisTransform->sceneObject().SetActive(false);
}

} // namespace gw
