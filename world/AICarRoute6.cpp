/*
 * Moves cars round a closed list of waypoints. Creation gathers the waypoints before the cars,
 * because each car's first target is searched among them. The per-car lists are filled in step, so
 * one index means the same car in each, and the car's trigger receives that index together with
 * the route. In each physics step a car moves along its heading, turns towards its target and
 * takes the next target once it is near.
 */
#include "world/AICarRoute6.h"

#include <string>

#include "platform/io/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "world/AICarTrigger6.h"

namespace gw {

GW_REGISTER(AICarRoute6) {
    type.Method("SwitchHeadLights", &AICarRoute6::SwitchHeadLights);
}

namespace {
constexpr int kWayPointsChild = 0;
constexpr int kCarsChild = 1;
constexpr int kCarTriggerChild = 2;
constexpr int kCarHeadLightsChild = 3;
} // namespace

void AICarRoute6::SetCarSpeed(int CarSeq, float CarSpeed) {
    if (CarSeq < 0 || CarSeq >= TotalCars) {
        Log::Error("AICarRoute6 '" + sceneObject().name() + "': no car " + std::to_string(CarSeq));
        return;
    }
    CarsSpeed[CarSeq] = CarSpeed;
}

void AICarRoute6::SwitchHeadLights(bool SwitchIt) {
    for (SceneObject* lights : CarsHeadLights)
        if (lights) lights->SetActive(SwitchIt);
}

void AICarRoute6::OnCreate() {
    ThisScript = this;
    CollectWayPoints();
    CollectCars();
}

void AICarRoute6::CollectWayPoints() {
    WayPoints.clear();
    WayPointsPos.clear();
    if (Transform* holder = transform().GetChild(kWayPointsChild)) {
        for (int i = 0; i < holder->childCount(); ++i) {
            WayPoints.push_back(holder->GetChild(i));
            WayPointsPos.push_back(holder->GetChild(i)->position());
        }
    }
    TotalWayPoints = static_cast<int>(WayPoints.size());
    // One slot per waypoint, since NearestWayPoint writes here by waypoint index.
    CheckDistanceArray.assign(WayPoints.size(), 0.0f);
}

// Cars without a rigid body cannot be driven and are left out, so a half-built car in a
// scene made in code does not stop the rest of the loop.
void AICarRoute6::CollectCars() {
    CarsRB.clear();
    CarsT.clear();
    CarsHeadLights.clear();
    Transform* holder = transform().GetChild(kCarsChild);
    for (int i = 0; holder && i < holder->childCount(); ++i) {
        Transform* car = holder->GetChild(i);
        auto* body = car->sceneObject().GetComponent<RigidBody>();
        if (!body) {
            Log::Error("AICarRoute6 '" + sceneObject().name() + "': car '" + car->sceneObject().name() +
                       "' has no rigid body and stays put");
            continue;
        }
        Transform* lights = car->GetChild(kCarHeadLightsChild);
        // The number counts accepted cars, not children: if child 0 has no rigid body, child 1
        // becomes car 0.
        int seq = static_cast<int>(CarsRB.size());
        CarsT.push_back(car);
        CarsRB.push_back(body);
        // A missing headlights object is stored as null to keep this list aligned with CarsRB.
        CarsHeadLights.push_back(lights ? &lights->sceneObject() : nullptr);
        if (Transform* t = car->GetChild(kCarTriggerChild))
            if (auto* trigger = t->sceneObject().GetComponent<AICarTrigger6>()) trigger->AssignValues(this, seq);
    }
    TotalCars = static_cast<int>(CarsRB.size());
    // Speeds are zeroed after the triggers got their numbers, so a speed set during AssignValues
    // would not last.
    CarsSpeed.assign(CarsRB.size(), 0.0f);
    CarsNextPos.resize(CarsRB.size());
    for (int i = 0; i < TotalCars; ++i) CarsNextPos[i] = NearestWayPoint(CarsT[i]->position());
}

// The first waypoint wins a tie, so a car placed exactly between two drives to the earlier.
int AICarRoute6::NearestWayPoint(Vector3 position) {
    int nearest = 0;
    for (int w = 0; w < TotalWayPoints; ++w) {
        CheckDistanceArray[w] = (WayPointsPos[w] - position).sqrMagnitude();
        // Squared distances give the same order without a square root. nearest never exceeds w, so
        // only values written in this search are read.
        if (CheckDistanceArray[w] < CheckDistanceArray[nearest]) nearest = w;
    }
    return nearest;
}

void AICarRoute6::OnPhysicsStep() {
    // Without waypoints the stored target 0 points at nothing, and the modulo in DriveCar would
    // divide by zero.
    if (TotalWayPoints == 0) return;
    float dt = world().time().dt();
    for (int i = 0; i < TotalCars; ++i) DriveCar(i, dt);
}

// Cars are kinematic: they go where they are sent and turn with a rate that grows with their
// speed, so a stopped car holds its heading and a fast one takes its corners tighter.
void AICarRoute6::DriveCar(int i, float dt) {
    RigidBody& body = *CarsRB[i];
    Vector3 position = body.position();
    Quaternion rotation = body.rotation();
    float speed = CarsSpeed[i];
    RelativePos = WayPointsPos[CarsNextPos[i]] - position;
    // The car moves where it is facing, not straight at the waypoint, so its path curves while it
    // turns. At speed 10 and a step of 0.02 s it advances 0.2 units.
    body.MovePosition(position + rotation * Vector3::forward() * (dt * speed));
    if (speed != 0) {
        RelativeRot = Quaternion::LookRotation(RelativePos, Vector3::up());
        // The last argument is the share of the remaining turn made in this step: 10 * 0.5 * 0.02
        // = 0.1, a tenth.
        body.MoveRotation(Quaternion::Slerp(rotation, RelativeRot, speed * 0.5f * dt));
    }
    // Arrival means within one unit, measured from the position before this step's move. With 4
    // waypoints, (3 + 1) % 4 = 0 leads from the last back to the first.
    if (RelativePos.sqrMagnitude() <= 1) CarsNextPos[i] = (CarsNextPos[i] + 1) % TotalWayPoints;
}

void AICarRoute6::ValidateLevelData() const {
    Transform* wayPoints = transform().GetChild(kWayPointsChild);
    Transform* cars = transform().GetChild(kCarsChild);
    if (!wayPoints || !cars)
        throw DataError("a route needs child 0 holding the waypoints and child 1 holding the cars");
    // A route with neither cars nor waypoints is accepted, since nothing has to be driven.
    if (cars->childCount() > 0 && wayPoints->childCount() == 0)
        throw DataError("the route has cars but no waypoints (child 0 is empty)");
    for (int i = 0; i < cars->childCount(); ++i) {
        SceneObject& car = cars->GetChild(i)->sceneObject();
        std::string where = "car " + std::to_string(i) + " ('" + car.name() + "')";
        auto* body = car.GetComponent<RigidBody>();
        if (!body) throw DataError(where + " has no RigidBody");
        if (!body->isKinematic()) throw DataError(where + ": its RigidBody must be kinematic");
        // Requires at least four children, which also ensures that the trigger child dereferenced
        // below exists.
        if (car.transform().childCount() <= kCarHeadLightsChild)
            throw DataError(where + " needs children 0 wheels, 1 brake lights, 2 trigger, 3 headlights");
        if (!car.transform().GetChild(kCarTriggerChild)->sceneObject().GetComponent<AICarTrigger6>())
            throw DataError(where + ": child 2 has no AICarTrigger6");
    }
}

} // namespace gw
