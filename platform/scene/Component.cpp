/*
 * Forwards a component's switch, routines and delayed calls to its World, which does the
 * scheduling, and passes itself along as their owner. Calls by name are looked up in the
 * component's own type table.
 */
#include "platform/scene/Component.h"

#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace gw {

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
    // Repeated settings stop here, so OnEnable and OnDisable are not delivered twice for one
    // state.
    if (enabledSelf_ == enabled || destroyed_) return;
    // Stored before the activity check, so a switch made on an inactive object is remembered
    // without any callback.
    enabledSelf_ = enabled;
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled) world().EnableComponent(*this);
    else world().DisableComponent(*this);
}

RoutineId Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineId id) { world().StopRoutine(*this, id); }

void Component::StopAllRoutines() { world().StopAllRoutines(*this); }

void Component::CallLater(std::string_view method, float delaySeconds) { world().CallLater(*this, method, delaySeconds, 0); }

void Component::CallRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    world().CallLater(*this, method, delaySeconds, repeatSeconds);
}

// The empty name stands for every method of this component.
void Component::CancelCalls() { world().CancelCalls(*this, {}); }

void Component::CancelCalls(std::string_view method) { world().CancelCalls(*this, method); }

bool Component::IsCallPending(std::string_view method) const { return world().IsCallPending(*this, method); }

bool Component::IsCallPending() const { return world().IsCallPending(*this, {}); }

bool Component::CallMethod(std::string_view method, const std::any& arg) {
    const MethodInfo* m = typeInfo().FindMethod(method);
    // A missing method fails silently, while a missing or mistyped argument is also logged.
    if (!m) return false;
    if (m->takesArgument && !arg.has_value()) {
        Log::Warning(typeInfo().name() + "." + std::string(method) + " needs an argument");
        return false;
    }
    if (!m->call(*this, arg)) {
        Log::Warning(typeInfo().name() + "." + std::string(method) + ": argument of the wrong type");
        return false;
    }
    return true;
}

} // namespace gw
