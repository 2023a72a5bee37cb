/*
 * Runs a junction's lights as one endless coroutine. OnStart collects the lights of each head,
 * sorts the heads into two opposing groups and starts the cycle, which then only switches lights
 * by group. The groups must be filled before the routine starts, since it reads them throughout.
 */
#include "world/RoadSignals6.h"

#include <algorithm>
#include <string>

#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(RoadSignals6) {
    type.Field("DelayBetweenSignals", &RoadSignals6::DelayBetweenSignals)
        .Field("AmberLightsDelay", &RoadSignals6::AmberLightsDelay);
}

namespace {
constexpr int kLightsPerHead = 3;
constexpr int kMaxHeads = 4;
} // namespace

std::vector<SceneObject*> RoadSignals6::LightsOf(int head) const {
    // Always three entries, so indexing by Lamp stays in range; a missing head or light leaves
    // null, which Switch skips.
    std::vector<SceneObject*> lights(kLightsPerHead, nullptr);
    Transform* t = transform().GetChild(head);
    for (int i = 0; t && i < kLightsPerHead; ++i)
        if (Transform* light = t->GetChild(i)) lights[i] = &light->sceneObject();
    return lights;
}

void RoadSignals6::OnStart() {
    AllSignalsObject = &transform();
    TotalSignals = transform().childCount();
    if (TotalSignals < 2) {
        Log::Warning("RoadSignals6 '" + sceneObject().name() + "': fewer than two signal heads, no cycle");
        return;
    }
    Signal1Lights = LightsOf(0);
    Signal2Lights = LightsOf(1);
    if (TotalSignals >= 3) Signal3Lights = LightsOf(2);
    if (TotalSignals >= 4) Signal4Lights = LightsOf(3);
    if (TotalSignals == 2) {
        // The groups point at the member vectors rather than copying them, so those vectors must
        // outlive the cycle.
        groupX_ = {&Signal1Lights};
        groupY_ = {&Signal2Lights};
    } else {
        groupX_ = {&Signal1Lights, &Signal2Lights};
        groupY_ = {&Signal3Lights};
        if (TotalSignals >= 4) groupY_.push_back(&Signal4Lights);
    }
    StartRoutine(SignalCycle());
}

void RoadSignals6::Switch(const Group& heads, Lamp lamp, bool on) {
    for (const auto* lights : heads)
        if (SceneObject* light = (*lights)[lamp]) light->SetActive(on);
}

// Each turn hands the road over: the green side shows amber, then red while the other side
// shows red with amber, then the other side goes green. A red light lowers its blocker
// (RedLightTrig6), so the AI cars obey the cycle.
Routine RoadSignals6::SignalCycle() {
    // The opening only turns these lights on and leaves the others as authored. It ends with X on
    // amber and Y on red, the state the loop expects.
    Switch(groupY_, Stop, true);
    Switch(groupX_, Go, true);
    co_await WaitSeconds{DelayBetweenSignals};
    StartOfGame = false;
    Switch(groupX_, Go, false);
    Switch(groupX_, Amber, true);
    co_await WaitSeconds{AmberLightsDelay};
    // On entering each turn, "from" shows amber and "to" shows red. The turn ends with "to" on
    // amber, so swapping the roles restores that state. With the default delays a turn lasts 1.5 +
    // 20 + 1.5 = 23 seconds.
    for (bool xToY = true;; xToY = !xToY) {
        const Group& from = xToY ? groupX_ : groupY_;
        const Group& to = xToY ? groupY_ : groupX_;
        Switch(from, Amber, false);
        Switch(from, Stop, true);
        Switch(to, Amber, true);
        // Both sides have red on during this wait, so neither road has green while the junction
        // changes hands.
        co_await WaitSeconds{AmberLightsDelay};
        Switch(to, Amber, false);
        Switch(to, Stop, false);
        Switch(to, Go, true);
        co_await WaitSeconds{DelayBetweenSignals};
        Switch(to, Go, false);
        Switch(to, Amber, true);
        co_await WaitSeconds{AmberLightsDelay};
    }
}

void RoadSignals6::ValidateLevelData() const {
    if (DelayBetweenSignals < 0 || AmberLightsDelay < 0)
        throw DataError("DelayBetweenSignals and AmberLightsDelay are seconds and cannot be negative");
    // Heads past the fourth are never driven, so their children are not checked.
    int heads = std::min(transform().childCount(), kMaxHeads);
    for (int h = 0; h < heads; ++h)
        if (transform().GetChild(h)->childCount() < kLightsPerHead)
            throw DataError("signal head " + std::to_string(h + 1) + " ('" +
                            transform().GetChild(h)->sceneObject().name() +
                            "') needs children 0 green, 1 amber, 2 red");
}

} // namespace gw
