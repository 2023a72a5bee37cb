#pragma once
#include "platform/math/Vector2.h"
#include "vehicles/SteerControl.h"

namespace gw {

class Camera;
class Collider;
class Transform;
class VariableHolder6;

/// A drawn steering wheel turned by a finger circling its centre. The drawn wheel turns up
/// to half a turn either way, so that full lock (the wheel upside down, its mark at the
/// bottom) never looks like straight ahead; half a turn steers about the maximum angle of
/// the wheel tag. Released, it springs back to the centre in half a second, without
/// passing it.
class SteerWheel6 : public SteerControl {
    GW_COMPONENT(SteerWheel6)
public:
    float MaxSteerAngle = 0;    ///< steer degrees per degree of wheel turn (tag angle / 360)
    float SteerOrigin = 1;      ///< steering sense, 1 or -1
    Transform* SteerWheel = nullptr;
    Collider* SteerWheelColl = nullptr;
    Camera* ControlsCam = nullptr;
    VariableHolder6* VariableHolderScript = nullptr;
    Vector2 PivotPoint;         ///< pixels: screen position of the wheel's centre
    float Angle = 0;            ///< degrees, 0 <= a < 360: finger angle from screen up toward right
    float Angle1 = 0;           ///< degrees: finger angle at the previous step
    float Angle2 = 0;           ///< degrees: last angle step
    float FinalAngle = 0;       ///< degrees, -360 to 360: drawn wheel rotation
    Vector2 TouchPos;           ///< pixels: last touch position over the wheel
    Vector2 Dir;
    bool Returning = false;     ///< springing back to 0
    int FingerID = -1;

    static constexpr float kMaxTurn = 180;     ///< degrees of drawn wheel rotation either way
    static constexpr float kReturnSpeed = 360; ///< degrees per second

    void Reset();
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

    /// The angle step from `from` to `to` the short way round, in (-180, 180].
    static float FoldStep(float from, float to);

private:
    void TakeTags(const SteerTags& tags) override;
    void TouchStarted(int TouchID);
    void TouchMoved();
    float FingerAngle();
    void SetControlsTouched(bool touched);
};

} // namespace gw
