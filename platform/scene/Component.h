#pragma once
#include <any>
#include <cstdint>
#include <string_view>

#include "platform/scene/Routine.h"

namespace gw {

class SceneObject;
class Transform;
class World;
class TypeInfo;
class Collider;
struct Collision;

/// A behaviour attached to a scene object.
///
/// Lifecycle: created (once, the first time the object is active), enabled (after creation
/// and at every later switch-on), first started (once, before the first per-frame or
/// per-physics-step callback), per physics step, per frame, disabled (at every switch-off and
/// before the scene is unloaded), destroyed. Only enabled components of active objects get
/// per-frame and per-physics-step callbacks.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    virtual const TypeInfo& typeInfo() const = 0;

    /// The component's own switch.
    bool enabled() const { return enabledSelf_; }
    void setEnabled(bool enabled);
    /// Enabled and its object active: callbacks are being delivered.
    bool isActiveAndEnabled() const { return live_; }
    bool destroyed() const { return destroyed_; }

    // Lifecycle callbacks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    /// Per physics step and per frame. A component that does not override one of them is
    /// dropped from that dispatch list after the first call, so that large scenes do not pay
    /// a call (and a cache miss) per step for every collider and renderer.
    virtual void OnPhysicsStep() { noStep_ = true; }
    virtual void OnUpdate() { noFrame_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Events.
    virtual void OnTriggerEntered(Collider& other) {}
    virtual void OnTriggerExited(Collider& other) {}
    virtual void OnCollisionStarted(const Collision& collision) {}
    virtual void OnCollisionContinued(const Collision& collision) {}
    /// A particle of the effect on `emitter` hit one of this object's colliders.
    virtual void OnParticleHit(SceneObject& emitter) {}
    virtual void OnEnteredView() {}
    virtual void OnLeftView() {}

    // Timed routines, owned by this component.
    /// Starts a routine: it runs at once up to its first wait. Routines are resumed after the
    /// per-frame callbacks. Refused (logged) when the object is not active.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Delayed calls by method name, on game time.
    void CallLater(std::string_view method, float delaySeconds);
    /// Calls the method after delay, then every `repeat` seconds.
    void CallRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelCalls();
    void CancelCalls(std::string_view method);
    bool IsCallPending(std::string_view method) const;
    bool IsCallPending() const;

    /// Calls a registered method of this component by name; false when there is none.
    bool CallMethod(std::string_view method, const std::any& arg = {});

    /// Checks level data that single fields cannot, once a scene or template file has set
    /// every field of every object in it (references, other objects' tags); throws DataError
    /// saying what is wrong. The loader adds the file, object and type and refuses the file.
    virtual void ValidateLevelData() const {}
    /// Called once the file has set every field of every object in it and they passed
    /// ValidateLevelData: the place to make, at load, the room the component's play would
    /// otherwise take from the heap when it first happens (a list it fills at a task's end).
    virtual void OnFieldsLoaded() {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  ///< the owner's, kept here: read every step by many
    World* world_ = nullptr;          ///< the owner's
    bool enabledSelf_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;        ///< OnEnable delivered and OnDisable not yet
    bool startQueued_ = false;
    bool destroyed_ = false;
    int32_t stepSlot_ = -1;    ///< slot in the world's per-physics-step list
    int32_t frameSlot_ = -1;   ///< slot in the world's per-frame list
    int32_t pendingCalls_ = 0; ///< delayed calls of this component in the world's lists
    bool noStep_ = false;      ///< has no per-physics-step callback of its own
    bool noFrame_ = false;     ///< has no per-frame callback of its own
    int32_t liveRoutines_ = 0; ///< routines of this component not yet finished or stopped
};

} // namespace gw
