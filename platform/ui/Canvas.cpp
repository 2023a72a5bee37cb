/*
 * Turns the screen size into canvas units and keeps the canvas listed in UiSystem while it is
 * enabled. size() divides by scaleFactor(), so layout and touches share one scale.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

namespace gw {

GW_REGISTER(Canvas) {
    type.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

// A side of 0 or less gives scale 1, so size() can still divide by it. A 1920x2160 screen against
// 1920x1080 with match 0.5 blends logs 0 and 1 to 0.5, giving 2^0.5, about 1.41.
float Canvas::scaleFactor() const {
    float w = float(world().screenWidth()), h = float(world().screenHeight());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float logWidth = std::log2(w / referenceResolution.x), logHeight = std::log2(h / referenceResolution.y);
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {float(world().screenWidth()) / s, float(world().screenHeight()) / s};
}

void Canvas::OnEnable() { world().system<UiSystem>().Add(*this); }
void Canvas::OnDisable() {
    if (auto* ui = world().findSystem<UiSystem>()) ui->Remove(*this);
}

} // namespace gw
