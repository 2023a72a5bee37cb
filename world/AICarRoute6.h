#pragma once
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class SceneObject;
class RigidBody;
class Transform;

/// One closed loop of AI traffic: owns its waypoints and its cars and drives every car along
/// the loop in the physics step. Each car's speed is decided by the AICarTrigger6 in front
/// of it, which passes it here with SetCarSpeed.
///
/// Layout by child index (docs/traffic.md): child 0 holds the waypoints in driving order,
/// child 1 the cars. Each car has a rigid body moved by position and rotation; its child 0
/// holds the wheel meshes, child 1 the brake lights, child 2 the AICarTrigger6 with its
/// trigger collider, child 3 the headlights. The lists below are built at creation.
class AICarRoute6 : public Component {
    GW_COMPONENT(AICarRoute6)
public:
    AICarRoute6* ThisScript = nullptr;
    std::vector<Transform*> WayPoints;
    std::vector<Vector3> WayPointsPos;        ///< world positions, taken once at creation
    int TotalWayPoints = 0;
    std::vector<float> CheckDistanceArray;    ///< scratch of the nearest-waypoint search
    std::vector<RigidBody*> CarsRB;
    std::vector<Transform*> CarsT;
    std::vector<SceneObject*> CarsHeadLights;  ///< each car's child 3 (nullptr without one)
    int TotalCars = 0;
    std::vector<int> CarsNextPos;             ///< per car, the waypoint it drives to
    Vector3 RelativePos;                      ///< scratch: waypoint minus car position
    Quaternion RelativeRot;                   ///< scratch: looking along RelativePos (moving cars)
    std::vector<float> CarsSpeed;             ///< world units per second, 0 at creation

    void SetCarSpeed(int CarSeq, float CarSpeed);
    /// True at night, false by day: every car's headlights object on or off.
    void SwitchHeadLights(bool SwitchIt);

    void OnCreate() override;
    void OnPhysicsStep() override;
    void ValidateLevelData() const override;

private:
    void CollectWayPoints();
    void CollectCars();
    int NearestWayPoint(Vector3 position);
    void DriveCar(int i, float dt);
};

} // namespace gw
