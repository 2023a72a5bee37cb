#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;

/// Keeps a group of on-screen controls at its distance from the screen's left or right edge
/// on screens wider than the layout was drawn for. The controls are laid out in the units of
/// their orthographic camera, whose height is fixed, so a wider screen only adds room at the
/// sides: up to `layoutAspect` (16:9) nothing moves, beyond it the group moves outwards by
/// the added half-width, and a 19.5:9 phone keeps its corner groups in its corners.
///
/// The camera is the one that shows the group; the shift is worked out again when the screen
/// size changes, and added to whatever the group's own position is. A group inside another
/// anchored group keeps to its own edge: its parents' shifts are taken back.
class EdgeAnchor : public Component {
    GW_COMPONENT(EdgeAnchor)
public:
    int side = -1;                     ///< -1 the left edge, 1 the right edge
    float layoutAspect = 16.0f / 9.0f; ///< the widest screen the layout was drawn for

    void OnEnable() override;  ///< a group shown on a changed screen moves before it is drawn
    void OnUpdate() override;
    void ValidateLevelData() const override;

    /// World units the group moves outwards on a screen of `aspect` through a camera of
    /// half-height `orthographicSize`.
    static float ShiftFor(float aspect, float orthographicSize, float layoutAspect);

private:
    float shift_ = 0;  ///< local x added now
    int screenWidth_ = 0, screenHeight_ = 0;
    const Camera* camera_ = nullptr;
};

} // namespace gw
