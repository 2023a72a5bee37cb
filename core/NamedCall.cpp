/*
 * Finds a component by its type name, object by object, and calls a method on it by name.
 */
#include "core/NamedCall.h"

#include <string>

#include "platform/io/Log.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace gw {

bool NamedCall::OnFirstActive(World& world, std::string_view typeName, std::string_view method) {
    for (auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        // The first match decides the result: a false from CallMethod is returned as it is.
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && c->typeInfo().name() == typeName) return c->CallMethod(method);
    }
    Log::Warning("no active " + std::string(typeName) + " to call " + std::string(method) + " on");
    return false;
}

} // namespace gw
