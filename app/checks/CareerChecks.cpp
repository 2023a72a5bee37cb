// What the career organizer and its tasks rely on while a level is played.
#include "app/ContentChecks.h"
#include "career/CareerTask.h"
#include "career/TaskOrganizer6.h"

namespace gw {

namespace {

const CareerTask* TaskOn(const GameObject* o) { return o ? o->GetComponent<CareerTask>() : nullptr; }

/// The organizer resumes the task whose id the progress key holds and starts the level at
/// AllTasks[0]: each entry must be a task whose TaskID is its index, and only the last one
/// may end the level.
void CheckTask(const TaskOrganizer6& c, size_t i, ContentReport& report) {
    const std::string at = "AllTasks[" + std::to_string(i) + "]";
    const CareerTask* task = TaskOn(c.AllTasks[i]);
    if (!task) return report.Problem(c, at, c.AllTasks[i] ? "object has no task component" : "is empty");
    if (task->TaskID != int(i))
        report.Problem(*task, "TaskID", "is " + std::to_string(task->TaskID) + " but the task is " + at +
                                            " of its organizer; a resumed level would start the wrong task");
    const bool last = i + 1 == c.AllTasks.size();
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

} // namespace

GW_CONTENT_CHECK(TaskOrganizer6) {
    if (c.AllTasks.empty()) return report.Problem(c, "AllTasks", "is empty: the level has nothing to start");
    for (size_t i = 0; i < c.AllTasks.size(); ++i) CheckTask(c, i, report);
}

} // namespace gw
