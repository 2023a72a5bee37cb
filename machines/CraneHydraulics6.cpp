/*
 * Aims two transforms at each other on every physics step; the calls set where the halves point,
 * so where they sit has to come from the parts that carry them.
 */
#include "machines/CraneHydraulics6.h"

#include "platform/scene/Transform.h"

namespace gw {

GW_REGISTER(CraneHydraulics6) {
    type.Field("HydraulicHolder", &CraneHydraulics6::HydraulicHolder)
        .Field("HydraulicShaft", &CraneHydraulics6::HydraulicShaft);
}

void CraneHydraulics6::ValidateLevelData() const {
    if (!HydraulicHolder) throw DataError("HydraulicHolder: the cylinder is not set");
    if (!HydraulicShaft) throw DataError("HydraulicShaft: the rod is not set");
}

void CraneHydraulics6::OnPhysicsStep() {
    if (!HydraulicHolder || !HydraulicShaft) return;
    HydraulicHolder->LookAt(*HydraulicShaft);
    HydraulicShaft->LookAt(*HydraulicHolder);
}

} // namespace gw
