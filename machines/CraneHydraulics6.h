#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Transform;

/// Keeps the two halves of a hydraulic cylinder on one line while the joint it spans moves:
/// each physics step the cylinder turns to look at its rod and the rod back at the cylinder.
class CraneHydraulics6 : public Component {
    GW_COMPONENT(CraneHydraulics6)
public:
    Transform* HydraulicHolder = nullptr;  ///< the cylinder
    Transform* HydraulicShaft = nullptr;   ///< its rod

    void OnPhysicsStep() override;
    /// Both halves must be set.
    void ValidateLevelData() const override;
};

} // namespace gw
