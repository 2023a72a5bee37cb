/*
 * Lets a crane hook pick up a load and put it back. A trigger entry records the load with its pose
 * and offers the button, OnUpdate polls that button, and a press runs Attach, which makes the load
 * a child of the hook. DropTheObject undoes the parenting from the recorded pose. Whether a load
 * hangs on the hook is read from the hierarchy, not kept in a flag.
 */
#include "machines/CraneHookBottom6.h"

#include "core/ControlHitTest.h"
#include "platform/render/Camera.h"
#include "machines/LiftLoad.h"
#include "platform/physics/Collider.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/SceneObject.h"

namespace gw {

GW_REGISTER(CraneHookBottom6) {
    type.Field("ControlsCam", &CraneHookBottom6::ControlsCam)
        .Field("AttachMsgButt", &CraneHookBottom6::AttachMsgButt)
        .Field("AttachMsgButtColl", &CraneHookBottom6::AttachMsgButtColl)
        .Field("AttachMsg", &CraneHookBottom6::AttachMsg)
        .Method("DropTheObject", &CraneHookBottom6::DropTheObject);
}

void CraneHookBottom6::ValidateLevelData() const {
    // CarriedLoad takes child 0 to be the load, so a child placed in the level would count as a
    // load already carried.
    if (transform().childCount() > 0)
        throw DataError("'" + sceneObject().name() + "' has children ('" + transform().GetChild(0)->sceneObject().name() +
                        "' first), but a carried load must be the hook's only child: put the hook on an empty child");
}

void CraneHookBottom6::OnStart() { ThisTransform = &transform(); }

Transform* CraneHookBottom6::CarriedLoad() const { return transform().childCount() > 0 ? transform().GetChild(0) : nullptr; }

void CraneHookBottom6::OnTriggerEntered(Collider& other) {
    if (!other.sceneObject().CompareTag(kLiftTag)) return;
    Transform* load = other.transform().parent();
    // The carried load's own collider is tagged for the placement points too; it is already
    // on the hook and is not offered again.
    if (!load || load->parent() == &transform()) return;
    LiftObject = load;
    // World pose and parent are taken before Attach changes them; DropTheObject needs them to put
    // the load back.
    LiftedObjectPosition = load->position();
    LiftedObjectRotation = load->rotation();
    LiftedObjectParent = load->parent();
    LiftObjectGuideMark = &other.sceneObject();
    LiftObjectFakeRope = LiftLoad::FakeRope(*load);
    LiftLoad::Show(AttachMsgButt, true);
}

void CraneHookBottom6::OnTriggerExited(Collider& other) {
    if (other.sceneObject().CompareTag(kLiftTag)) LiftLoad::Show(AttachMsgButt, false);
}

void CraneHookBottom6::OnUpdate() {
    // A hidden button takes no press, so Attach runs just while a load is on offer.
    if (!AttachMsgButt || !AttachMsgButt->activeSelf()) return;
    if (ControlHitTest::PressedThisFrame(ControlsCam, AttachMsgButtColl)) Attach();
}

void CraneHookBottom6::Attach() {
    if (!LiftObject) return;
    LiftLoad::Tag(*LiftObject, kLiftTag);
    LiftObject->SetParent(&transform(), true);
    LiftObject->setPosition(transform().position());
    LiftLoad::Show(LiftObjectFakeRope, true);
    LiftLoad::Show(LiftObjectGuideMark, false);
    LiftLoad::SetLayer(*LiftObject, kCarryLayer);
    LiftLoad::Show(AttachMsg, true);
    LiftLoad::Show(AttachMsgButt, false);
}

void CraneHookBottom6::DropTheObject() {
    if (Transform* load = CarriedLoad()) {
        LiftLoad::Show(LiftLoad::FakeRope(*load), false);
        // The parent goes back before the world pose, so that reparenting cannot shift the pose
        // set last.
        load->SetParent(LiftedObjectParent, true);
        load->setPosition(LiftedObjectPosition);
        load->setRotation(LiftedObjectRotation);
        LiftLoad::Show(LiftObjectGuideMark, true);
    }
    // An empty hook skips the block above, but the hook is still hidden.
    sceneObject().SetActive(false);
}

} // namespace gw
