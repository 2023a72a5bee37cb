#pragma once
#include "platform/math/Vector2.h"

namespace gw {

/// Phase of a touch, numbered as the game's level data and scripts number them.
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// One finger on the screen during this frame. Positions are pixels from the bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  ///< movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    /// A control acted on this touch (a menu button, a panel's close button): no other
    /// control may act on it for the rest of its life, even one that a closing panel
    /// uncovers under it in the same frame.
    bool usedUp = false;
};

/// Keys the game reads as pressed-this-frame.
enum class Key : int { Back = 0, Escape = 1, Backspace = 2, Enter = 3, Count = 4 };

} // namespace gw
