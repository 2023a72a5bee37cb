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
    /// anywhere starts the slide back inside the bounds.
    template <class F>
    void Update(Component& owner, Transform& strip, Camera* controlsCam, int fingerId, F&& onBegan) const {
        World& world = owner.world();
        const Input& input = world.input();
        for (int i = 0; i < input.touchCount(); ++i) {
            const Touch& touch = input.GetTouch(i);
            if (Collider* hit = ControlHitTest::Hit(controlsCam, touch)) {
                if (touch.phase == TouchPhase::Began) onBegan(touch, *hit);
                else if (touch.phase == TouchPhase::Moved && touch.fingerId == fingerId)
                    Drag(strip, touch.deltaPosition.x, world.time().deltaTime);
            }
            const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            if (released && touch.fingerId == fingerId)
                if (std::optional<float> target = ReleaseTarget(strip.position().x))
                    owner.StartRoutine(Slide(*this, strip, *target, world));
        }
    }
};

} // namespace gw
