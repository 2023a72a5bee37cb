#pragma once
#include "platform/input/Touch.h"

namespace gw {

class Transform;

/// The rules by which an on-screen control claims, tracks and releases one finger.
///
/// A held control keeps the id of its finger in an int slot (-1 when free). A press is the
/// began phase only, so a finger that slides onto a control does not press it. The slot's
/// own finger releases it with its ended or canceled phase, whatever its ray hit; the lift
/// of any other finger leaves it held. A new press by another finger overwrites the slot.
struct HeldControl {
    static constexpr int kFree = -1;
    static constexpr float kPressedScale = 0.9f;   ///< uniform local scale while held
    static constexpr float kReleasedScale = 1.2f;  ///< uniform local scale at rest

    static bool IsPress(const Touch& t) { return t.phase == TouchPhase::Began; }
    static bool IsLift(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
    /// A moved touch of the finger in the slot: it drives the control.
    static bool Tracks(int slot, const Touch& t) { return t.phase == TouchPhase::Moved && slot != kFree && t.fingerId == slot; }
    /// A lift of the finger in the slot: the control goes back to rest.
    static bool Releases(int slot, const Touch& t) { return IsLift(t) && slot != kFree && t.fingerId == slot; }

    /// The pressed and rest looks of pedals and steering buttons.
    static void ShowPressed(Transform* control);
    static void ShowReleased(Transform* control);
};

} // namespace gw
