#pragma once
#include "platform/math/Vector2.h"
#include "platform/render/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Canvas;

/// Where an interface element sits inside its parent element (or its canvas), in canvas
/// units, y up. The anchors are fractions of the parent's rectangle; the offsets move the
/// element's lower-left and upper-right corners away from them. Anchors (0, 0)-(1, 1) with
/// zero offsets stretch the element over its parent; equal anchors give a fixed size.
///
/// The object's local scale (x, y) scales the element and everything inside it about its
/// pivot (fractions of its own rectangle).
class UiRect : public Component {
    GW_COMPONENT(UiRect)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 offsetMin{-50, -50};  ///< canvas units
    Vector2 offsetMax{50, 50};    ///< canvas units
    Vector2 pivot{0.5f, 0.5f};

    /// Anchors (0, 0)-(1, 1), offsets 0.
    void StretchOverParent();
    /// Keeps the pivot where it is and sets the size (canvas units, before scale).
    void SetSize(Vector2 size);
    Vector2 size() const { return offsetMax - offsetMin; }

    /// The element's rectangle in canvas units with every scale above it applied.
    Rect CanvasRect() const;
    /// Canvas units per local unit of this element (the product of the scales down to it).
    Vector2 CanvasScale() const;
    /// The canvas the element is drawn on: the nearest ancestor (or its own object) with one.
    Canvas* canvas() const;

    /// The parent's frame and mapping, for the layout walk.
    struct Frame {
        Rect local;     ///< the rectangle in its own (unscaled) units
        Vector2 offset, scale;  ///< canvas point = offset + scale × local point
    };
    Frame ResolveFrame() const;
};

} // namespace gw
