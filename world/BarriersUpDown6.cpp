/*
 * Counts vehicle and trailer colliders entering and leaving the trigger, and moves the arm with
 * two per-frame loops. An entry starts the opening loop, and the exit that evens out the two
 * counts starts the closing one. The loops share the flags opening and closing: a start sets its
 * own flag and clears the other, which ends the rival loop at its next check.
 */
#include "world/BarriersUpDown6.h"

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(BarriersUpDown6) {
    type.Field("barrier", &BarriersUpDown6::barrier)
        .Field("direction", &BarriersUpDown6::direction)
        .Field("speed", &BarriersUpDown6::speed);
}

namespace {
bool OpensGate(const Collider& c) {
    return c.sceneObject().CompareTag("Vehicle") || c.sceneObject().CompareTag("Trailer");
}
} // namespace

void BarriersUpDown6::OnTriggerEntered(Collider& other) {
    if (!OpensGate(other)) return;
    ++EnterCount;
    StartRoutine(Open());
}

void BarriersUpDown6::OnTriggerExited(Collider& other) {
    if (!OpensGate(other)) return;
    ++ExitCount;
    // A car with a trailer makes two entries: after the first exit 1 is not 2 and the gate stays
    // open, after the second the counts match.
    if (ExitCount == EnterCount) StartRoutine(Close());
}

Routine BarriersUpDown6::Open() {
    if (opening) co_return;
    opening = true;
    closing = false;
    Quaternion open = Quaternion::Euler(-direction);
    while (opening) {
        TurnArmToward(open);
        co_await NextFrame{};
    }
}

Routine BarriersUpDown6::Close() {
    if (closing) co_return;
    closing = true;
    opening = false;
    while (closing) {
        TurnArmToward(Quaternion::identity());
        co_await NextFrame{};
    }
}

void BarriersUpDown6::TurnArmToward(Quaternion pose) {
    if (!barrier) return;
    // At speed 40 and a frame of 0.02 s the step is 0.8 degrees, so a 90-degree swing takes 2.25
    // s.
    float step = speed * world().time().deltaTime;
    barrier->setLocalRotation(Quaternion::RotateTowards(barrier->localRotation(), pose, step));
}

void BarriersUpDown6::ValidateLevelData() const {
    if (!barrier) throw DataError("barrier: no arm set");
    auto* volume = sceneObject().GetComponent<Collider>();
    if (!volume || !volume->isTrigger)
        throw DataError("the gate needs a collider with isTrigger set on the same object");
}

} // namespace gw
