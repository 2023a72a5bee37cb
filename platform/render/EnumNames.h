#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/io/JsonText.h"
#include "platform/scene/LoadContext.h"

namespace gw {

/// Scene files write enumerations as names; one table per enumeration maps both ways.
template <class E> using EnumNames = std::initializer_list<std::pair<const char*, E>>;

/// The value named by a JSON string; a DataError listing the names otherwise.
template <class E> E DecodeEnumName(const nlohmann::json& j, EnumNames<E> names, const char* wanted) {
    if (j.is_string())
        for (auto& [name, value] : names)
            if (j.get_ref<const std::string&>() == name) return value;
    throw DataError(std::string("expected ") + wanted + ", got " + JsonText::Excerpt(j));
}

template <class E> nlohmann::json EncodeEnumName(E value, EnumNames<E> names) {
    for (auto& [name, v] : names)
        if (v == value) return name;
    return static_cast<int>(value);
}

} // namespace gw
