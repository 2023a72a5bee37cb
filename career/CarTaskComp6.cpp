/*
 * Turns trigger entries and exits into a running count of parking colliders and finishes the
 * parent's task when an entry brings it to the target. The task is looked up once, at creation,
 * and the vehicle is swapped or moved before that task hears of it.
 */
#include "career/CarTaskComp6.h"

#include "career/CarTask6.h"
#include "career/DualMachTask6.h"
#include "career/RecoveryTask6.h"
#include "core/MenuKit.h"
#include "platform/physics/Collider.h"

namespace gw {

GW_REGISTER(CarTaskComp6) {
    type.Field("NeedCollisions", &CarTaskComp6::NeedCollisions)
        .Field("CollisionCount", &CarTaskComp6::CollisionCount)
        .Field("FakeVehicle", &CarTaskComp6::FakeVehicle)
        .Field("ConnectedVehicle", &CarTaskComp6::ConnectedVehicle)
        .Field("EndParent", &CarTaskComp6::EndParent);
}

void CarTaskComp6::OnCreate() {
    Transform* parent = transform().parent();
    if (!parent) return;
    SceneObject& task = parent->sceneObject();
    const std::string& tag = task.tag();
    // Sets at most one of the three pointers, so Complete() has a single task to tell.
    if (tag.starts_with("Car"))
        CarTaskScript = task.GetComponent<CarTask6>();
    else if (tag.starts_with("Dual"))
        DualMachTaskScript = task.GetComponent<DualMachTask6>();
    else if (tag.starts_with("Reco"))
        RecoveryTaskScript = task.GetComponent<RecoveryTask6>();
}

void CarTaskComp6::OnTriggerEntered(Collider& other) {
    if (!other.sceneObject().CompareTag(kParkingTag)) return;
    // Only an entry can complete: with NeedCollisions 2, the first makes 1, the second 2 and
    // completes, a third 3 and does nothing; an exit from 3 back to 2 doesn't complete either.
    if (++CollisionCount == NeedCollisions) Complete();
}

void CarTaskComp6::OnTriggerExited(Collider& other) {
    if (other.sceneObject().CompareTag(kParkingTag)) --CollisionCount;
}

void CarTaskComp6::Complete() {
    if (FakeVehicle) {
        if (ConnectedVehicle) ConnectedVehicle->sceneObject().SetActive(false);
        FakeVehicle->SetActive(true);
    }
    if (ConnectedVehicle && EndParent) ConnectedVehicle->SetParent(EndParent, true);
    if (CarTaskScript)
        CarTaskScript->JobDone();
    else if (DualMachTaskScript)
        DualMachTaskScript->JobDone();
    else if (RecoveryTaskScript)
        RecoveryTaskScript->JobDone();
}

} // namespace gw
