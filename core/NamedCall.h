#pragma once
#include <string_view>

namespace gw {

class World;

/// Calls a method by name on the first active component of a type named at run time, for
/// the few calls that cross into subsystems which may not be part of every build or scene
/// (a reward that pays through the free-mode organizer or the fuel gauge).
struct NamedCall {
    /// Calls `method` on the first enabled component of type `typeName` on an active object.
    /// False, with a warning naming both, when there is none or the call failed.
    static bool OnFirstActive(World& world, std::string_view typeName, std::string_view method);
};

} // namespace gw
