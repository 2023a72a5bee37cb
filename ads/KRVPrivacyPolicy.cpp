/*
 * Applies the configured margins to the scroll mask; a panel without one is left alone.
 */
#include "ads/KRVPrivacyPolicy.h"

#include "platform/ui/UiRect.h"

namespace gw {

GW_REGISTER(KRVPrivacyPolicy) { type.Base<KRVPanel>().Field("maskView", &KRVPrivacyPolicy::maskView); }

void KRVPrivacyPolicy::ApplyMargins() {
    if (maskView) SetInsets(*maskView);
}

} // namespace gw
