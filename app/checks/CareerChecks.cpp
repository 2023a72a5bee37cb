// What the career organizer and its tasks rely on while a level is played.
#include <cmath>

#include "app/ContentChecks.h"
#include "career/CarTask6.h"
#include "career/CarTaskComp6.h"
#include "career/CareerTask.h"
#include "career/DualMachTask6.h"
#include "career/MachineSwitchTask.h"
#include "career/RecoveryTask6.h"
#include "career/TaskOrganizer6.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneObject.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

namespace {

// Passes a null object through as null, so an empty AllTasks slot and an object without a task
// give the same answer; CheckTask looks at the slot again to tell them apart.
const CareerTask* TaskOn(const SceneObject* o) { return o ? o->GetComponent<CareerTask>() : nullptr; }

/// The organizer resumes the task whose id the progress key holds and starts the level at
/// AllTasks[0]: each entry must be a task whose TaskID is its index, and only the last one
/// may end the level.
void CheckTask(const TaskOrganizer6& c, size_t i, ContentReport& report) {
    const std::string at = "AllTasks[" + std::to_string(i) + "]";
    const CareerTask* task = TaskOn(c.AllTasks[i]);
    // Every later check dereferences the task, so a slot without one gets a single report and
    // nothing more.
    if (!task) return report.Problem(c, at, c.AllTasks[i] ? "object has no task component" : "is empty");
    if (task->TaskID != int(i))
        report.Problem(*task, "TaskID", "is " + std::to_string(task->TaskID) + " but the task is " + at +
                                            " of its organizer; a resumed level would start the wrong task");
    // Adding 1 to i rather than subtracting 1 from the unsigned size avoids a wrap at zero. With
    // three entries, only i = 2 is the last.
    const bool last = i + 1 == c.AllTasks.size();
    // The cast gives null for a task type that does not derive from LevelEndingTask, which skips
    // these checks. The three conditions exclude one another, so a task gets at most one report
    // from them.
    if (auto* ending = dynamic_cast<const LevelEndingTask*>(task)) {
        if (last && !ending->LastTask)
            report.Problem(*task, "LastTask", "is not set on the organizer's last task: the level can never be completed");
        if (!last && ending->LastTask)
            report.Problem(*task, "LastTask", "is set on " + at + ", which is not the last task: the tasks after it never run");
        if (last && ending->LastTask && !ending->LevelCompMenu)
            report.Problem(*task, "LevelCompMenu", "is empty on the last task: its completion shows nothing");
    }
    if (!last && !task->NextTaskPoint)
        report.Problem(*task, "NextTaskPoint", "is empty on a task that is not the last: nothing starts after it");
}

/// The colliders tagged "Parking" in the vehicle's tree: what a parking area counts.
int ParkingColliders(const Transform& vehicle) {
    // The tag is tested on each object separately: an untagged child of a tagged parent adds
    // nothing, while a tagged child of an untagged parent still counts. A tagged body with two
    // colliders and a tagged child with one give 3. Whether a collider is enabled or a trigger
    // plays no part.
    int count = 0;
    if (vehicle.sceneObject().CompareTag(CarTaskComp6::kParkingTag))
        for (const auto& component : vehicle.sceneObject().components())
            if (dynamic_cast<const Collider*>(component.get())) ++count;
    for (int i = 0; i < vehicle.childCount(); ++i) count += ParkingColliders(*vehicle.GetChild(i));
    return count;
}

/// The smallest extent of a collider after its object's scale: 0 when nothing can be inside.
float SmallestExtent(const Collider& collider) {
    // Absolute values keep a mirrored (negative) scale from looking like an empty shape. A box of
    // size (2, 1, 4) at scale (1, -0.5, 1) gives 0.5.
    const Vector3 scale = collider.transform().lossyScale();
    const float s = std::min({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider))
        return std::min({std::fabs(box->size.x * scale.x), std::fabs(box->size.y * scale.y), std::fabs(box->size.z * scale.z)});
    // A round shape is measured by its radius times the smallest scale axis, so one flattened axis
    // makes the result 0. Radius 2 at scale (1, 0.5, 3) gives 1. The caller only compares the
    // result with 0, so radius or diameter makes no difference.
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) return sphere->radius * s;
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) return capsule->radius * s;
    // For other collider types only the scale is judged, not the shape's own dimensions.
    return s;
}

/// The vehicle whose "Parking" colliders a parking area of this task waits for, when known.
const Transform* VehicleOf(const SceneObject& task) {
    // The first component found decides: a CarTask6 with no PlayerCarScript returns null without
    // trying the other types. Null makes the caller skip its comparison with the vehicle's
    // collider count.
    if (auto* drive = task.GetComponent<CarTask6>()) return drive->PlayerCarScript ? &drive->PlayerCarScript->transform() : nullptr;
    if (auto* machines = task.GetComponent<MachineSwitchTask>())
        return machines->PlayerCarScript ? &machines->PlayerCarScript->transform() : nullptr;
    if (auto* recovery = task.GetComponent<RecoveryTask6>()) return recovery->ConnVehicleT;
    return nullptr;
}

} // namespace

GW_CONTENT_CHECK(CarTask6) {
    if (!c.PlayerCarScript)
        report.Problem(c, "PlayerCarScript", "is empty: the task starts no vehicle, so nothing ever drives into its "
                                             "parking area and the level cannot finish");
}

// Three independent groups follow: the parent task, the collider and the required count. Each
// reports at most one problem, so one trigger can produce up to three.
GW_CONTENT_CHECK(CarTaskComp6) {
    const Transform* parent = c.transform().parent();
    const SceneObject* task = parent ? &parent->sceneObject() : nullptr;
    const std::string tag = task ? task->tag() : "";
    // The trigger finds the task it completes by its parent's tag when it is created.
    const bool drive = tag.starts_with("Car"), dual = tag.starts_with("Dual"), recovery = tag.starts_with("Reco");
    // The missing parent must be tested first, because the later branches read the task's name and
    // components.
    if (!task)
        report.Problem(c, "", "is not a child of a task object: it completes nothing, so the level cannot finish");
    else if (!drive && !dual && !recovery)
        report.Problem(c, "", "its task object \"" + task->name() + "\" has the tag \"" + tag +
                                  "\", which begins with none of \"Car\", \"Dual\", \"Reco\": the trigger completes no "
                                  "task, so the level cannot finish");
    else if ((drive && !task->GetComponent<CarTask6>()) || (dual && !task->GetComponent<DualMachTask6>()) ||
             (recovery && !task->GetComponent<RecoveryTask6>()))
        report.Problem(c, "", "its task object \"" + task->name() + "\" is tagged \"" + tag + "\" but has no " +
                                  (drive ? "CarTask6" : dual ? "DualMachTask6" : "RecoveryTask6") +
                                  ": the trigger completes nothing, so the level cannot finish");

    const Collider* area = c.sceneObject().GetComponent<Collider>();
    if (!area)
        report.Problem(c.sceneObject(), "has a CarTaskComp6 but no collider: nothing can ever enter the parking area, "
                                       "so the level cannot finish");
    else if (!(SmallestExtent(*area) > 0))
        report.Problem(*area, "", "has no size (an extent of 0 after its scale): nothing can ever be inside the parking "
                                  "area, so the level cannot finish");
    else if (!area->isTrigger)
        report.Problem(*area, "isTrigger", "is false: the parking area is solid, so the vehicle can never enter it "
                                           "and the level cannot finish");

    // The count is compared with the vehicle only when it is at least 1 and a vehicle is known.
    // Needing 4 with 3 tagged colliders is reported; needing 3 with 3 passes.
    if (c.NeedCollisions < 1) {
        report.Problem(c, "NeedCollisions", "is " + std::to_string(c.NeedCollisions) +
                                                ": the count of colliders inside starts at 0 and only reaches 1 or more, "
                                                "so the task can never complete");
    } else if (const Transform* vehicle = task ? VehicleOf(*task) : nullptr) {
        const int parking = ParkingColliders(*vehicle);
        if (c.NeedCollisions > parking)
            report.Problem(c, "NeedCollisions", "is " + std::to_string(c.NeedCollisions) + " but the vehicle \"" +
                                                    vehicle->sceneObject().name() + "\" has " + std::to_string(parking) +
                                                    " \"Parking\" colliders: the task can never complete");
    }
}

// Each entry is checked even when an earlier one has problems, so a single pass lists the faults
// of the whole task chain.
GW_CONTENT_CHECK(TaskOrganizer6) {
    if (c.AllTasks.empty()) return report.Problem(c, "AllTasks", "is empty: the level has nothing to start");
    for (size_t i = 0; i < c.AllTasks.size(); ++i) CheckTask(c, i, report);
}

} // namespace gw
