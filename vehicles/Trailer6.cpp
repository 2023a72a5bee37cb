/*
 * Passes the pulling vehicle's engine power to the first two collider wheels in each physics step,
 * then gives the visible wheels the rotation of collider wheel 0. At creation it hands its own
 * rigid body to the vehicle.
 */
#include "vehicles/Trailer6.h"

#include <algorithm>

#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(Trailer6) {
    type.Field("ColliderWheels", &Trailer6::ColliderWheels)
        .Field("VisualWheels", &Trailer6::VisualWheels)
        .Field("MainTruckScript", &Trailer6::MainTruckScript);
}

void Trailer6::OnCreate() {
    if (MainTruckScript) MainTruckScript->ConnTrailerRB = sceneObject().GetComponent<RigidBody>();
}

void Trailer6::OnStart() { ArrayLength = static_cast<int>(VisualWheels.size()); }

void Trailer6::OnPhysicsStep() {
    size_t driven = std::min<size_t>(ColliderWheels.size(), 2);
    if (MainTruckScript)
        for (size_t i = 0; i < driven; ++i)
            if (ColliderWheels[i]) ColliderWheels[i]->motorTorque = MainTruckScript->EnginePower;
    // Without wheel 0 there is no pose to copy, so the visible wheels are left as they are.
    if (ColliderWheels.empty() || !ColliderWheels[0]) return;
    ColliderWheels[0]->GetWorldPose(VisualWheelsPos, VisualWheelsRot);
    for (Transform* wheel : VisualWheels)
        if (wheel) wheel->setRotation(VisualWheelsRot);
}

} // namespace gw
