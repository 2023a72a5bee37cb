#pragma once
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Transform;
class WheelCollider;

/// Draws an articulated machine (a wheel loader) bending at its frame joint while its
/// physics steers the front wheels as a car's. Its object stands on the upright pin, a child
/// of the rear frame, and carries the front frame's drawn parts. Each frame it turns about
/// the pin by the articulation angle that makes the same turn: the angle at which the front
/// frame's axle line and the rear axle line meet where the steered wheels' lines would. The
/// visual wheels of the front axle are carried round with it, keeping their spin and their
/// suspension's travel, and so are the front frame's parts that must stay children of the
/// vehicle elsewhere (the arm controller on its child 5). The frame is straight when the
/// level loads: that is where the carried parts' places on it are taken. Only drawn
/// objects move: the body, its colliders and its wheels stay
/// where physics has them.
class FrameArticulation : public Component {
    GW_COMPONENT(FrameArticulation)
public:
    std::vector<WheelCollider*> SteeredWheels;  ///< the front pair: their mean steer, their axle
    WheelCollider* RearWheel = nullptr;         ///< one wheel of the rear axle
    std::vector<Transform*> CarriedWheels;      ///< the front axle's visual wheels
    std::vector<Transform*> CarriedParts;       ///< moved as if they were this object's children
    float Angle = 0;                            ///< degrees the front frame is turned now (run time)

    /// The articulation angle, in degrees about up (positive turns the front toward +X), that
    /// turns a machine with its pin `front` metres behind the front axle and `rear` metres
    /// ahead of the rear axle about the same point as steering its front wheels by `steer`
    /// degrees with the frame straight.
    static float ArticulationAngle(float steer, float front, float rear);

    void ValidateLevelData() const override;
    void OnStart() override;
    void OnUpdate() override;

private:
    struct Place {
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Place> carried_;  ///< each carried part's pose in this object's axes
    // What the poses were last placed from: the steer, the rear frame's pose stamp and the
    // steered wheels' world poses. While none of them moves (a parked loader) nothing is written, so
    // the front frame's renderers can come to rest.
    bool placed_ = false;
    float steer_ = 0;
    uint64_t frameStamp_ = 0;
    std::vector<Place> wheelPoses_;
};

} // namespace gw
