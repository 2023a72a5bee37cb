#pragma once
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class CarTask6;
class DualMachTask6;
class RecoveryTask6;
class Collider;

/// The parking area of a task: a trigger, a child of the task object, that completes the
/// task when exactly NeedCollisions of the vehicle's "Parking" colliders are inside. The task
/// object's tag says which kind it completes: "Car…" a drive task, "Dual…" a dual-machine
/// task, "Reco…" a recovery task; any other tag completes nothing.
class CarTaskComp6 : public Component {
    GW_COMPONENT(CarTaskComp6)
public:
    static constexpr std::string_view kParkingTag = "Parking";

    int NeedCollisions = 2;      ///< vehicle colliders that must be inside
    int CollisionCount = 0;      ///< vehicle colliders inside now
    CarTask6* CarTaskScript = nullptr;            ///< found at creation by the parent's tag
    DualMachTask6* DualMachTaskScript = nullptr;  ///< found at creation by the parent's tag
    RecoveryTask6* RecoveryTaskScript = nullptr;  ///< found at creation by the parent's tag
    SceneObject* FakeVehicle = nullptr;            ///< static copy shown at completion
    Transform* ConnectedVehicle = nullptr;        ///< the real vehicle
    Transform* EndParent = nullptr;               ///< the vehicle's parent after completion

    void OnCreate() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

private:
    void Complete();
};

} // namespace gw
