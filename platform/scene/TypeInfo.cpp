/*
 * Holds the registry of types and uses its field tables to move values between JSON and objects
 * known only by a void pointer. TypeInfo::Define obtains an entry through Register and fills it in
 * place; Find and All hand out pointers to those same entries. DecodeStruct, EncodeStruct and
 * ForgetDeadInStruct walk a type's fields through their stored functions, so the object passed
 * must really be of the type described. Bad data is reported by throwing DataError, with context
 * added on the way up.
 */
#include "platform/scene/TypeInfo.h"

#include <cmath>
#include <limits>
#include <map>

#include "platform/io/JsonText.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gw {

namespace {
// Keyed by name; values are stable because std::map never moves its nodes.
std::map<std::string, TypeInfo, std::less<>>& Registry() {
    // Built at first use, because types register during static initialisation, whose order across
    // source files is not fixed.
    static std::map<std::string, TypeInfo, std::less<>> registry;
    return registry;
}
} // namespace

TypeInfo& TypeInfo::Register(std::string name) {
    // The key is copied here, so name can still be moved from below. A name already registered
    // yields its existing entry.
    auto [it, inserted] = Registry().try_emplace(name);
    it->second.name_ = std::move(name);
    return it->second;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeInfo::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Registry()) out.push_back(&info);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // The most derived type is searched first, so its field hides a base field of the same name.
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const FieldInfo& f : t->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const MethodInfo& m : t->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

// Only concrete component types get a factory; plain data types and abstract components give
// nullptr.
std::unique_ptr<Component> TypeInfo::Create() const { return factory_ ? factory_() : nullptr; }

namespace detail {

void ThrowType(const nlohmann::json& j, const char* wanted) {
    throw DataError(std::string("expected ") + wanted + ", got " + JsonText::Excerpt(j));
}

float FiniteFloat(const nlohmann::json& j) {
    // A number beyond the 32-bit range (1e39) would become an infinity, and an infinite or
    // NaN position or length poisons everything computed from it without a word.
    const double d = j.get<double>();
    // Checked before the cast, because converting a double outside float's range is undefined
    // behaviour.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw DataError(JsonText::Excerpt(j) + " is not a finite 32-bit number");
    return static_cast<float>(d);
}

// Both size limits are inclusive. An error quotes the whole array, and for a number out of range
// also the element at fault.
std::vector<float> FloatArray(const nlohmann::json& j, size_t minSize, size_t maxSize, const char* wanted) {
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize) ThrowType(j, wanted);
    std::vector<float> out;
    for (auto& v : j) {
        if (!v.is_number()) ThrowType(j, wanted);
        try {
            out.push_back(FiniteFloat(v));
        } catch (const DataError& e) {
            throw DataError(std::string("expected ") + wanted + ", got " + JsonText::Excerpt(j) + ": " + e.what());
        }
    }
    return out;
}

nlohmann::json RefOf(const SceneObject* object) {
    // No object is written as JSON null; an object with id 7 becomes {"ref": 7}.
    if (!object) return nullptr;
    return nlohmann::json{{"ref", object->instanceId()}};
}

Transform* TransformOf(SceneObject* object) { return object ? &object->transform() : nullptr; }

// Unlike TransformOf, this needs a non-null pointer, as does the overload below.
SceneObject* OwnerOf(const Component* component) { return &component->sceneObject(); }

SceneObject* OwnerOf(const Transform* transform) { return &transform->sceneObject(); }

void ForgetDeadInStruct(const TypeInfo& type, void* object, const DeadReference& dead) {
    for (const TypeInfo* t = &type; t; t = t->base())
        for (const FieldInfo& f : t->fields())
            if (f.forget) f.forget(object, dead);
}

// Sets only the keys present, so absent fields keep the values the object already has. An error
// stops at that key, with the fields set before it left changed.
void DecodeStruct(const TypeInfo& type, void* object, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ThrowType(j, "object");
    for (auto& [key, value] : j.items()) {
        const FieldInfo* f = type.FindField(key);
        if (!f) throw DataError("unknown field \"" + key + "\" of " + type.name());
        try {
            f->set(object, value, ctx);
        } catch (const DataError& e) {
            // Each nesting level puts its key in front, so a fault in field b inside field a reads
            // "a: b: ...".
            throw DataError(key + ": " + e.what());
        }
    }
}

nlohmann::json EncodeStruct(const TypeInfo& type, const void* object) {
    // Made an object explicitly, so that a type without fields encodes as {} and not as null.
    nlohmann::json out = nlohmann::json::object();
    for (const TypeInfo* t = &type; t; t = t->base())
        for (const FieldInfo& f : t->fields()) out[f.name] = f.get(object);
    return out;
}

} // namespace detail
} // namespace gw
