#pragma once
#include "platform/math/Vector2.h"
#include "platform/scene/FieldCodec.h"

namespace gw {

/// An axis-aligned rectangle from its bottom-left corner (x, y), y up: a camera's viewport in
/// fractions of the screen, or its pixel rectangle.
struct Rect {
    float x = 0, y = 0, width = 1, height = 1;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Inclusive of the bottom-left edges, exclusive of the top-right ones.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    constexpr bool operator==(const Rect&) const = default;
};

/// Written in scene data as [x, y, width, height].
template <> struct FieldCodec<Rect> {
    static const char* TypeName() { return "[x, y, width, height]"; }
    static void Decode(const nlohmann::json& j, Rect& out, LoadContext&) {
        auto f = detail::FloatArray(j, 4, 4, TypeName());
        out = {f[0], f[1], f[2], f[3]};
    }
    static nlohmann::json Encode(Rect r) { return {r.x, r.y, r.width, r.height}; }
};

} // namespace gw
