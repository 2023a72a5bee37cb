/*
 * Keeps the canvases in drawing order and routes touches, pointer presses and the wheel to the
 * interface elements under them. FrameStart drives the input: it first moves or ends the presses
 * under way, then claims the touches that begin on a raycast target, and turns to the bare pointer
 * only when no touch began. These paths find their target through HitTest, which walks elements in
 * drawing order, so what is on top answers. presses_ ties a finger to its button and scroll view
 * from one frame to the next. The font and sprites load on first use and are then kept.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/io/Log.h"
#include "platform/render/CameraSystem.h"
#include "platform/scene/Resources.h"
#include "platform/scene/World.h"
#include "platform/ui/FontFiles.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiMask.h"
#include "platform/ui/UiScrollView.h"

namespace gw {

namespace {
/// Canvas units a finger may move on a button before the press counts as a drag.
constexpr float kDragSlop = 24;
/// Canvas units one mouse-wheel notch scrolls.
constexpr float kWheelStep = 80;

// Without an overlap the size is held at zero instead of going negative: spans 0 to 100 and 150 to
// 200 give x0 = 150 and x1 = 100, so a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Finds the nearest enabled T on the object or above it, so a hit on an image inside a button
// reaches the button. A disabled one is passed over and the climb goes on. It stops after the
// first object with a Canvas, which is itself still searched.
template <class T> T* InSelfOrParents(SceneObject& o) {
    for (Transform* t = &o.transform(); t; t = t->parent()) {
        if (auto* c = t->sceneObject().GetComponent<T>(); c && c->isActiveAndEnabled()) return c;
        if (t->sceneObject().GetComponent<Canvas>()) break;
    }
    return nullptr;
}
} // namespace

UiSystem::UiSystem(World& world) : WorldSystem(world) {}
UiSystem::~UiSystem() = default;

// An enableOrder_ of 0 marks a canvas that is not in the list, so a second Add or Remove does
// nothing. A canvas removed and added again gets a new, higher number and is drawn above others of
// the same sortingOrder.
void UiSystem::Add(Canvas& canvas) {
    if (canvas.enableOrder_ != 0) return;
    canvas.enableOrder_ = nextEnableOrder_++;
    canvases_.push_back(&canvas);
    sorted_ = false;
}

void UiSystem::Remove(Canvas& canvas) {
    if (canvas.enableOrder_ == 0) return;
    canvas.enableOrder_ = 0;
    std::erase(canvases_, &canvas);
}

void UiSystem::SortCanvases() {
    // Insertion sort: a handful of canvases, and it allocates nothing.
    auto before = [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder || (a->sortingOrder == b->sortingOrder && a->enableOrder_ < b->enableOrder_);
    };
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && before(canvases_[j], canvases_[j - 1]); --j) std::swap(canvases_[j], canvases_[j - 1]);
    sorted_ = true;
}

const std::vector<Canvas*>& UiSystem::canvases() {
    // Sorting orders may change at any time; the check is a pass over a handful.
    SortCanvases();
    return canvases_;
}

Rect UiSystem::WholeCanvas(Canvas& canvas) {
    Vector2 s = canvas.size();
    return {0, 0, s.x, s.y};
}

// The clip handed to the element's children: a mask cuts what is below it, not the element it sits
// on, and nested masks narrow the clip step by step.
Rect UiSystem::ClipOf(UiRect& element, const Rect& clip) {
    auto* mask = element.sceneObject().GetComponent<UiMask>();
    return mask && mask->isActiveAndEnabled() ? Intersect(clip, element.CanvasRect()) : clip;
}

UiImage* UiSystem::HitTest(Vector2 screenPoint) {
    const auto& list = canvases();
    // The list is in drawing order, so the search runs from its end and the first canvas with a
    // hit is the topmost one.
    for (size_t i = list.size(); i-- > 0;) {
        Canvas& canvas = *list[i];
        // At a scale factor of 2 the pixel (200, 100) is the canvas point (100, 50).
        Vector2 p = screenPoint / canvas.scaleFactor();
        UiImage* top = nullptr;
        ForEachElement(canvas, [&](UiRect& element, const Rect& clip) {
            auto* image = element.sceneObject().GetComponent<UiImage>();
            if (!image || !image->raycastTarget || !image->isActiveAndEnabled()) return;
            if (clip.Contains(p) && element.CanvasRect().Contains(p)) top = image;  // later ones draw on top
        });
        if (top) return top;
    }
    return nullptr;
}

std::optional<Vector2> UiSystem::ScreenPointOf(SceneObject& object) {
    auto* element = object.GetComponent<UiRect>();
    Canvas* canvas = element ? element->canvas() : nullptr;
    if (!canvas || !canvas->isActiveAndEnabled()) return std::nullopt;
    return element->CanvasRect().center() * canvas->scaleFactor();
}

namespace {

// The cameras ask the interface layer first where an object is on screen: its elements are
// where their canvas draws them.
std::optional<Vector2> InterfacePointOf(World& world, SceneObject& object) {
    UiSystem* ui = world.findSystem<UiSystem>();
    return ui ? ui->ScreenPointOf(object) : std::nullopt;
}

[[maybe_unused]] const bool kAnswersForTheCameras = (CameraSystem::interfacePointOf = &InterfacePointOf, true);

} // namespace

// ---- touches ---------------------------------------------------------------------------

void UiSystem::FrameStart() {
    Input& input = world().input();
    TrackPresses();
    bool touchBegan = false;
    // Claiming moves touches out of the list: walk it by finger ids taken first.
    for (size_t i = 0; i < input.touches().size();) {
        const Touch& t = input.touches()[i];
        if (t.phase != TouchPhase::Began || !HitTest(t.position)) {
            touchBegan |= t.phase == TouchPhase::Began;
            ++i;
            continue;
        }
        touchBegan = true;
        if (input.pointerPressedThisFrame() && input.pointerPosition() == t.position) input.ClaimPointerPress();
        BeginPress(t.fingerId, t.position);
        input.Claim(t.fingerId);
    }
    if (!touchBegan) PointerOnlyPress();
    if (input.scrollThisFrame() != 0) WheelScroll();
}

void UiSystem::WheelScroll() {
    UiImage* hit = HitTest(world().input().pointerPosition());
    if (!hit) return;
    // Turning the wheel away from the player goes back up the text, towards the player reads on.
    if (auto* scroll = InSelfOrParents<UiScrollView>(hit->sceneObject()))
        scroll->ScrollBy(-world().input().scrollThisFrame() * kWheelStep);
}

// Expects a position where HitTest finds a target, which FrameStart checks first. A press with
// neither a button nor a scroll view is recorded as well.
void UiSystem::BeginPress(int finger, Vector2 position) {
    UiImage* hit = HitTest(position);
    Press press{finger, InSelfOrParents<UiButton>(hit->sceneObject()), InSelfOrParents<UiScrollView>(hit->sceneObject())};
    if (press.button && !press.button->interactable) press.button = nullptr;
    if (press.button) press.button->pressed_ = true;
    presses_.push_back(press);
}

void UiSystem::TrackPresses() {
    Input& input = world().input();
    for (size_t i = 0; i < presses_.size();) {
        Press& press = presses_[i];
        const Touch* t = nullptr;
        for (const Touch& c : input.claimedTouches())
            if (c.fingerId == press.finger) t = &c;
        // A finger that has vanished from the claimed touches counts as canceled, so its button is
        // let go without a click.
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
            EndPress(press, t ? t->position : Vector2{}, !t || t->phase == TouchPhase::Canceled);
            presses_.erase(presses_.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (t->phase == TouchPhase::Moved) {
            auto* view = press.scroll ? press.scroll->sceneObject().GetComponent<UiRect>() : nullptr;
            Canvas* canvas = view ? view->canvas() : nullptr;
            float scale = canvas ? canvas->scaleFactor() : 1;
            // Adds up the path, not the distance from the start: 15 units right and 15 back make
            // 30, which is past kDragSlop. Dividing by the scale turns pixels into canvas units,
            // so the limit feels the same on any screen density.
            press.dragged += t->deltaPosition.magnitude() / scale;
            if (press.scroll) press.scroll->ScrollBy(t->deltaPosition.y / scale);
            if (press.dragged > kDragSlop && press.scroll && press.button) {
                press.button->pressed_ = false;
                press.button = nullptr;  // a drag scrolls instead of clicking
            }
        }
        ++i;
    }
}

void UiSystem::EndPress(Press& press, Vector2 position, bool canceled) {
    UiButton* button = press.button;
    if (!button) return;
    button->pressed_ = false;
    UiImage* hit = canceled ? nullptr : HitTest(position);
    // A click needs the release over the same button, tested afresh because the layout or a mask
    // may have changed since the press.
    if (hit && InSelfOrParents<UiButton>(hit->sceneObject()) == button) button->Click();
}

// Clicks at once on the press, since no finger is followed to its release here.
void UiSystem::PointerOnlyPress() {
    Input& input = world().input();
    if (!input.pointerPressedThisFrame()) return;
    UiImage* hit = HitTest(input.pointerPosition());
    if (!hit) return;
    input.ClaimPointerPress();
    if (auto* button = InSelfOrParents<UiButton>(hit->sceneObject()); button && button->interactable) button->Click();
}

void UiSystem::OnComponentDestroyed(Component& component) {
    if (auto* c = dynamic_cast<Canvas*>(&component)) Remove(*c);
    // Presses last over several frames and hold bare pointers; clearing them here lets the finger
    // go on without its button or view.
    for (Press& p : presses_) {
        if (p.button == &component) p.button = nullptr;
        if (p.scroll == &component) p.scroll = nullptr;
    }
}

// ---- font and sprites ------------------------------------------------------------------

UiFont* UiSystem::font() {
    // Tried only once: a failure is kept as nullptr, so later calls neither read the files nor log
    // again.
    if (fontTried_) return font_.get();
    fontTried_ = true;
    std::string why;
    auto files = world().resources().Load<FontFiles>(FontFiles::kAsset, &why);
    for (const std::string& file : files ? files->files : std::vector<std::string>{}) {
        font_ = UiFont::Load(file, files->face, &why);
        if (font_) return font_.get();
    }
    Log::Error("interface text: no font could be loaded (" + why + "); text has no layout");
    return nullptr;
}

const UiSprite& UiSystem::Sprite(const std::string& asset) {
    auto it = sprites_.find(asset);
    if (it != sprites_.end()) return it->second;
    UiSprite sprite;
    if (!asset.empty())
        if (auto loaded = world().resources().Load<UiSprite>(asset)) sprite = *loaded;  // a failure is logged
    // A path that fails to load is stored too, as a default UiSprite, and is not tried again. Map
    // nodes do not move when others are added, so references returned earlier stay valid.
    return sprites_.emplace(asset, sprite).first->second;
}

} // namespace gw
