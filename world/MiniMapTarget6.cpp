/*
 * Forwards the icon's visibility changes to the mini-map with its slot number, so IndexNumber must
 * already be right; with no mini-map set, both events are dropped.
 */
#include "world/MiniMapTarget6.h"

#include "world/MiniMap6.h"

namespace gw {

GW_REGISTER(MiniMapTarget6) {
    type.Field("MiniMapScript", &MiniMapTarget6::MiniMapScript)
        .Field("IndexNumber", &MiniMapTarget6::IndexNumber)
        .Method("AssignIndex", &MiniMapTarget6::AssignIndex);
}

void MiniMapTarget6::OnEnteredView() {
    if (MiniMapScript) MiniMapScript->InCameraRange(true, IndexNumber);
}

void MiniMapTarget6::OnLeftView() {
    if (MiniMapScript) MiniMapScript->InCameraRange(false, IndexNumber);
}

} // namespace gw
