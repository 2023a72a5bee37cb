#include "vehicles/TwoWayJoystick6.h"

#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "core/VariableHolder6.h"
#include "platform/io/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(TwoWayJoystick6) {
    type.Base<SteerControl>()
        .Field("MaxSteerAngle", &TwoWayJoystick6::MaxSteerAngle)
        .Field("SteerOrigin", &TwoWayJoystick6::SteerOrigin)
        .Field("Thumb", &TwoWayJoystick6::Thumb)
        .Field("ThumbColl", &TwoWayJoystick6::ThumbColl)
        .Field("ControlsCam", &TwoWayJoystick6::ControlsCam)
        .Field("VariableHolderScript", &TwoWayJoystick6::VariableHolderScript)
        .Field("Bar", &TwoWayJoystick6::Bar)
        .Field("BarRenderer", &TwoWayJoystick6::BarRenderer)
        .Method("Reset", &TwoWayJoystick6::Reset);
}

void TwoWayJoystick6::TakeTags(const SteerTags& tags) {
    MaxSteerAngle = static_cast<float>(tags.maxSteerAngle);
    SteerOrigin = tags.steerSense;
    Reset();
}

void TwoWayJoystick6::Reset() {
    FingerID = HeldControl::kFree;
    if (Thumb) Thumb->setLocalPosition(Vector3::zero());
    SteerValue = 0;
}

void TwoWayJoystick6::OnStart() {
    if (BarRenderer) {
        Bounds b = BarRenderer->bounds();
        MaxLeft = b.min().x;
        MaxRight = b.max().x;
        Center = b.center.x;
        CentDist = b.extents.x;
    }
    if (CentDist <= 0)
        Log::Error("joystick \"" + sceneObject().name() + "\": its bar has no width, so the thumb cannot steer");
    Reset();
}

void TwoWayJoystick6::OnUpdate() {
    if (!HasWheels()) return;
    for (const Touch& t : world().input().touches()) {
        // A finger that slid off the thumb no longer moves it, but its lift still releases.
        if (ThumbColl && ControlHitTest::Hit(ControlsCam, t) == ThumbColl) {
            if (HeldControl::IsPress(t)) {
                if (VariableHolderScript) VariableHolderScript->ControlsTouched = true;
                FingerID = t.fingerId;
            } else if (HeldControl::Tracks(FingerID, t)) {
                DragThumb(t.position);
            }
        }
        if (HeldControl::Releases(FingerID, t)) {
            Reset();
            if (VariableHolderScript) VariableHolderScript->ControlsTouched = false;
        }
    }
    // A bar without width would divide by zero and send an invalid angle to the wheels.
    SteerValue = (CentDist > 0 && Thumb) ? (Center - Thumb->position().x) / CentDist : 0;
}

void TwoWayJoystick6::DragThumb(Vector2 screenPoint) {
    if (!Thumb || !ControlsCam) return;
    Vector3 p = ControlsCam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    // Only x follows the finger; the thumb keeps its height and its depth in front of the
    // camera, wherever the level placed the controls.
    Vector3 at = Thumb->position();
    Thumb->setPosition({MathUtil::Clamp(p.x, MaxLeft, MaxRight), at.y, at.z});
}

void TwoWayJoystick6::OnPhysicsStep() {
    if (HasWheels()) WriteSteerAngle(SteerValue * MaxSteerAngle * static_cast<float>(SteerOrigin));
}

} // namespace gw
