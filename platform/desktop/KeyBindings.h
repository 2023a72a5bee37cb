#pragma once
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// One on-screen control a key can hold: the scene object found by name, pressed at the
/// point where it appears on screen, then optionally dragged by an offset (a joystick thumb)
/// or circled around that point while held (a steering wheel turned by the finger).
struct KeyTarget {
    GW_STRUCT(KeyTarget)
    /// Screen height, in pixels, that `drag` and `radius` are given for; on another screen
    /// they scale with its height, as the controls do.
    static constexpr float kReferenceHeight = 1080;

    std::string object;
    Vector2 drag;        ///< pixels moved after the press, right and up; zero: no drag
    float turn = 0;      ///< degrees per second the finger circles the control, clockwise; zero: none
    float radius = 60;   ///< pixels from the control's centre of a circling finger (starts on top)
};

/// Keys that press and hold a control as a finger while any of them is down. The targets
/// are tried in order; the first active object that a camera shows is pressed.
struct KeyHold {
    GW_STRUCT(KeyHold)
    std::vector<std::string> keys;  ///< SDL key names ("Up", "W", "Space") or "Pad:" button names
    std::vector<KeyTarget> targets;
};

/// The desktop's keyboard and gamepad layout, the asset "Desktop/KeyBindings"
/// (docs/controls.md).
struct KeyBindings {
    GW_STRUCT(KeyBindings)
    std::vector<KeyHold> holds;
    std::vector<std::string> tiltLeft;   ///< keys that tilt the device to the left
    std::vector<std::string> tiltRight;
    std::vector<std::string> back;       ///< keys that act as the back key
    float tilt = 0.5f;                   ///< g of sideways acceleration while a tilt key is down
    float padDeadZone = 0.15f;           ///< fraction of the stick's travel ignored around its centre

    static constexpr const char* kAsset = "Desktop/KeyBindings";
};

} // namespace gw
