/*
 * Pays out a finished task and passes the level on to the next one. Enabling the object starts a
 * timer that ends in MoveToNextTask, so UpdateTaskEarnings has to supply both tasks before it
 * fires.
 */
#include "career/TaskCompMenu6.h"

#include "core/MenuKit.h"
#include "core/MoneyLedger.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/CalledByName.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(TaskCompMenu6) {
    type.Field("CurrentTask", &TaskCompMenu6::CurrentTask)
        .Field("NextTask", &TaskCompMenu6::NextTask)
        .Field("TaskMoneyEarnedText", &TaskCompMenu6::TaskMoneyEarnedText)
        .Method("DisableThisObjectNow", &TaskCompMenu6::DisableThisObjectNow)
        .Method("MoveToNextTask", &TaskCompMenu6::MoveToNextTask);
}

void TaskCompMenu6::OnCreate() { ThisObject = &sceneObject(); }

void TaskCompMenu6::OnEnable() { CallLater(GW_METHOD(TaskCompMenu6, DisableThisObjectNow), kMoveOnSeconds); }

// Each call credits the money again, so it must be called once per completed task.
void TaskCompMenu6::UpdateTaskEarnings(int MoneyEarned, SceneObject* currenttask, SceneObject* nexttask) {
    MenuKit::SetText(TaskMoneyEarnedText, "+ " + MoneyLedger::TextN0(MoneyEarned));
    MoneyLedger::Credit(world().prefs(), MoneyEarned);
    CurrentTask = currenttask;
    NextTask = nexttask;
}

void TaskCompMenu6::DisableThisObjectNow() { MoveToNextTask(); }

void TaskCompMenu6::MoveToNextTask() {
    MenuKit::Show(NextTask, true);
    // Null tasks are allowed for in UpdateTaskEarnings' callers only as far as MenuKit::Show
    // accepts them.
    MenuKit::Show(CurrentTask, false);
    sceneObject().SetActive(false);
}

} // namespace gw
