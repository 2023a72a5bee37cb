/*
 * Lays out elements by recursion: ResolveFrame climbs through the parents that have a UiRect, then
 * each level places its rectangle inside its parent's unscaled one and multiplies its own scale
 * into the mapping. CanvasRect and CanvasScale read that result. Nothing is cached, so each call
 * walks the ancestors again and sees their current values.
 */
#include "platform/ui/UiRect.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace gw {

GW_REGISTER(UiRect) {
    type.Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("offsetMin", &UiRect::offsetMin)
        .Field("offsetMax", &UiRect::offsetMax)
        .Field("pivot", &UiRect::pivot);
}

void UiRect::StretchOverParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = offsetMax = {0, 0};
}

void UiRect::SetSize(Vector2 s) {
    Vector2 old = size();
    // The pivot's share of the growth goes below it and the rest above: offsets -50 and 50 with
    // pivot 0.5 become -100 and 100 for a size of 200.
    offsetMin = {offsetMin.x - (s.x - old.x) * pivot.x, offsetMin.y - (s.y - old.y) * pivot.y};
    offsetMax = offsetMin + s;
}

Canvas* UiRect::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->sceneObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

UiRect::Frame UiRect::ResolveFrame() const {
    // Stays as it is when there is no parent, or one with neither UiRect nor Canvas: an empty
    // rectangle at the origin, unscaled.
    Frame parent{{0, 0, 0, 0}, {0, 0}, {1, 1}};
    const Transform* up = transform().parent();
    if (auto* own = sceneObject().GetComponent<Canvas>()) {
        // A canvas object is the root of its layout: the whole canvas.
        Vector2 s = own->size();
        parent.local = {0, 0, s.x, s.y};
        up = nullptr;
    } else if (up) {
        if (auto* r = up->sceneObject().GetComponent<UiRect>()) parent = r->ResolveFrame();
        else if (auto* c = up->sceneObject().GetComponent<Canvas>()) {
            Vector2 s = c->size();
            parent.local = {0, 0, s.x, s.y};
        }
    }
    const Rect& p = parent.local;
    float x0 = p.x + anchorMin.x * p.width + offsetMin.x, y0 = p.y + anchorMin.y * p.height + offsetMin.y;
    float x1 = p.x + anchorMax.x * p.width + offsetMax.x, y1 = p.y + anchorMax.y * p.height + offsetMax.y;
    Rect local{x0, y0, x1 - x0, y1 - y0};
    Vector3 s = transform().localScale();
    Vector2 pv{x0 + pivot.x * local.width, y0 + pivot.y * local.height};
    // Scaling about the pivot, then the parent's mapping.
    Frame out{local, {}, {parent.scale.x * s.x, parent.scale.y * s.y}};
    // Keeps the pivot fixed: with pv.x 100, s.x 0.5 and an unscaled parent at offset 0, the offset
    // is 50, and 50 + 0.5 × 100 is 100 again.
    out.offset = {parent.offset.x + parent.scale.x * pv.x * (1 - s.x), parent.offset.y + parent.scale.y * pv.y * (1 - s.y)};
    return out;
}

Rect UiRect::CanvasRect() const {
    Frame f = ResolveFrame();
    return {f.offset.x + f.scale.x * f.local.x, f.offset.y + f.scale.y * f.local.y, f.scale.x * f.local.width,
            f.scale.y * f.local.height};
}

Vector2 UiRect::CanvasScale() const { return ResolveFrame().scale; }

} // namespace gw
