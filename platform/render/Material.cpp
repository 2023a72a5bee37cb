/*
 * Stores a surface's colours: the main one in its own field, the others in a flat list searched by
 * exact name.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace gw {

void Material::SetColor(std::string_view name, Color value) {
    // The main colour never enters the list, so the field and "_Color" cannot disagree and
    // colors() stays free of it.
    if (name == kMainColor) {
        color = value;
        return;
    }
    auto it = std::find_if(colors_.begin(), colors_.end(), [&](auto& e) { return e.first == name; });
    if (it != colors_.end()) it->second = value;
    else colors_.emplace_back(std::string(name), value);
}

Color Material::GetColor(std::string_view name) const {
    if (name == kMainColor) return color;
    for (auto& [key, value] : colors_)
        if (key == name) return value;
    return name == kEmission ? Color::black() : Color::clear();
}

bool Material::HasColor(std::string_view name) const {
    if (name == kMainColor) return true;
    return std::any_of(colors_.begin(), colors_.end(), [&](auto& e) { return e.first == name; });
}

} // namespace gw
