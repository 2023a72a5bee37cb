#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// Shows the player's company name (typed in the tutorial) on the 3D text of its object.
class CompanyName6 : public Component {
    GW_COMPONENT(CompanyName6)
public:
    void OnStart() override;
    void Refresh();
    /// A new name was entered: every display that has started shows it at once.
    static void RefreshAll(World& world);
};

} // namespace gw
