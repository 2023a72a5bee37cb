/*
 * Supplies the panel's margin step: the insets go on the content's UiRect, and without content or
 * a UiRect nothing changes.
 */
#include "ads/KRVAgeAppropriate.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace gw {

GW_REGISTER(KRVAgeAppropriate) { type.Base<KRVPanel>(); }

void KRVAgeAppropriate::ApplyMargins() {
    if (!content) return;
    if (auto* rect = content->gameObject().GetComponent<UiRect>()) SetInsets(*rect);
}

} // namespace gw
