#pragma once
#include <limits>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class AICarRoute6;
class AudioSource;
class SceneObject;
class Transform;

/// The trigger volume in front of an AI car (the car's child 2): decides the car's speed and
/// passes it to the car's route. Markers tagged "SpeedUp" and "SpeedDown" accelerate the car
/// to MaxSpeed or slow it to 5; colliders tagged "AICAR" (other cars, red-light blockers)
/// stop it silently and "Vehicle" (the player) stops it with the horn. The car moves again,
/// from standstill, once the last blocker has left. Also spins the wheel meshes.
class AICarTrigger6 : public Component {
    GW_COMPONENT(AICarTrigger6)
public:
    AICarRoute6* MainRouteScript = nullptr;  ///< set by the route at creation
    int ThisCarsSeqNumber = 0;               ///< the car's index in its route, set by the route
    std::vector<Transform*> AllWheels;       ///< the children of the car's child 0, at first start
    SceneObject* BrakeLights = nullptr;       ///< the car's child 1, at first start
    float MaxSpeed = 10;                     ///< cruising speed, world units per second
    float SpeedIncreament = 0.5f;            ///< world units per second added every 0.3 s
    float CurrrentSpeed = 0;                 ///< the speed this car last gave its route
    bool FacingVehicle = false;              ///< something blocks the car
    int CollisionCount = 0;                  ///< blocking colliders inside the trigger
    AudioSource* HornSound = nullptr;        ///< on the topmost object of the hierarchy, at creation

    void AssignValues(AICarRoute6* Script, int SeqNumber);

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

private:
    Routine SpeedUp();
    Routine SlowDown(float minSpeed);
    void Block(bool withHorn);
    void PassSpeed();
    void SetBrakeLights(bool on);
    Transform* Car() const;

    /// The wheels' turn in one step, kept while the speed and step stay the same (a cruising
    /// car would otherwise work out the same rotation every step).
    float spinDegrees_ = std::numeric_limits<float>::quiet_NaN();
    Quaternion spin_;
};

} // namespace gw
