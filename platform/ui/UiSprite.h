#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// A 2D picture for interface images, a configuration asset (content/resources/UI/...):
/// a rounded rectangle with a fill, a border and an optional mark drawn on it, at a native
/// size in canvas units. Drawn crisply at any scale.
struct UiSprite {
    GW_STRUCT(UiSprite)
    float width = 100, height = 100;  ///< native size, canvas units
    Color fill = Color::white();
    Color border = Color::clear();
    float borderWidth = 0;   ///< canvas units at native size
    float cornerRadius = 0;  ///< canvas units at native size
    /// Drawn on top in the border colour: "" nothing, "cross" a close mark, "stripes"
    /// diagonal placeholder stripes.
    std::string mark;
    Color fill2 = Color::clear();  ///< second colour of "stripes"
};

} // namespace gw
