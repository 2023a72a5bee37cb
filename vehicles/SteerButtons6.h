#pragma once
#include "vehicles/SteerControl.h"

namespace gw {

class Camera;
class Collider;
class Transform;
class VariableHolder6;

/// Left and right steering buttons: a held button turns the wheels at twice the maximum
/// angle per second, and a release starts the return to centre at 50 degrees per second.
/// The return waits while a button is held, so a quick correction turns the wheels as fast
/// as the first press did, and a new release restarts it rather than adding a second pull:
/// the wheels come back at the same pace however many taps came before.
class SteerButtons6 : public SteerControl {
    GW_COMPONENT(SteerButtons6)
public:
    float MaxSteerAngle = 0;  ///< degrees
    int SteerOrigin = 1;      ///< steering sense, 1 or -1
    Camera* ControlsCam = nullptr;
    VariableHolder6* VariableHolderScript = nullptr;
    Transform* LeftButton = nullptr;
    Transform* RightButton = nullptr;
    Collider* LeftButtonColl = nullptr;
    Collider* RightButtonColl = nullptr;
    int LeftButtFingTouch = -1;   ///< finger slot of the left button
    int RightButtFingTouch = -1;  ///< finger slot of the right button
    float SteerValue = 0;         ///< degrees

    static constexpr float kHeldRate = 2;       ///< multiples of MaxSteerAngle per second
    static constexpr float kReturnSpeed = 50;   ///< degrees per second

    /// Both slots take the given fingers; a button whose slot becomes free shows its rest
    /// scale; ControlsTouched is cleared (even while the other button is held) and one more
    /// return-to-centre routine starts.
    void Reset(int leftfing, int rightfing);

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    void TakeTags(const SteerTags& tags) override;
    void Press(int& slot, Transform* button, int finger);
    Routine SetSteerAngleToZero(unsigned generation);
    bool AnyHeld() const;
    unsigned returnGeneration_ = 0;  ///< counts resets; only the latest reset's return runs
};

} // namespace gw
