/*
 * Keeps the first two wheels with the settings read from their tags, then sends steer angles
 * either to the driven vehicle or straight to those wheels. Rejected wheels empty the list, so the
 * direct loop has nothing to write.
 */
#include "vehicles/SteerControl.h"

#include "platform/io/Log.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(SteerControl) {
    type.Field("WheelsToSteer", &SteerControl::WheelsToSteer)
        .Method("ChangeWheelsForSteer", &SteerControl::ChangeWheelsForSteer);
}

void SteerControl::ChangeWheelsForSteer(const std::vector<WheelCollider*>& wheels) {
    std::string why;
    std::optional<SteerTags> tags = SteerTags::Read(wheels, &why);
    if (!tags) {
        WheelsToSteer.clear();
        Log::Error("steering control \"" + sceneObject().name() + "\": " + why);
        return;
    }
    WheelsToSteer.assign({wheels[0], wheels[1]});
    // NaN compares unequal to everything, so the next angle passes the check in WriteSteerAngle,
    // even 0.
    lastDegrees_ = std::numeric_limits<float>::quiet_NaN();
    TakeTags(*tags);
}

void SteerControl::WriteSteerAngle(float degrees) {
    if (Driven) {
        if (degrees == lastDegrees_) return;
        lastDegrees_ = degrees;
        Driven->SteerBy(degrees);
        return;
    }
    for (WheelCollider* w : WheelsToSteer)
        if (w) w->steerAngle = degrees;
}

} // namespace gw
