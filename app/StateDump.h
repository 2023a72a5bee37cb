#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace gw {

class SceneObject;
class World;

/// The end state of a run, for inspecting it and for comparing two runs (docs/replay.md):
/// every object in creation order with the path of names from its root, its own active
/// flag, world position and Euler angles, and each component's fields under the names the
/// scene files use (references as paths of names, so that two processes compare equal).
class StateDump {
public:
    static nlohmann::json Of(World& world);
    /// The path of names from the object's scene root: "Level1/Level1Career/TruckRig/Truck".
    static std::string PathOf(const SceneObject& object);
    /// The dump as text, one object per line.
    static std::string Text(World& world);
    /// A hash of the dump and of the bytes of the preferences and save files in the data
    /// folder, with the hash of each part, as one line: "digest HEX (state HEX, prefs.json HEX)".
    static std::string DigestLine(World& world);
    /// 64-bit FNV-1a: a fingerprint for comparing runs, not a protection against tampering.
    static uint64_t Hash(const std::string& bytes, uint64_t seed = 14695981039346656037ull);
};

} // namespace gw
