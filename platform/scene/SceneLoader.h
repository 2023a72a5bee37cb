#pragma once
#include <filesystem>
#include <string>

namespace gw {

class SceneObject;
class Transform;
class World;

/// Creates objects from scene and template files (docs/scene-format.md).
///
/// All objects of a file are created switched off, their components added and every field
/// set (references resolved across the whole file), and only then switched on as the file
/// says, so that creation callbacks see fully loaded data. Any error (bad JSON, an unknown
/// component or field, a bad value, a dangling reference) leaves nothing behind and is
/// reported with the file, the object and the field.
class SceneLoader {
public:
    static bool Load(World& world, const std::filesystem::path& sceneFile, std::string* error);
    /// As Load, with every check, but nothing is switched on: no component is created or
    /// enabled, so the scene can be inspected without running any of it (the content
    /// checker). The objects stay off, with their own active flags as the file says.
    static bool LoadSwitchedOff(World& world, const std::filesystem::path& sceneFile, std::string* error);
    static SceneObject* InstanceTemplate(World& world, const std::filesystem::path& templateFile, Transform* parent,
                                   std::string* error);
};

} // namespace gw
