#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class MiniMap6;

/// On a mini-map target icon: tells the mini-map when the icon comes into view and leaves
/// it. Target icons sit on a layer only the mini-map camera draws, so becoming visible means
/// entering the map.
class MiniMapTarget6 : public Component {
    GW_COMPONENT(MiniMapTarget6)
public:
    MiniMap6* MiniMapScript = nullptr;
    int IndexNumber = 0;  ///< the icon's slot, set by the mini-map

    void AssignIndex(int arrayindex) { IndexNumber = arrayindex; }

    void OnEnteredView() override;
    void OnLeftView() override;
};

} // namespace gw
