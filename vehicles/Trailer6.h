#pragma once
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class PlayerCar6;
class Transform;
class WheelCollider;

/// A trailer or towed body coupled to a vehicle: its first two wheels take the vehicle's
/// engine torque, and all its visible wheels turn like its first wheel.
class Trailer6 : public Component {
    GW_COMPONENT(Trailer6)
public:
    std::vector<WheelCollider*> ColliderWheels;  ///< at least two
    std::vector<Transform*> VisualWheels;
    Vector3 VisualWheelsPos;                     ///< scratch: wheel 0's world pose
    Quaternion VisualWheelsRot;
    int ArrayLength = 0;                         ///< count of VisualWheels
    PlayerCar6* MainTruckScript = nullptr;       ///< the pulling vehicle

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
};

} // namespace gw
