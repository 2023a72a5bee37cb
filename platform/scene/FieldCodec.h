/*
 * Converts component and data-class fields between JSON and C++ values, with one FieldCodec
 * specialisation per kind of type chosen at compile time. Decode checks the JSON type first and
 * reports bad data by throwing, and Encode builds the JSON to write back. Vectors and data classes
 * call the codecs of their items and fields, so nested data needs no extra code. References go
 * through LoadContext, which turns ids into objects. The same type tests drive ForgetDead, which
 * clears references to dead objects, and ArgumentCast converts arguments for calls by name.
 */
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/JsonText.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/LoadContext.h"

namespace gw {

// Declared only, because SceneObject.h is included near the end. Bodies that need the full class
// are placed after that include.
class Component;
class SceneObject;
class Transform;
class TypeInfo;

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
// Detects a type table by whether T::StaticType() compiles. Types without one take the false
// version instead of causing an error.
template <class T, class = void> struct HasTypeTable : std::false_type {};
template <class T>
struct HasTypeTable<T, std::void_t<decltype(T::StaticType())>> : std::true_type {};

// Marked noreturn because the decoders read the value straight after their check and count on not
// coming back from here.
[[noreturn]] void ThrowType(const nlohmann::json& j, const char* wanted);
/// The number as a float, refusing NaN, the infinities and values beyond the float range.
float FiniteFloat(const nlohmann::json& j);
std::vector<float> FloatArray(const nlohmann::json& j, size_t minSize, size_t maxSize, const char* wanted);
nlohmann::json RefOf(const SceneObject* object);
Transform* TransformOf(SceneObject* object);
SceneObject* OwnerOf(const Component* component);
/// Sets the fields of a plain data object from a JSON object, by its type table.
void DecodeStruct(const TypeInfo& type, void* object, const nlohmann::json& j, LoadContext& ctx);
nlohmann::json EncodeStruct(const TypeInfo& type, const void* object);
SceneObject* OwnerOf(const Transform* transform);
void ForgetDeadInStruct(const TypeInfo& type, void* object, const std::function<bool(const SceneObject*, const Component*)>& dead);

// The nested `if constexpr` keeps the base-class test away from types that are not pointers. The
// class pointed to must be complete here.
template <class V> constexpr bool IsComponentPointer() {
    if constexpr (std::is_pointer_v<V>) return std::is_base_of_v<Component, std::remove_pointer_t<V>>;
    else return false;
}
/// Whether a field of type V can hold a reference to an object or a component.
template <class V> constexpr bool HoldsReferences() {
    // Looks through vectors at any depth, so a vector of vectors of Transform* counts. A data
    // class with a type table counts even if none of its fields is a reference.
    if constexpr (std::is_same_v<V, SceneObject*> || std::is_same_v<V, Transform*> || IsComponentPointer<V>()) return true;
    else if constexpr (IsVector<V>::value) return HoldsReferences<typename V::value_type>();
    else if constexpr (HasTypeTable<V>::value) return !std::is_base_of_v<Component, V>;
    else return false;
}
/// Empties the references in `value` that `dead` names.
template <class V> void ForgetDead(V& value, const std::function<bool(const SceneObject*, const Component*)>& dead) {
    // `dead` gets the object alone for object and transform references, and the owner with the
    // component for component references. That lets it name a single component dead while its
    // object lives on.
    if constexpr (std::is_same_v<V, SceneObject*>) {
        if (value && dead(value, nullptr)) value = nullptr;
    } else if constexpr (std::is_same_v<V, Transform*>) {
        if (value && dead(OwnerOf(value), nullptr)) value = nullptr;
    } else if constexpr (IsComponentPointer<V>()) {
        if (value && dead(OwnerOf(value), value)) value = nullptr;
    } else if constexpr (IsVector<V>::value) {
        // Dead entries become null and are not erased, so the length and the indexes of the others
        // hold: [A, dead, C] becomes [A, null, C].
        if constexpr (HoldsReferences<typename V::value_type>())
            for (auto& item : value) ForgetDead(item, dead);
    } else if constexpr (HasTypeTable<V>::value) {
        ForgetDeadInStruct(V::StaticType(), &value, dead);
    }
}
} // namespace detail

/// How one field type reads from scene data and writes back to JSON.
template <class T, class Enable = void> struct FieldCodec;

// bool is an arithmetic type in C++, so it is excluded here to leave its own codec as the one
// match.
template <class T> struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static const char* TypeName() { return std::is_floating_point_v<T> ? "number" : "integer"; }
    static void Decode(const nlohmann::json& j, T& out, LoadContext&) {
        if (!j.is_number()) detail::ThrowType(j, TypeName());
        if constexpr (std::is_integral_v<T>) {
            // A number written with a fraction is refused even when it is whole: 2.0 does not fit
            // an integer field, 2 does.
            if (!j.is_number_integer()) detail::ThrowType(j, "integer");
            // An integer beyond the field's range would wrap round to another value.
            const bool fits = j.is_number_unsigned()
                                  ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                                  : j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                        (std::is_unsigned_v<T> || j.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max()));
            // For a uint8_t field, 300 fails against the maximum of 255, and -1 takes the signed
            // branch and fails against the minimum of 0. The parser stores non-negative integers
            // as unsigned, which is why there are two branches.
            if (!fits) throw DataError(JsonText::Excerpt(j) + " is out of the field's range");
            out = j.get<T>();
        } else {
            // Fields of type double pass through float as well, so they get float range and
            // precision.
            out = static_cast<T>(detail::FiniteFloat(j));
        }
    }
    static nlohmann::json Encode(const T& v) { return v; }
};

template <> struct FieldCodec<bool> {
    static const char* TypeName() { return "boolean"; }
    static void Decode(const nlohmann::json& j, bool& out, LoadContext&) {
        // Numbers are not accepted as booleans, so 0 and 1 are refused.
        if (!j.is_boolean()) detail::ThrowType(j, TypeName());
        out = j.get<bool>();
    }
    static nlohmann::json Encode(bool v) { return v; }
};

// The fallback for enumerations without a codec of their own. Data holds the underlying integer,
// so reordering the enumerators changes the meaning of existing files.
template <class T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const char* TypeName() { return "integer (enumeration)"; }
    static void Decode(const nlohmann::json& j, T& out, LoadContext&) {
        if (!j.is_number_integer()) detail::ThrowType(j, TypeName());
        out = static_cast<T>(j.get<std::underlying_type_t<T>>());
    }
    static nlohmann::json Encode(T v) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <> struct FieldCodec<std::string> {
    static const char* TypeName() { return "string"; }
    static void Decode(const nlohmann::json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) detail::ThrowType(j, TypeName());
        out = j.get<std::string>();
    }
    static nlohmann::json Encode(const std::string& v) { return v; }
};

template <> struct FieldCodec<Vector2> {
    static const char* TypeName() { return "[x, y]"; }
    static void Decode(const nlohmann::json& j, Vector2& out, LoadContext&) {
        // The same minimum and maximum ask for exactly two numbers, which the indexing below
        // relies on.
        auto f = detail::FloatArray(j, 2, 2, TypeName());
        out = {f[0], f[1]};
    }
    static nlohmann::json Encode(Vector2 v) { return {v.x, v.y}; }
};

template <> struct FieldCodec<Vector3> {
    static const char* TypeName() { return "[x, y, z]"; }
    static void Decode(const nlohmann::json& j, Vector3& out, LoadContext&) {
        auto f = detail::FloatArray(j, 3, 3, TypeName());
        out = {f[0], f[1], f[2]};
    }
    static nlohmann::json Encode(Vector3 v) { return {v.x, v.y, v.z}; }
};

/// Rotations are written as Euler degrees [x, y, z] or as a quaternion [x, y, z, w].
template <> struct FieldCodec<Quaternion> {
    static const char* TypeName() { return "[x, y, z] degrees or [x, y, z, w]"; }
    static void Decode(const nlohmann::json& j, Quaternion& out, LoadContext&) {
        auto f = detail::FloatArray(j, 3, 4, TypeName());
        // The count decides the meaning: three numbers are Euler degrees, four are a quaternion.
        // Normalising brings hand-written or rounded values back to unit length, so [0, 0, 0, 2]
        // becomes [0, 0, 0, 1].
        out = f.size() == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion{f[0], f[1], f[2], f[3]}.normalized();
    }
    // Always writes four numbers, so a rotation read as Euler degrees is written back as a
    // quaternion.
    static nlohmann::json Encode(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
};

template <> struct FieldCodec<Color> {
    static const char* TypeName() { return "[r, g, b] or [r, g, b, a]"; }
    static void Decode(const nlohmann::json& j, Color& out, LoadContext&) {
        auto f = detail::FloatArray(j, 3, 4, TypeName());
        // Alpha defaults to opaque: [1, 0, 0] is read as (1, 0, 0, 1). Encode writes all four.
        out = {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
    }
    static nlohmann::json Encode(Color c) { return {c.r, c.g, c.b, c.a}; }
};

template <> struct FieldCodec<SceneObject*> {
    static const char* TypeName() { return "object reference"; }
    static void Decode(const nlohmann::json& j, SceneObject*& out, LoadContext& ctx) {
        // An explicit null is a valid empty reference and never reaches the context.
        out = j.is_null() ? nullptr : ctx.ResolveObject(j);
    }
    static nlohmann::json Encode(const SceneObject* o) { return detail::RefOf(o); }
};

template <> struct FieldCodec<Transform*> {
    static const char* TypeName() { return "transform reference"; }
    static void Decode(const nlohmann::json& j, Transform*& out, LoadContext& ctx) {
        out = j.is_null() ? nullptr : detail::TransformOf(ctx.ResolveObject(j));
    }
    static nlohmann::json Encode(const Transform* t);
};

/// A reference to a component: the component's own id, or an object id meaning the first
/// component of the field's type on that object.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* TypeName() { return "component reference"; }
    static void Decode(const nlohmann::json& j, T*& out, LoadContext& ctx) {
        // Cleared first, so null and every failure below leave the field empty and not at its
        // former target.
        out = nullptr;
        if (j.is_null()) return;
        Component* exact = nullptr;
        SceneObject* owner = ctx.ResolveComponentOwner(j, &exact);
        // An id that names a component must match the field's type. There is no fallback to
        // another component on the same object, as that would hide a wrong reference.
        if (exact) {
            out = dynamic_cast<T*>(exact);
            if (!out) throw DataError("reference " + JsonText::Excerpt(j) + " is a component of another type");
            return;
        }
        // The id named an object, so its first component of type T is taken. Having none is an
        // error, unlike null.
        out = FindOn(owner);
        if (!out) throw DataError("object of reference " + JsonText::Excerpt(j) + " has no component of the field's type");
    }
    static nlohmann::json Encode(const T* c) { return detail::RefOf(c ? detail::OwnerOf(c) : nullptr); }
    static T* FindOn(SceneObject* owner);
};

/// A plain data class with a type table (GW_STRUCT), written as a JSON object.
template <class T>
struct FieldCodec<T, std::enable_if_t<detail::HasTypeTable<T>::value && !std::is_base_of_v<Component, T>>> {
    static const char* TypeName() { return "object"; }
    // Hands over an untyped pointer with the type table, so DecodeStruct needs no template. The
    // table and the pointer must belong to the same T.
    static void Decode(const nlohmann::json& j, T& out, LoadContext& ctx) {
        detail::DecodeStruct(T::StaticType(), &out, j, ctx);
    }
    static nlohmann::json Encode(const T& v) { return detail::EncodeStruct(T::StaticType(), &v); }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static const char* TypeName() { return "array"; }
    static void Decode(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) detail::ThrowType(j, TypeName());
        // Items are gathered in a local vector and moved at the end, so an error part way leaves
        // `out` as it was.
        std::vector<T> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                // Through a local, so that std::vector<bool> (whose items are proxies) decodes too.
                T item{};
                FieldCodec<T>::Decode(j[i], item, ctx);
                items[i] = std::move(item);
            } catch (const DataError& e) {
                // Each level puts its index in front, so a fault in nested arrays reads like "[2]:
                // [0]: ..." and leads to the item.
                throw DataError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        out = std::move(items);
    }
    static nlohmann::json Encode(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const T& item : v) a.push_back(FieldCodec<T>::Encode(item));
        return a;
    }
};

/// Converts a message or delayed-call argument to a method's parameter type. Numbers convert
/// between integer and floating types; anything else must match exactly.
template <class P> std::optional<P> ArgumentCast(const std::any& a) {
    // The exact type is tried first, so the conversions below apply only when it differs.
    if (const P* p = std::any_cast<P>(&a)) return *p;
    if constexpr (std::is_arithmetic_v<P>) {
        // Only int, float, double and bool are accepted as sources. Conversion follows
        // static_cast: 2.7f becomes 2 for an int parameter, and 3 becomes true for a bool.
        if (const int* i = std::any_cast<int>(&a)) return static_cast<P>(*i);
        if (const float* f = std::any_cast<float>(&a)) return static_cast<P>(*f);
        if (const double* d = std::any_cast<double>(&a)) return static_cast<P>(*d);
        if (const bool* b = std::any_cast<bool>(&a)) return static_cast<P>(*b);
    }
    if constexpr (std::is_same_v<P, std::string>) {
        // A string literal stored in std::any is held as const char*, so it would not match
        // std::string without this step. The pointer must not be null.
        if (const char* const* s = std::any_cast<const char*>(&a)) return std::string(*s);
    }
    return std::nullopt;
}

} // namespace gw

#include "platform/scene/SceneObject.h"

namespace gw {
template <class T>
T* FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>>::FindOn(SceneObject* owner) {
    // GetComponent needs the complete SceneObject, hence the place after the include. A null owner
    // gives null, which Decode reports as a missing component.
    return owner ? owner->GetComponent<T>() : nullptr;
}
inline nlohmann::json FieldCodec<Transform*>::Encode(const Transform* t) {
    return detail::RefOf(t ? &t->sceneObject() : nullptr);
}
} // namespace gw
