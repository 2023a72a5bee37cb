#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// Puts a target symbol on whatever lies straight under the hook, so that the player sees
/// where a load will land. The ray leaves out layer 2, where a carried load sits, so the
/// symbol lands on the ground under the load and not on it. With nothing below within
/// RayCastDist the symbol stays where it was.
class CraneHookTarget6 : public Component {
    GW_COMPONENT(CraneHookTarget6)
public:
    Transform* ThisTransform = nullptr;
    Transform* TargetSymbol = nullptr;  ///< level data
    float RayCastDist = 20;             ///< units

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
};

} // namespace gw
