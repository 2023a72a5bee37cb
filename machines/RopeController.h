#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Rope;

/// Sets up the hoist rope on its object and turns the arm controllers' reel input into the
/// rope's reel velocity. When created it lets the rope change its length (down to
/// `minJointCount` links, up to one link more than it was built with unless it was already
/// resizable) and makes the rope's last link, the reel, kinematic so that it follows the
/// reel point instead of hanging. A looped rope is left alone and the controller disables
/// itself.
class RopeController : public Component {
    GW_COMPONENT(RopeController)
public:
    int minJointCount = 3;    ///< fewest links the rope may shrink to
    float maxSpeed = 5;       ///< m/s; kept for level data, the reel input sets the speed
    float acceleration = 1;   ///< m/s², how fast the reel speed follows its target
    float dampening = 1;      ///< kept for level data; the reel brakes at kReelDamping
    Rope* rope = nullptr;     ///< the Rope on the same object, taken at creation

    /// The reel brakes at this rate (m/s²) whatever the level data says.
    static constexpr float kReelDamping = 9;

    /// Reel velocity = 2 × ropespeed (m/s): negative reels in (the hook rises), positive
    /// pays out, 0 stops.
    void myrope(float ropespeed);
    /// The rope is fully in: reeling in can raise the hook no further. A wind-up that reels
    /// in until the hook is back at its stowed height must also stop here, or it waits for
    /// ever when the hook settled lower than it was placed (a rope longer than the path it
    /// was built along) or rests on something.
    bool IsReeledIn() const;
    /// Puts the body on the rope's start end (the hook) straight below the reel, upright
    /// and at rest, where the rope at its shortest holds it, and lays the rope anew along
    /// that line. A machine moved without its hook (placed in a bay, at a stored pose)
    /// calls it: a rope laid across the gap would fling the hook and drag the machine.
    void HangBelowReel();

    void OnCreate() override;
    void OnUpdate() override;
    /// Needs a Rope on the same object.
    void ValidateLevelData() const override;
};

} // namespace gw
