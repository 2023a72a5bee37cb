#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class Collider;
class RigidBody;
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
    /// Units: the radius of the sphere swept from the target to the camera, which holds the
    /// near plane's corners (0.3 ahead, 0.31 aside at 16:9) clear of every wall.
    static constexpr float kCameraRadius = 0.45f;
    static constexpr float kLiftStep = 0.25f; ///< units the camera rises at a time out of its own vehicle
    static constexpr int kMaxLifts = 40;
    static constexpr const char* kVehicleTag = "Vehicle";
    static constexpr float kThinExtent = 0.3f;  ///< units, half a thin thing's width
    static constexpr std::string_view kRigSuffix = "Rig";  ///< a vehicle's rig: TruckRig, CraneTruckRig
    static constexpr const char* kLoadTag = "LiftObject";  ///< a crane load's guide mark
    static constexpr float kNearRadius = 0.32f; ///< units: the near plane's reach round the camera

    void ChangeTarget(Transform* newtarget, float newdistance, bool fromdualmach);
    /// Follows `newtarget` at `newdistance`, seen from `yaw` degrees round from straight
    /// behind it (relative to its heading, whichever way it faces) and `pitch` degrees above:
    /// for a task that frames a scene around a point rather than chasing a vehicle.
    void ViewTarget(Transform* newtarget, float newdistance, float yaw, float pitch);

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

    /// Whether a collider belongs to what the camera follows: under the target, moving with
    /// the target's rigid body (the rest of the vehicle a crane's boom point sits on), or in
    /// the target's rig (its hook and rope).
    bool IsTargetPart(const Collider& c) const;

private:
    void Orbit(Vector2 delta, float dt);
    void Pinch(float fingerDistance, float dt);
    /// `wanted`, or the point short of the first solid thing (a building, another vehicle, a
    /// load) that a sphere the camera's size meets on its way from the point looked at, so that
    /// the camera never sees from inside one; then lifted clear of its own vehicle's box.
    Vector3 Unblocked(Vector3 focus, Vector3 wanted);
    /// The box round the followed vehicle's solid colliders, in its own frame, taken again
    /// when the target changes.
    void MeasureOwnBox();
    /// Inside the own box, grown by `margin` and the camera's radius.
    bool InOwnBox(Vector3 p, float margin = 0) const;
    /// What the orbit's yaw is measured from, taken when the target changes: the vehicle a
    /// part belongs to, the vehicle in a hook's rig, or a standing crane's foot.
    void FindHeadingReference();
    /// Degrees: the yaw the orbit offset `x` is added to.
    float Heading();
    /// A load riding on the followed vehicle (a free body within its box): looked past as the
    /// vehicle's own parts are, so that the view is not stopped at the cab by the parcels.
    bool IsCarried(const Collider& c) const;
    /// A rope link, a hook, a pole: thinner than kThinExtent × 2 across two axes. The view
    /// past one is hardly hidden, and a camera stopped by every rope link would sit on the
    /// truck's tail (the crane truck's hoist rope hangs a step behind it).
    static bool IsThin(const Collider& c);
    /// A crane's load (its first child the guide mark tagged kLoadTag, as every lifting
    /// level lays one out): the hook the camera follows is lowered right onto it, and a view
    /// stopped by it sat against the hook, its load filling the screen.
    static bool IsCraneLoad(const Collider& c);
    /// Whether a sphere the size of the near plane at p cuts into a solid collider.
    bool InSolid(Vector3 p);

    const Transform* measuredFor_ = nullptr; ///< the target the own box belongs to
    Transform* ownRoot_ = nullptr;           ///< the target's rigid body's object, or the target
    Transform* rig_ = nullptr;               ///< the nearest ancestor named "...Rig", if any
    const RigidBody* ownBody_ = nullptr;
    Vector3 ownMin_, ownMax_;                ///< in ownRoot_'s frame; min > max: none yet
    int measureTries_ = 0;                   ///< steps left to find the colliders in the simulation
    Transform* headingFrom_ = nullptr;
    bool outward_ = false;                   ///< heading: from beyond the target in to headingFrom_
    float lastHeading_ = 0;                  ///< degrees, kept while the heading cannot be read
    std::vector<Collider*> overlaps_;        ///< scratch of InSolid, kept from step to step
};

} // namespace gw
