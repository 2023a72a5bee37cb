#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class Collider;

/// The hook block of a crane. When the hook's trigger reaches a load's guide mark (a trigger
/// tagged "LiftObject", the load's child 0) the attach button is offered; pressing it hangs
/// the load on the hook: the load's origin goes to the hook's, its fake rope (child 1) shows,
/// its guide mark hides, its collider (child 2) is tagged "LiftObject" so that placement
/// points recognise it, and all its children go to layer 2 so that ray casts (the touch hit
/// test, the hook's target symbol) pass through it.
///
/// A load on the hook is the hook's only child: the hook block draws itself.
class CraneHookBottom6 : public Component {
    GW_COMPONENT(CraneHookBottom6)
public:
    static constexpr const char* kLiftTag = "LiftObject";
    static constexpr int kCarryLayer = 2;

    // Level data.
    Camera* ControlsCam = nullptr;
    SceneObject* AttachMsgButt = nullptr;
    Collider* AttachMsgButtColl = nullptr;
    SceneObject* AttachMsg = nullptr;  ///< shown when a load has been attached

    // Run-time state.
    Transform* ThisTransform = nullptr;
    Transform* LiftObject = nullptr;           ///< the load in reach or on the hook
    SceneObject* LiftObjectGuideMark = nullptr;
    SceneObject* LiftObjectFakeRope = nullptr;
    Vector3 LiftedObjectPosition;              ///< where the load was when it came in reach
    Quaternion LiftedObjectRotation;
    Transform* LiftedObjectParent = nullptr;

    /// Puts the carried load back where it was taken, shows its guide mark again and hides
    /// the hook block (the player went back to driving with a load on the hook).
    void DropTheObject();
    /// The load on the hook, or nullptr.
    Transform* CarriedLoad() const;

    void ValidateLevelData() const override;
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

private:
    void Attach();
};

} // namespace gw
