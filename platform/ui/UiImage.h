#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/UiSprite.h"

namespace gw {

/// A sprite drawn over the element's rectangle (UiRect on the same object), tinted by color.
/// A raycast target takes the touches that land on it, whether or not a button is there, so
/// a panel shields what lies under it.
class UiImage : public Component {
    GW_COMPONENT(UiImage)
public:
    /// Asset path of a UiSprite ("UI/Sprites/PanelLight"); empty: a plain white rectangle.
    std::string sprite;
    Color color = Color::white();
    bool raycastTarget = true;

    /// The sprite as loaded (cached by asset path; a missing asset is logged once and drawn
    /// as a plain rectangle).
    const UiSprite& spriteData() const;
    /// Sizes the element to the sprite's native size.
    void SetNativeSize();
    void SetSprite(std::string asset);
};

} // namespace gw
