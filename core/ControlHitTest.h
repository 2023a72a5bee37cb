#pragma once
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace gw {

class Camera;
class Collider;

/// Which on-screen control a touch is on: a ray from the controls camera through the touch
/// position, cast against every layer but 2, nearest collider first.
///
/// The controls layer sits within a few units of its orthographic camera, so the ray is
/// short (10 units): colliders of the world behind the controls are never pressed.
///
/// A finger is not a point: a touch that begins just beside a control (within half of
/// Input::fingertipPixels() of it, through an orthographic camera) and on no other presses
/// the nearest, so a control drawn smaller than a fingertip on a phone is still a
/// fingertip's target. Moves, ends and exact hits are never widened.
///
/// An open panel (ModalPanel) covers what lies under its rectangle: there only colliders of
/// its order or higher are hit, the nearer ones of lower orders passed over.
struct ControlHitTest {
    static constexpr float kMaxDistance = 10;  ///< world units along the ray
    static constexpr int kMaxPassedOver = 8;   ///< colliders of lower orders one ray goes past

    /// The collider under the touch within kMaxDistance, or nullptr (also without a camera,
    /// and for a touch another control has used up).
    static Collider* Hit(Camera* controlsCam, const Touch& touch);
    /// The same test for a screen point with no distance limit, for the few buttons that
    /// react to the primary pointer rather than to touches.
    static Collider* HitUnbounded(Camera* camera, Vector2 screenPoint);
    /// Whether a touch that began this frame is on `button` (a one-tap button's press).
    static bool PressedThisFrame(Camera* controlsCam, const Collider* button);

private:
    static Collider* Cast(Camera* camera, Vector2 screenPoint, float maxDistance);
    /// The nearest collider a fingertip's disc at the screen point touches, or nullptr.
    static Collider* CastFingertip(Camera* camera, Vector2 screenPoint);
};

} // namespace gw
