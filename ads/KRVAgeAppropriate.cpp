/*
 * Insets the text's own rectangle by the configured margins; without a content text or a UiRect on
 * its object, nothing moves.
 */
#include "ads/KRVAgeAppropriate.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace gw {

GW_REGISTER(KRVAgeAppropriate) { type.Base<KRVPanel>(); }

void KRVAgeAppropriate::ApplyMargins() {
    if (!content) return;
    if (auto* rect = content->sceneObject().GetComponent<UiRect>()) SetInsets(*rect);
}

} // namespace gw
