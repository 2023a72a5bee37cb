/*
 * Resolves the sprite path through the world's UiSystem at each call, so a new path needs no
 * further step here.
 */
#include "platform/ui/UiImage.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace gw {

GW_REGISTER(UiImage) {
    type.Field("sprite", &UiImage::sprite).Field("color", &UiImage::color).Field("raycastTarget", &UiImage::raycastTarget);
}

const UiSprite& UiImage::spriteData() const { return world().system<UiSystem>().Sprite(sprite); }

// The pivot stays in place; an object without a UiRect is left as is.
void UiImage::SetNativeSize() {
    const UiSprite& s = spriteData();
    if (auto* r = sceneObject().GetComponent<UiRect>()) r->SetSize({s.width, s.height});
}

void UiImage::SetSprite(std::string asset) { sprite = std::move(asset); }

} // namespace gw
