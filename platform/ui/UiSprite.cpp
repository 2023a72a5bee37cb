/*
 * Registers the picture's fields by name; UiSystem::Sprite loads such assets by path and keeps the
 * result for later lookups.
 */
#include "platform/ui/UiSprite.h"

namespace gw {

GW_REGISTER(UiSprite) {
    type.Field("width", &UiSprite::width)
        .Field("height", &UiSprite::height)
        .Field("fill", &UiSprite::fill)
        .Field("border", &UiSprite::border)
        .Field("borderWidth", &UiSprite::borderWidth)
        .Field("cornerRadius", &UiSprite::cornerRadius)
        .Field("mark", &UiSprite::mark)
        .Field("fill2", &UiSprite::fill2);
}

} // namespace gw
