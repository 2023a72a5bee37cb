#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class Transform;
class VariableHolder6;

/// The world camera: follows one target from behind and above at the distance its caller
/// gives, orbits with one finger and pinches closer or farther with two. Touches are ignored
/// while a control, pedal or menu is in use (VariableHolder6::SomethingTouched).
///
/// The sign of DirVector.z selects the orbit mode: negative puts the camera behind the
/// target (pitch 0 to 85), positive in front of it (pitch -85 to 0, for a negative distance).
class MainCamera6 : public Component {
    GW_COMPONENT(MainCamera6)
public:
    VariableHolder6* VariableHolderScript = nullptr;
    Transform* Target = nullptr;   ///< what the camera follows; none: it stands still
    Camera* ControlsCam = nullptr; ///< kept for level data; the camera logic does not use it
    Transform* MaincamT = nullptr; ///< own transform, set when first started
    float MinPinchZoomDist = 4;    ///< units
    float MaxPinchZoomDist = 10;   ///< units
    float x = 0;                   ///< degrees: yaw offset, added to the target's yaw
    float y = 0;                   ///< degrees: pitch
    float prevDist = 0;            ///< pixels: finger distance in the previous pinch frame
    float curDist = 0;             ///< pixels: finger distance in this pinch frame
    float Distance = 0;            ///< units: the last distance given to ChangeTarget
    /// Units above the target's origin that the camera circles and looks at: a tall vehicle
    /// seen from a low chase camera hides the road ahead, so a level lifts the view over it.
    float TargetHeight = 0;
    float StartPitch = 10;         ///< degrees: the pitch a new target is first seen from
    Quaternion WantedRot;
    Vector3 WantedPos;
    Vector3 DirVector;             ///< offset from the target before rotation: (0, 0, z)

    static constexpr float kOrbitSpeed = 15;  ///< degrees per pixel per second of finger travel
    static constexpr float kPinchSpeed = 15;  ///< units per second while the fingers move
    static constexpr float kMaxPitch = 85;    ///< degrees
    static constexpr float kFollowRate = 5;   ///< slerp factor per second of physics time
    static constexpr float kClearance = 0.4f; ///< units kept between the camera and a wall
    static constexpr int kBlockerCasts = 6;   ///< triggers and the target's own parts looked past

    void ChangeTarget(Transform* newtarget, float newdistance, bool fromdualmach);
    /// Follows `newtarget` at `newdistance`, seen from `yaw` degrees round from straight
    /// behind it (relative to its heading, whichever way it faces) and `pitch` degrees above:
    /// for a task that frames a scene around a point rather than chasing a vehicle.
    void ViewTarget(Transform* newtarget, float newdistance, float yaw, float pitch);

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    void Orbit(Vector2 delta, float dt);
    void Pinch(float fingerDistance, float dt);
    /// `wanted`, or the point short of the first solid thing (a building, another vehicle)
    /// between the point looked at and it, so that the camera never sees from inside one.
    Vector3 Unblocked(Vector3 focus, Vector3 wanted);
    bool IsTargetPart(const Transform& t) const;
};

} // namespace gw
