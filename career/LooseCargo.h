#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// Cargo that rides loose on a load bed. Its pieces (children of this holder, each with a
/// dynamic rigid body) wait under the vehicle so that they travel with it until their task
/// begins; when the holder first runs they become free bodies in the world, resting where
/// they are, so that braking, cornering and bumps can slide them off the bed. The cargo-loss
/// counter has counted them as the holder's children by then.
class LooseCargo : public Component {
    GW_COMPONENT(LooseCargo)
public:
    void OnStart() override;
};

} // namespace gw
