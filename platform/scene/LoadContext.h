#pragma once
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace gw {

class Component;
class SceneObject;
class World;

/// A bad value in scene or asset data; the loader adds the file, object and field.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Resolves references written in scene data ({"ref": id}) while fields are being set.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The object with that id; throws DataError for an unknown id.
    virtual SceneObject* ResolveObject(const nlohmann::json& ref) = 0;
    /// The component with that id, or, for an object id, that object's components (the caller
    /// picks the first of the wanted type); throws DataError for an unknown id.
    virtual SceneObject* ResolveComponentOwner(const nlohmann::json& ref, Component** exact) = 0;
    /// The world being loaded into (for fields resolved through its libraries, such as sound
    /// clips), or nullptr for data outside a world.
    virtual World* world() const { return nullptr; }
};

/// A context for data without references (configuration assets): every reference is an error.
class NoReferences final : public LoadContext {
public:
    SceneObject* ResolveObject(const nlohmann::json&) override {
        throw DataError("references are not allowed here");
    }
    SceneObject* ResolveComponentOwner(const nlohmann::json&, Component**) override {
        throw DataError("references are not allowed here");
    }
};

} // namespace gw
