#pragma once
#include <limits>
#include <optional>

#include "core/ControlHitTest.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/World.h"

namespace gw {

class Camera;
class Collider;
class Transform;

struct SlidingStrip;

/// Cards standing one pitch apart on a strip (the distance between its first two entries): a
/// strip let go between its bounds comes to rest on a card, never half-way. A swipe of more
/// than kTurnShare of a card goes on to the next card in its direction (a flick turns one
/// card), a longer drag to the card nearest to where it was let go; as a press stops a
/// running slide, strokes in a row turn a card each.
struct CardRest {
    static constexpr float kTurnShare = 0.2f;

    float pitch = 0;     ///< strip units between two cards (0: fewer than two cards)
    int count = 0;       ///< cards on the strip
    int rest = 0;        ///< the card the strip rests on or slides to
    float dragFrom = 0;  ///< the strip's x when the finger came down

    /// The cards of a strip whose children are its entries.
    static CardRest Of(const Transform& strip);
    /// Index of the card nearest to strip x, within the cards the bounds hold.
    int Nearest(const SlidingStrip& bounds, float x) const;
    /// Let go at strip x inside the bounds: the x of the card it comes to rest on, which
    /// becomes the resting card; none without cards or when it is there already.
    std::optional<float> Released(const SlidingStrip& bounds, float x);
};

/// What the sideways-dragged menus share (the levels, vehicles and level-photo strips): a
/// drag moves the strip against the finger, a release beyond a bound slides it back with
/// easing, and the slide lands exactly on the bound once it is close.
struct SlidingStrip {
    static constexpr float kDragGain = -0.3f;   ///< strip units per pixel and second
    static constexpr float kEase = 3;           ///< lerp factor per second of the slide
    static constexpr float kLowerSnap = -0.03f; ///< a slide to the lower bound lands once above
    static constexpr float kLanding = 1e-4f;    ///< a slide closer than this lands on its target

    float lower = 0;
    float upper = 27;
    float upperSnap = 26.7f;  ///< a slide to the upper bound lands once below this
    bool dragsWorld = false;  ///< the drag moves the world position (else the local one)

    /// The coordinate after a drag of dx pixels in a frame of dt seconds.
    static float Dragged(float x, float dx, float dt) { return x + (dx + dx) * (dt * kDragGain); }
    /// The slide's next x toward target.
    float Eased(float x, float target, float dt) const;
    /// Where a strip released at world x slides to; none inside the bounds.
    std::optional<float> ReleaseTarget(float worldX) const;
    /// Eases the strip's world x to target, once per frame, until it lands.
    static Routine Slide(SlidingStrip bounds, Transform& strip, float target, const World& world);
    /// The easing of a slide to a card inside the bounds: the bounds' landing rules are for a
    /// strip coming back from beyond them, so a card at a bound is eased to like any other.
    SlidingStrip ToACard() const {
        constexpr float far = std::numeric_limits<float>::infinity();
        return {-far, far, -far, dragsWorld};
    }
    /// Moves the strip by a drag in the configured space, keeping y and setting z to 0.
    void Drag(Transform& strip, float dx, float dt) const;

    /// One frame of touches on a strip: onBegan(touch, hit) for each began touch whose ray
    /// hits; a moved touch of `fingerId` that hits drags the strip; a release of `fingerId`
    /// anywhere starts the slide back inside the bounds, or, on a strip of `cards`, to the
    /// card it comes to rest on. `fingerId` is read after onBegan, which may take the drag;
    /// the slide started, if any, is kept in `slide`.
    template <class F>
    void Update(Component& owner, Transform& strip, Camera* controlsCam, const int& fingerId, F&& onBegan,
                CardRest* cards = nullptr, RoutineId* slide = nullptr) const {
        World& world = owner.world();
        const Input& input = world.input();
        for (int i = 0; i < input.touchCount(); ++i) {
            const Touch& touch = input.GetTouch(i);
            if (Collider* hit = ControlHitTest::Hit(controlsCam, touch)) {
                if (touch.phase == TouchPhase::Began) {
                    onBegan(touch, *hit);
                    if (cards) cards->dragFrom = strip.position().x;
                } else if (touch.phase == TouchPhase::Moved && touch.fingerId == fingerId) {
                    Drag(strip, touch.deltaPosition.x, world.time().deltaTime);
                }
            }
            const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            if (!released || touch.fingerId != fingerId) continue;
            const float x = strip.position().x;
            std::optional<float> target = ReleaseTarget(x);
            const bool toABound = target.has_value();
            if (cards && toABound) cards->rest = cards->Nearest(*this, *target);
            else if (cards) target = cards->Released(*this, x);
            if (!target) continue;
            const RoutineId started = owner.StartRoutine(Slide(toABound ? *this : ToACard(), strip, *target, world));
            if (slide) *slide = started;
        }
    }
};

} // namespace gw
