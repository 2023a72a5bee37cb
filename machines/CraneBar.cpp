/*
 * Turns a bar's object name into a shape and an anchor, places the bar on the screen and measures
 * how far its thumb may go. Layout needs what ShapeOf and AnchorOf return: the shape serves as an
 * axis index, the anchor picks the screen point. Nothing is kept here between calls.
 */
#include "machines/CraneBar.h"

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

namespace gw {

namespace {

/// The screen point of an anchor, or nothing for a name that is not one.
bool AnchorPoint(std::string_view anchor, Vector2 screen, float hw, float hh, Vector2* out) {
    if (anchor == "BL") *out = {hw, hh};
    else if (anchor == "BR") *out = {screen.x - hw, hh};
    else if (anchor == "BM") *out = {screen.x * 0.5f, hh};
    else if (anchor == "ML") *out = {hw, screen.y * 0.5f};
    else if (anchor == "MR") *out = {screen.x - hw, screen.y * 0.5f};
    else return false;
    return true;
}

} // namespace

int CraneBar::ShapeOf(std::string_view barName) {
    std::string_view word = barName.substr(0, 4);
    if (word == "Hori") return kHorizontal;
    if (word == "Vert") return kVertical;
    if (word == "Four") return kFourWay;
    return kNoShape;
}

std::string_view CraneBar::AnchorOf(std::string_view barName) {
    // substr throws when its start lies past the end, so short names are caught first; "VertBR"
    // gives "BR", "Vert" nothing.
    return barName.size() > 4 ? barName.substr(4, 2) : std::string_view{};
}

CraneBar::Span CraneBar::Layout(const Camera& controlsCam, Transform& bar, const Renderer& renderer, int shape,
                                std::string_view anchor, Vector2 screenSize) {
    Bounds box = renderer.bounds();
    Vector3 lo = controlsCam.WorldToScreenPoint(box.min());
    Vector3 hi = controlsCam.WorldToScreenPoint(box.max());
    Vector3 at = controlsCam.WorldToScreenPoint(bar.position());
    // One margin serves both axes: a screen 1000 pixels high gives 60.
    float margin = kMarginOfHeight * screenSize.y;
    float hw = std::fabs(hi.x - lo.x) * 0.5f + margin;
    float hh = std::fabs(hi.y - lo.y) * 0.5f + margin;
    Vector2 point;
    if (AnchorPoint(anchor, screenSize, hw, hh, &point))
        bar.setPosition(controlsCam.ScreenToWorldPoint({point.x, point.y, at.z}));

    // The bounds are in world space, so those read before the move no longer fit.
    box = renderer.bounds();
    Span span;
    // The shape doubles as the axis index (x 0, y 1, z 2), so kNoShape must not reach this line.
    span.min = box.min()[shape];
    span.max = box.max()[shape];
    span.centre = {box.center.x, box.center.y};
    span.radius = box.extents[shape == kFourWay ? kVertical : shape];
    return span;
}

float CraneBar::Direction(float push) { return MathUtil::Round(push); }

} // namespace gw
