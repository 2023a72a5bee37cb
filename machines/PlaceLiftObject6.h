#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Animation;
class Camera;
class Collider;

/// A placement point of a lifting job. When a carried load (its collider tagged
/// "LiftObject") enters the point's trigger, the detach button is offered; pressing it sets
/// the load down: off the hook, its fake rope hidden, back on layer 0, its collider
/// "Untagged". The load then either rests at the point, or is swapped for a finished object
/// (ObjectToEnable, optionally animated; an "ads" ad is requested). The point hides itself
/// and sends "EnableNextGuideMark" to its task, after the whole animation when there is one.
class PlaceLiftObject6 : public Component {
    GW_COMPONENT(PlaceLiftObject6)
public:
    static constexpr int kPlacedLayer = 0;
    static constexpr const char* kPlacedTag = "Untagged";

    // Level data.
    Camera* ControlsCam = nullptr;
    SceneObject* ConnectedTaskObject = nullptr;  ///< set by the task when it starts
    Transform* ThisTransform = nullptr;         ///< hidden once its load is placed
    SceneObject* DetachMsgButt = nullptr;
    Collider* DetachMsgButtColl = nullptr;
    SceneObject* DetachMsg = nullptr;            ///< shown when a load is placed
    SceneObject* ObjectToEnable = nullptr;       ///< may be absent
    Transform* ObjParentAfterPlaced = nullptr;  ///< may be absent: the scene root
    SceneObject* ThisObjGuideMark = nullptr;     ///< kept for level data; not used

    // Run-time state.
    Transform* ObjectToPlace = nullptr;  ///< the load in the point's trigger

    void OnUpdate() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

private:
    void Place();
    void SwapForFinishedObject(Transform& load);
    Routine FinishAfterAnimation(float seconds);
    void Finish();
};

} // namespace gw
