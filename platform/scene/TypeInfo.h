#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace gw {

class Component;
class SceneObject;
class LoadContext;

/// Whether a referenced object, or a referenced component (with its object), is about to be
/// freed: the test a field's `forget` applies to each reference it holds.
using DeadReference = std::function<bool(const SceneObject* object, const Component* component)>;

/// One serialisable field of a registered type: set from scene data, read back as JSON.
struct FieldInfo {
    std::string name;
    std::string typeName;  ///< for error messages and docs
    std::function<void(void* object, const nlohmann::json& value, LoadContext& ctx)> set;
    std::function<nlohmann::json(const void* object)> get;
    /// Empties every object, transform and component reference the field holds (in lists
    /// and plain data objects too) that `dead` names; none for a field of plain values.
    std::function<void(void* object, const DeadReference& dead)> forget;
};

/// One method callable by name (delayed calls, messages), with no argument or one.
struct MethodInfo {
    std::string name;
    bool takesArgument = false;
    /// Returns false when the argument cannot be converted to the parameter type.
    std::function<bool(Component& target, const std::any& arg)> call;
};

/// The one table per registered type: its name, its fields and methods by name, and how to
/// create it. Scene loading, delayed calls by name and messages by name all use it.
class TypeInfo {
public:
    const std::string& name() const { return name_; }
    bool isComponent() const { return static_cast<bool>(factory_); }
    const TypeInfo* base() const { return base_; }
    /// Searches this type, then its registered bases.
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<MethodInfo>& methods() const { return methods_; }
    std::unique_ptr<Component> Create() const;

    /// A registered type by name, or nullptr.
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();

    template <class T> static const TypeInfo& Define(const char* name);

private:
    template <class T> friend class TypeBuilder;
    static TypeInfo& Register(std::string name);

    std::string name_;
    const TypeInfo* base_ = nullptr;
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

} // namespace gw

#include "platform/scene/FieldCodec.h"

namespace gw {

/// Fills a TypeInfo from a type's Describe function.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// Inherit the fields and methods of a registered base class.
    template <class B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base_ = &B::StaticType();
        return *this;
    }

    template <class V> TypeBuilder& Field(const char* name, V T::*member) {
        info_.fields_.push_back(FieldInfo{
            name, FieldCodec<V>::TypeName(),
            [member](void* obj, const nlohmann::json& j, LoadContext& ctx) {
                FieldCodec<V>::Decode(j, static_cast<T*>(obj)->*member, ctx);
            },
            [member](const void* obj) { return FieldCodec<V>::Encode(static_cast<const T*>(obj)->*member); },
            detail::HoldsReferences<V>()
                ? std::function<void(void*, const DeadReference&)>([member](void* obj, const DeadReference& dead) {
                      detail::ForgetDead(static_cast<T*>(obj)->*member, dead);
                  })
                : nullptr});
        return *this;
    }

    /// A field read and written through functions, for values kept inside a member (a
    /// renderer's material colours): get(const T&) -> V, set(T&, V).
    template <class V, class Get, class Set> TypeBuilder& Property(const char* name, Get get, Set set) {
        info_.fields_.push_back(FieldInfo{
            name, FieldCodec<V>::TypeName(),
            [set](void* obj, const nlohmann::json& j, LoadContext& ctx) {
                V value{};
                FieldCodec<V>::Decode(j, value, ctx);
                set(*static_cast<T*>(obj), value);
            },
            [get](const void* obj) { return FieldCodec<V>::Encode(get(*static_cast<const T*>(obj))); },
            nullptr});  // values kept inside a member hold no references
        return *this;
    }

    template <class R> TypeBuilder& Method(const char* name, R (T::*fn)()) {
        info_.methods_.push_back(MethodInfo{name, false, [fn](Component& c, const std::any&) {
                                                (static_cast<T&>(c).*fn)();
                                                return true;
                                            }});
        return *this;
    }

    template <class R, class P> TypeBuilder& Method(const char* name, R (T::*fn)(P)) {
        using Arg = std::remove_cvref_t<P>;
        info_.methods_.push_back(MethodInfo{name, true, [fn](Component& c, const std::any& a) {
                                                // A parameter taken by const reference is handed the
                                                // sent value itself, or what a sent std::cref refers to:
                                                // a list sent in play is then never copied.
                                                if constexpr (std::is_lvalue_reference_v<P> &&
                                                              std::is_const_v<std::remove_reference_t<P>>) {
                                                    if (const Arg* p = std::any_cast<Arg>(&a)) {
                                                        (static_cast<T&>(c).*fn)(*p);
                                                        return true;
                                                    }
                                                    using Ref = std::reference_wrapper<const Arg>;
                                                    if (const Ref* r = std::any_cast<Ref>(&a)) {
                                                        (static_cast<T&>(c).*fn)(r->get());
                                                        return true;
                                                    }
                                                }
                                                std::optional<Arg> v = ArgumentCast<Arg>(a);
                                                if (!v) return false;
                                                (static_cast<T&>(c).*fn)(*v);
                                                return true;
                                            }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T> const TypeInfo& TypeInfo::Define(const char* name) {
    TypeInfo& info = Register(name);
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (!std::is_abstract_v<T>)
            info.factory_ = [] { return std::unique_ptr<Component>(new T()); };
    }
    TypeBuilder<T> builder(info);
    T::Describe(builder);
    return info;
}

} // namespace gw

/// In a component class body: declares its type table.
#define GW_COMPONENT(T)                                                        \
public:                                                                        \
    static const ::gw::TypeInfo& StaticType();                                 \
    const ::gw::TypeInfo& typeInfo() const override { return StaticType(); }   \
    static void Describe(::gw::TypeBuilder<T>& type);                          \
                                                                               \
private:

/// In a plain data class body (configuration assets, nested level data): declares its table.
#define GW_STRUCT(T)                                                           \
public:                                                                        \
    static const ::gw::TypeInfo& StaticType();                                 \
    static void Describe(::gw::TypeBuilder<T>& type);

/// In the class's source file, inside its namespace: registers the type at start-up and
/// opens the body of its Describe function, which lists fields and methods.
#define GW_REGISTER(T)                                                         \
    const ::gw::TypeInfo& T::StaticType() {                                    \
        static const ::gw::TypeInfo& info = ::gw::TypeInfo::Define<T>(#T);     \
        return info;                                                           \
    }                                                                          \
    [[maybe_unused]] static const ::gw::TypeInfo& gw_registered_##T = T::StaticType(); \
    void T::Describe([[maybe_unused]] ::gw::TypeBuilder<T>& type)
