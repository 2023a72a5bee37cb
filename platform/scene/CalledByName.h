#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace gw {

class TypeInfo;

/// The method names that code calls by name (delayed calls, messages, calls on a component
/// found by its type), each written where it is used as GW_METHOD(Type, Method) (a method of
/// a type the code knows: the caller itself, a steering control) or GW_MESSAGE(Method) (a
/// message to an object whose components the code does not know). The compiler checks that
/// Type has Method; every name written so is also recorded at start-up, and Problems() names
/// those the type registry cannot resolve: a method left out of its type's Describe or
/// registered under another name, a message that no registered type receives. The content
/// check (--check-content) reports them, so the list of calls by name is the code itself.
class CalledByName {
public:
    struct Use {
        const TypeInfo& (*type)();  ///< the type that must offer the method; nullptr: any type
        const char* method;
    };

    static bool Add(Use use);
    static const std::vector<Use>& uses();
    /// One line per recorded name the registry does not resolve; none when all resolve.
    static std::vector<std::string> Problems();
};

namespace detail {

template <std::size_t N> struct MethodLiteral {
    char text[N];
    constexpr MethodLiteral(const char (&s)[N]) { std::copy_n(s, N, text); }
};

template <class T, MethodLiteral M> struct RecordedMethod {
    static inline const bool recorded = CalledByName::Add({&T::StaticType, M.text});
};

template <MethodLiteral M> struct RecordedMessage {
    static inline const bool recorded = CalledByName::Add({nullptr, M.text});
};

template <class T, MethodLiteral M> const char* MethodName() {
    static_cast<void>(RecordedMethod<T, M>::recorded);
    return M.text;
}

template <MethodLiteral M> const char* MessageName() {
    static_cast<void>(RecordedMessage<M>::recorded);
    return M.text;
}

} // namespace detail
} // namespace gw

/// The name of `Type`'s method `Method` for a call by name; see CalledByName.
#define GW_METHOD(Type, Method) (static_cast<void>(&Type::Method), ::gw::detail::MethodName<Type, #Method>())
/// The name of a message `Method` to an object of unknown components; see CalledByName.
#define GW_MESSAGE(Method) (::gw::detail::MessageName<#Method>())
