#pragma once
#include "vehicles/SteerControl.h"

namespace gw {

class Camera;
class Collider;
class Renderer;
class Transform;
class VariableHolder6;

/// A thumb slid along a horizontal bar: the thumb's offset from the bar's centre, as a
/// fraction of half the bar, is the share of the maximum steer angle (left is positive).
/// Released, the thumb jumps back to its rest position.
class TwoWayJoystick6 : public SteerControl {
    GW_COMPONENT(TwoWayJoystick6)
public:
    float MaxSteerAngle = 0;  ///< degrees
    int SteerOrigin = 1;      ///< steering sense, 1 or -1
    Transform* Thumb = nullptr;
    Collider* ThumbColl = nullptr;
    Camera* ControlsCam = nullptr;
    VariableHolder6* VariableHolderScript = nullptr;
    float MaxLeft = 0;    ///< world x of the bar's left end, from its bounds when first started
    float MaxRight = 0;   ///< world x of the bar's right end
    float Center = 0;     ///< world x of the bar's centre
    float CentDist = 0;   ///< world units: half the bar's width
    float SteerValue = 0; ///< -1 to 1
    Transform* Bar = nullptr;
    Renderer* BarRenderer = nullptr;
    int FingerID = -1;

    /// Thumb back to its local origin, slot free, no steering.
    void Reset();

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    void TakeTags(const SteerTags& tags) override;
    void DragThumb(Vector2 screenPoint);
};

} // namespace gw
