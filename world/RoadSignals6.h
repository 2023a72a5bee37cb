#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class SceneObject;
class Transform;

/// The traffic lights of one junction, cycling on fixed timers from the first start. The
/// object's children are the signal heads (2 to 4; further children are not driven), and
/// each head's children 0, 1, 2 are its green, amber and red lights, switched on and off.
/// Two heads alternate; with three or four, heads 1 and 2 (one road) alternate with heads 3
/// and 4 (the crossing road). Fewer than two heads run nothing.
class RoadSignals6 : public Component {
    GW_COMPONENT(RoadSignals6)
public:
    int TotalSignals = 0;                  ///< heads, counted at first start
    Transform* AllSignalsObject = nullptr; ///< own transform
    std::vector<SceneObject*> Signal1Lights;  ///< green, amber, red of head 1
    std::vector<SceneObject*> Signal2Lights;
    std::vector<SceneObject*> Signal3Lights;  ///< only when the head exists
    std::vector<SceneObject*> Signal4Lights;
    float DelayBetweenSignals = 20;        ///< seconds of green
    float AmberLightsDelay = 1.5f;         ///< seconds of amber
    bool StartOfGame = true;               ///< still in the first pass of the cycle

    void OnStart() override;
    void ValidateLevelData() const override;

private:
    using Group = std::vector<const std::vector<SceneObject*>*>;
    enum Lamp { Go = 0, Amber = 1, Stop = 2 };
    static void Switch(const Group& heads, Lamp lamp, bool on);
    std::vector<SceneObject*> LightsOf(int head) const;
    Routine SignalCycle();

    Group groupX_;  ///< heads 1 (and 2 at a crossing)
    Group groupY_;  ///< head 2, or heads 3 (and 4) at a crossing
};

} // namespace gw
