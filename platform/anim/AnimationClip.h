#pragma once
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Transform;

/// The local pose an animated object had when its animation was created.
struct AnimationRestPose {
    Vector3 position;
    Vector3 scale{1, 1, 1};
    Quaternion rotation;
};

/// One key of an animated property: a value at a time.
struct AnimationKey {
    GW_STRUCT(AnimationKey)
    float time = 0;  ///< seconds from the clip start
    Vector3 value;
};

/// A clip that moves one object: keys for local scale, local position and local Euler
/// rotation (degrees), each interpolated linearly between its keys and held before the first
/// and after the last. A property without keys is left alone.
struct AnimationClip {
    GW_STRUCT(AnimationClip)
    std::string name;
    float length = 1;   ///< seconds
    bool loop = false;  ///< wrap around; otherwise the clip plays once and holds its end
    /// Keys are relative to the object's pose when the animation was created: scale values
    /// multiply the rest scale, positions add to the rest position, rotations follow the rest
    /// rotation. Otherwise keys are absolute local values.
    bool relative = false;
    std::vector<AnimationKey> scale;
    std::vector<AnimationKey> position;
    std::vector<AnimationKey> rotation;  ///< Euler degrees

    /// Writes the pose at `seconds` into the transform, given its rest pose.
    void Sample(float seconds, Transform& target, const AnimationRestPose& rest) const;
    /// The press pulse of a menu button: scale 1 → 0.9 → 1 over 0.25 s, relative.
    static AnimationClip Press();
};

} // namespace gw
