#pragma once
#include "ads/KRVPanel.h"

namespace gw {

/// The privacy-policy panel: its long text scrolls inside `maskView`, which the
/// configuration's margins inset from the background.
class KRVPrivacyPolicy : public KRVPanel {
    GW_COMPONENT(KRVPrivacyPolicy)
public:
    UiRect* maskView = nullptr;

protected:
    void ApplyMargins() override;
};

} // namespace gw
