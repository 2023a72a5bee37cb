#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class UiRect;
class UiText;

/// A vertically scrolling view: a finger (or the mouse) dragged over it moves its content
/// element up and down, between its top edge at the view's top and its bottom edge at the
/// view's bottom. The content is anchored to the view's top and stretched across its width;
/// a text content is given the height its wrapped lines need.
class UiScrollView : public Component {
    GW_COMPONENT(UiScrollView)
public:
    UiRect* content = nullptr;
    /// Optional: an element inside a track that shows which part of the content is in view;
    /// hidden when everything fits.
    UiRect* handle = nullptr;
    float scrollPosition = 0;  ///< canvas units the content is moved up, 0 at the top

    /// Moves the content by a drag of dy canvas units (y up), clamped to its range.
    void ScrollBy(float dy);
    /// How far the content can move: its height less the view's, never below 0.
    float scrollRange();

    void OnUpdate() override;

private:
    void FitContent();
    void PlaceHandle();
};

} // namespace gw
