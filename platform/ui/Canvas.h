#pragma once
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// A screen-space interface layer drawn over every camera, and its scaler: the canvas is
/// laid out in canvas units that map to the screen by scaleFactor(). The scaler blends the
/// width ratio and the height ratio to the reference resolution in log space by
/// matchWidthOrHeight (0 follows the width, 1 the height; the blend factor is clamped to
/// [0, 1], so a value below 0 follows the width).
///
/// Canvases draw in sortingOrder (higher on top) and the topmost takes the touch.
class Canvas : public Component {
    GW_COMPONENT(Canvas)
public:
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas in canvas units: the screen divided by scaleFactor().
    Vector2 size() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    int enableOrder_ = 0;
};

} // namespace gw
