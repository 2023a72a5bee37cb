#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Transform;

/// On a gate's trigger volume: swings the barrier arm open when the player's vehicle or its
/// trailer (colliders tagged "Vehicle" or "Trailer") drives in, and shut once as many have
/// left as came in. Whichever motion started last owns the arm, so an entry while the arm
/// closes turns it back toward open from where it is.
class BarriersUpDown6 : public Component {
    GW_COMPONENT(BarriersUpDown6)
public:
    Transform* barrier = nullptr;  ///< the arm
    Vector3 direction;             ///< degrees: the open pose is the rotation from Euler angles -direction
    float speed = 40;              ///< degrees per second
    bool opening = false;
    bool closing = false;
    int EnterCount = 0;            ///< entries seen so far, never reset
    int ExitCount = 0;             ///< exits seen so far, never reset

    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;
    void ValidateLevelData() const override;

private:
    Routine Open();
    Routine Close();
    void TurnArmToward(Quaternion pose);
};

} // namespace gw
