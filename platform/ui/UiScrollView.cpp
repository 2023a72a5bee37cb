#include "platform/ui/UiScrollView.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace gw {

GW_REGISTER(UiScrollView) {
    type.Field("content", &UiScrollView::content)
        .Field("handle", &UiScrollView::handle)
        .Field("scrollPosition", &UiScrollView::scrollPosition);
}

void UiScrollView::FitContent() {
    if (!content) return;
    float height = content->size().y;
    if (auto* text = content->sceneObject().GetComponent<UiText>()) {
        // The width comes from the view; the height from the lines at that width.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->offsetMin.x = content->offsetMax.x = 0;
        content->offsetMax.y = 0;
        content->offsetMin.y = -1;
        height = text->PreferredHeight();
    }
    content->offsetMax.y = scrollPosition;
    content->offsetMin.y = scrollPosition - height;
}

float UiScrollView::scrollRange() {
    auto* view = sceneObject().GetComponent<UiRect>();
    if (!content || !view) return 0;
    FitContent();
    return std::max(0.0f, content->size().y - view->ResolveFrame().local.height);
}

void UiScrollView::ScrollBy(float dy) {
    scrollPosition = std::clamp(scrollPosition + dy, 0.0f, scrollRange());
    FitContent();
    PlaceHandle();
}

void UiScrollView::PlaceHandle() {
    auto* view = sceneObject().GetComponent<UiRect>();
    if (!handle || !content || !view) return;
    float total = content->size().y, shown = view->ResolveFrame().local.height;
    bool needed = total > shown && total > 0;
    if (handle->sceneObject().activeSelf() != needed) handle->sceneObject().SetActive(needed);
    if (!needed) return;
    // The handle spans the track as the view spans the content, from the top down.
    float top = 1 - scrollPosition / total;
    handle->anchorMin.y = top - shown / total;
    handle->anchorMax.y = top;
    handle->offsetMin.y = handle->offsetMax.y = 0;
}

void UiScrollView::OnUpdate() {
    // The view may have been resized (a new screen size, a new text): stay inside the range.
    ScrollBy(0);
}

} // namespace gw
