#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class Collider;
class RigidBody;
class Transform;
class WheelCollider;

/// The cabin view on the detailed interior: two look buttons turn the cabin camera left or
/// right while held and back to the middle when let go; the interior steering wheel follows
/// the front wheels and two needles show speed and revolutions. Runs only while the
/// interior is switched on, that is in the cabin view.
///
/// Children by index: 0 cabin camera, 1 steering wheel, 2 speed needle, 3 rev needle.
class InCarCamera6 : public Component {
    GW_COMPONENT(InCarCamera6)
public:
    Camera* ControlsCam = nullptr;          ///< from AssignValues
    Transform* ThisCabin = nullptr;         ///< own transform
    RigidBody* ThisRigidBody = nullptr;     ///< from AssignValues: the vehicle body
    WheelCollider* ColliderWheel = nullptr; ///< from AssignValues: the vehicle's wheel 0
    Collider* MoveLeftButtColl = nullptr;
    Collider* MoveRightButtColl = nullptr;
    float CamLeftLimit = -45;   ///< degrees, set when first started
    float CamRightLimit = 45;   ///< degrees, set when first started
    int FingerID = -1;          ///< finger slot of the look buttons
    Transform* InCarCam = nullptr;
    Transform* SteerWheel = nullptr;
    Transform* SpeedNeedle = nullptr;
    Transform* RevNeedle = nullptr;
    float Speedangle = 0;       ///< degrees
    float Revangle = 0;         ///< degrees
    int SteerOreintation = 1;   ///< sense of the interior wheel; -1 for road rollers

    static constexpr float kLookRate = 10;          ///< slerp factor per second
    static constexpr float kGaugeRate = 5;          ///< slerp factor per second of physics time
    static constexpr float kWheelTurnPerSteer = 10; ///< interior wheel degrees per steer degree
    static constexpr float kSpeedNeedleScale = 15;  ///< degrees per unit per second
    static constexpr float kRevNeedleScale = 50;    ///< degrees per unit per second
    static constexpr float kRevNeedleMax = 200;     ///< degrees
    static constexpr float kWheelTilt = 40;         ///< degrees
    static constexpr float kNeedleTilt = 30;        ///< degrees

    /// Stores the body, the wheel and the controls camera; the collider is not kept.
    void AssignValues(RigidBody* thisRB, WheelCollider* colliderwheel, Camera* controlscam, Collider* incarcamcoll);
    /// 1 looks right, -1 left, 0 back to the middle; any other value only stops the look.
    void RotateCameraNow(int RotateAxis);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    Routine Look(float yaw, bool endAtRest);
    RoutineId look_ = 0;
};

} // namespace gw
