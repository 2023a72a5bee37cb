/*
 * Follows one finger from its press to its lift and reports the card only if the finger stayed
 * close to its starting point.
 */
#include "core/TapTracker.h"

namespace gw {

void TapTracker::Pressed(const Touch& touch, const Collider& card) {
    finger_ = touch.fingerId;
    card_ = &card;
    start_ = touch.position;
    swiped_ = false;
}

const Collider* TapTracker::Follow(const Input& input, int screenHeight) {
    if (finger_ == kNone) return nullptr;
    const Touch* touch = input.FindTouch(finger_);
    if (!touch) {
        Clear();  // the finger is gone without a lift the menu saw (input reset)
        return nullptr;
    }
    // On a screen 1000 pixels high the limit is 20 pixels.
    const float slop = kSlop * static_cast<float>(screenHeight);
    // Stays set once passed, so returning to the start does not make a swipe a tap.
    if (Vector2::Distance(touch->position, start_) > slop) swiped_ = true;
    if (touch->phase == TouchPhase::Canceled) {
        Clear();
        return nullptr;
    }
    if (touch->phase != TouchPhase::Ended) return nullptr;
    // Clear resets only the finger, so swiped_ and card_ are still valid below.
    Clear();
    return swiped_ ? nullptr : card_;
}

} // namespace gw
