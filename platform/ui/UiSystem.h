#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/render/Rect.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/WorldSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSprite.h"

namespace gw {

class Canvas;
class SceneObject;
class UiButton;
class UiFont;
class UiImage;
class UiRect;
class UiScrollView;

/// The interface layer of a World: its canvases, the interface font and sprites, and the
/// touches on it. At the start of every frame, before any game callback, each touch that
/// begins on an interface raycast target is claimed (Input::Claim), and so is the pointer
/// press with it, so a 3D control under a panel or button never sees it. Claimed touches
/// press buttons (a click when the finger lifts on the same button) and drag scroll views;
/// the mouse wheel scrolls the view under the pointer.
///
/// Works the same headless: layout, hit tests and clicks need no window.
class UiSystem : public WorldSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    /// Enabled canvases of active objects, lowest sortingOrder first (the drawing order).
    const std::vector<Canvas*>& canvases();

    /// Calls visit for every element of the canvas in drawing order (parents before
    /// children, children in order), with the screen-space rectangle it is clipped to
    /// (canvas units). Elements of switched-off objects are skipped with their children.
    template <class Visit> void ForEachElement(Canvas& canvas, Visit&& visit);

    /// The topmost raycast target under a screen point (pixels), or nullptr.
    UiImage* HitTest(Vector2 screenPoint);
    /// Where an interface element appears on screen (the centre of its rectangle), if it is one.
    std::optional<Vector2> ScreenPointOf(SceneObject& object);

    /// The interface font (asset "Desktop/Fonts"), nullptr when none loads (logged once).
    UiFont* font();
    /// A sprite asset by path; a missing one is logged once and a plain rectangle is used.
    const UiSprite& Sprite(const std::string& asset);

    void FrameStart() override;
    void OnComponentDestroyed(Component& component) override;

private:
    struct Press {
        int finger = -1;
        UiButton* button = nullptr;
        UiScrollView* scroll = nullptr;
        float dragged = 0;  ///< canvas units moved since the press
    };
    void BeginPress(int finger, Vector2 position);
    void TrackPresses();
    void EndPress(Press& press, Vector2 position, bool canceled);
    void PointerOnlyPress();
    void WheelScroll();
    void SortCanvases();
    template <class Visit> static void VisitChildren(Transform& parent, const Rect& clip, Visit& visit);
    static Rect ClipOf(UiRect& element, const Rect& clip);
    static Rect WholeCanvas(Canvas& canvas);

    std::vector<Canvas*> canvases_;
    bool sorted_ = true;
    int nextEnableOrder_ = 1;
    std::vector<Press> presses_;
    std::unique_ptr<UiFont> font_;
    bool fontTried_ = false;
    std::unordered_map<std::string, UiSprite> sprites_;
};

template <class Visit> void UiSystem::ForEachElement(Canvas& canvas, Visit&& visit) {
    VisitChildren(canvas.transform(), WholeCanvas(canvas), visit);
}

template <class Visit> void UiSystem::VisitChildren(Transform& parent, const Rect& clip, Visit& visit) {
    for (int i = 0; i < parent.childCount(); ++i) {
        SceneObject& child = parent.GetChild(i)->sceneObject();
        if (!child.activeInHierarchy() || child.destroyed()) continue;
        auto* element = child.GetComponent<UiRect>();
        if (!element) continue;
        visit(*element, clip);
        VisitChildren(child.transform(), ClipOf(*element, clip), visit);
    }
}

} // namespace gw
