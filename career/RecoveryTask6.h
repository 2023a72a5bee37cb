#pragma once
#include <vector>

#include "career/CareerTask.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace gw {

class AudioSource;
class Collider;
class MainCamera6;
class PlayerCar6;
class RigidBody;
class Transform;
class VariableHolder6;
class WheelCollider;

/// The recovery task: a winch tows a broken-down vehicle while the player holds the
/// pull/push button with one finger. Each physics step the rope (its local z scale is its
/// length) looks at the towed car's tow point and reaches it; each step of the hold the towed body is
/// pushed along its own forward axis (backwards when unloading) and its visible wheels follow
/// the wheel colliders and turn. The parking trigger under the task object ends it. The
/// world camera frames the whole tow, the truck's winch end at its centre.
///
/// The button belongs to the finger that pressed it: another finger touching it meanwhile
/// neither takes it over nor releases it. Pausing or completing releases the button, so the
/// winch never runs on (or keeps sounding) without a finger on it. It completes once.
class RecoveryTask6 : public CareerTask {
    GW_COMPONENT(RecoveryTask6)
public:
    static constexpr float kCentreOfMassY = -1.07f;  ///< body-local height that keeps the towed car upright
    static constexpr float kWheelBrake = 5000;       ///< N·m on every towed wheel
    static constexpr float kWheelTurn = 120;         ///< degrees per second of winching
    static constexpr float kPressedScale = 0.8f;
    /// The world camera frames the tow from the side of the rope's winch end: the player's
    /// truck on one side, the towed vehicle coming in on the other.
    static constexpr float kCameraDistance = 15;  ///< units from the winch end
    static constexpr float kCameraYaw = 90;       ///< degrees round from behind the rope
    static constexpr float kCameraPitch = 20;     ///< degrees above

    AudioSource* NowPlay = nullptr;          ///< winch sound
    MainCamera6* MainCamScript = nullptr;
    VariableHolder6* VariableHolderScript = nullptr;
    SceneObject* PullPushButton = nullptr;
    Transform* PullPushButtonT = nullptr;
    Collider* PullPushButtonColl = nullptr;
    float RopeSpeed = 5;                     ///< level data; the rope's length follows the car (HoldRopeOnTheCar)
    float ConnVehicleSpeed = 50;             ///< towed body's speed per unit of step time
    int FingerId = -1;
    bool StopOperating = true;
    Transform* RopeToVehicle = nullptr;      ///< local z scale = length
    Transform* ConnVehicleT = nullptr;
    RigidBody* ConnVehicleRB = nullptr;
    std::vector<WheelCollider*> ColliderWheels;
    std::vector<Transform*> VisualWheels;
    Vector3 VisualWheelsPos;
    Quaternion VisualWheelsRot;
    int WheelsLength = 0;
    Transform* RotationToFollow = nullptr;   ///< what the rope looks at
    /// Where the player's truck works this tow: at the start it is put there (under the
    /// screen fade), since the recovery task does not drive the truck and the sites lie apart.
    /// Both or neither.
    RigidBody* PlayerVehicleRB = nullptr;
    Transform* PlayerVehicleSpot = nullptr;
    /// With the truck's driving component, the task begins with a drive: the truck is the
    /// player's to drive until it stands at PlayerVehicleSpot (its centre within kArriveAcross
    /// of the place's centre line and kArriveAlong along it, heading within kArriveAngle,
    /// slower than kArriveSpeed), then it is set square there and the winch starts. Without it, the truck is put there at once.
    PlayerCar6* PlayerCarScript = nullptr;
    SceneObject* PlayerVehicleSpotMarker = nullptr;  ///< shown while the truck is driven there
    /// The bay the towed car is winched into, shown once the winch starts: shown during the
    /// drive it is a second bay beside the truck's own, and the one a driver reaches first.
    SceneObject* DropOffMarker = nullptr;
    Transform* MiniMapTargetIcon = nullptr;         ///< the mini-map's target during the drive
    /// The truck counts as standing on its marked bay (3.2 by 7.4 units) when its centre is on
    /// the bay or just beside it: a round 3 units left a truck stopped on the bay's far half
    /// without its winch.
    static constexpr float kArriveAcross = 2;       ///< units sideways from the place's centre line
    static constexpr float kArriveAlong = 4.5f;     ///< units ahead of or behind the place
    static constexpr float kArriveAngle = 35;       ///< degrees off the place's heading
    static constexpr float kArriveSpeed = 1.5f;     ///< units per second
    bool Loading = false;                    ///< pulls the vehicle in
    bool Unloading = false;                  ///< lets the vehicle out

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void ValidateLevelData() const override;

    void JobDone();
    void PauseOperation() override;
    void ResumeOperation() override;

private:
    void Press(int finger);
    void Release();
    void FollowWheelColliders();
    bool DrivesThere() const;
    bool AtTheCar() const;
    void Arrive();
    void PlaceTruck();
    void BeginWinching();
    bool arriving_ = false;  ///< the truck is being driven to the car
    bool paused_ = false;
    /// The rope looks at the car's tow point and is as long as the way to it.
    void HoldRopeOnTheCar();
    /// Rope length change, push and wheel turn of one step: +1 loading, -1 unloading, 0 neither.
    int Direction() const;
    bool done_ = false;
};

} // namespace gw
