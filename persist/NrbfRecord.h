#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gw::persist {

/// The library name the game writes into its save files.
inline constexpr std::string_view kSaveLibraryName =
    "GroundworkSaves, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// The member kinds the save files use. The order matches NrbfValue's alternatives.
enum class MemberKind { Int32Array, FloatArray, Int32 };

using NrbfValue = std::variant<std::vector<int32_t>, std::vector<float>, int32_t>;

inline MemberKind KindOf(const NrbfValue& value) { return static_cast<MemberKind>(value.index()); }

/// "int32 array", "float array" or "int32", for error messages.
std::string_view KindName(MemberKind kind);

struct NrbfMember {
    std::string name;
    NrbfValue value;

    bool operator==(const NrbfMember&) const = default;
};

/// One serialized object of the save-file subset: its type name and its members in order.
/// Object and library ids are not kept: the writer numbers them the way the game's files do.
struct NrbfRecord {
    std::string className;
    std::string libraryName{kSaveLibraryName};
    std::vector<NrbfMember> members;

    bool operator==(const NrbfRecord&) const = default;
};

} // namespace gw::persist
