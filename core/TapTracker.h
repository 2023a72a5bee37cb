#pragma once
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"

namespace gw {

class Collider;

/// Tells a tap from a swipe on the cards of a sliding menu. A press on a card is followed
/// until its finger lifts: when the finger never went further than kSlop screen heights from
/// where it came down, the press was a tap on that card; a finger that went further swiped
/// the strip, and the card is not pressed.
class TapTracker {
public:
    /// How far a tapping finger may wander, in screen heights (a hundredth of a phone's
    /// height is a few millimetres).
    static constexpr float kSlop = 0.02f;

    /// Follows a press of `card` by the touch's finger; a newer press replaces an older one.
    void Pressed(const Touch& touch, const Collider& card);
    /// Follows this frame's touches; returns the card tapped when its finger lifted this
    /// frame as a tap, nullptr otherwise. Call it once per frame after Pressed.
    const Collider* Follow(const Input& input, int screenHeight);
    /// Forgets the press being followed (the menu closed).
    void Clear() { finger_ = kNone; }

private:
    static constexpr int kNone = -1;
    int finger_ = kNone;
    const Collider* card_ = nullptr;  ///< compared by address only: it may be gone at the lift
    Vector2 start_;
    bool swiped_ = false;
};

} // namespace gw
