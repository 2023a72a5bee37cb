#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class CraneTask6;

/// Ends a ramp lift task: when an object tagged "Ramps" enters this trigger, the connected
/// lift task is done and the trigger switches itself off.
class OpenCloseRampsTrigger6 : public Component {
    GW_COMPONENT(OpenCloseRampsTrigger6)
public:
    static constexpr const char* kRampsTag = "Ramps";
    CraneTask6* ConnectedCraneTaskScript = nullptr;  ///< level data

    void OnTriggerEntered(Collider& other) override;
};

} // namespace gw
