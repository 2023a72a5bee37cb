#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class TextMesh;

/// Shows a finished task's reward, credits it, and kMoveOnSeconds after opening starts the
/// next task and closes the finished one.
class TaskCompMenu6 : public Component {
    GW_COMPONENT(TaskCompMenu6)
public:
    static constexpr float kMoveOnSeconds = 2;  ///< seconds

    SceneObject* ThisObject = nullptr;   ///< own object, at creation
    SceneObject* CurrentTask = nullptr;  ///< given at completion
    SceneObject* NextTask = nullptr;     ///< given at completion
    TextMesh* TaskMoneyEarnedText = nullptr;

    void OnCreate() override;
    void OnEnable() override;

    void UpdateTaskEarnings(int MoneyEarned, SceneObject* currenttask, SceneObject* nexttask);
    void DisableThisObjectNow();
    void MoveToNextTask();
};

} // namespace gw
