#pragma once
#include "ads/KRVPanel.h"

namespace gw {

/// The age-rating panel: its text sits on the background inside the configuration's margins.
class KRVAgeAppropriate : public KRVPanel {
    GW_COMPONENT(KRVAgeAppropriate)

protected:
    void ApplyMargins() override;
};

} // namespace gw
