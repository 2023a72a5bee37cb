#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Transform;

/// On a signal head's red light: while the light is on, the head's child 3 (an invisible
/// trigger tagged "AICAR") sits on the road so that AI cars stop in front of it; when the
/// light goes off it returns to its authored place out of the cars' way. The blocker is
/// lowered by setting its local z to 0, so heads are authored with local z pointing up.
class RedLightTrig6 : public Component {
    GW_COMPONENT(RedLightTrig6)
public:
    Vector3 AboveRoadPos;            ///< the blocker's authored local position
    Vector3 OnTheRoadPos;            ///< the same with local z = 0
    Transform* TriggerObjT = nullptr;  ///< the blocker, the head's child 3

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void ValidateLevelData() const override;

private:
    Transform* FindBlocker() const;
};

} // namespace gw
