#pragma once
#include "persist/NrbfRecord.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gw::persist {

struct MemberSpec {
    std::string_view name;
    MemberKind kind;
    /// Arrays with the same group number always have the same length; -1 for no group.
    int lengthGroup = -1;
    /// The values an entry of an int32 array may hold; anything else is a damaged file.
    int32_t min = std::numeric_limits<int32_t>::min();
    int32_t max = std::numeric_limits<int32_t>::max();
};

/// The class a save file must hold: its serialized type name and its members in order.
/// Each check returns an empty string when it passes, else what is wrong, so that the reader
/// can add the byte offset and the writers can add their own context.
class RecordLayout {
public:
    RecordLayout(std::string_view className, std::vector<MemberSpec> members);

    std::string_view className() const { return className_; }
    std::span<const MemberSpec> members() const { return members_; }
    /// The index of the member with this name, or -1.
    int IndexOf(std::string_view name) const;

    std::string CheckMemberCount(size_t count) const;
    std::string CheckMemberName(size_t index, std::string_view name) const;
    std::string CheckMemberKind(size_t index, MemberKind kind) const;
    /// Member `index` has `length` entries; `earlier` holds the members before it, whose
    /// lengths must agree within each group.
    std::string CheckLength(size_t index, size_t length, std::span<const NrbfMember> earlier) const;
    /// Entry `entry` of float member `member`: the game's save files hold world poses, which
    /// are finite, so NaN or an infinity means a damaged file or a broken state.
    static std::string CheckFinite(std::string_view member, size_t entry, float value);
    /// CheckFinite() over every float entry of a record.
    static std::string CheckFinite(const NrbfRecord& record);
    /// Entry `entry` of int32 array member `index` holds one of the member's values.
    std::string CheckRange(size_t index, size_t entry, int32_t value) const;
    /// CheckFinite() and CheckRange() over every entry of a record that matches the layout.
    std::string CheckValues(const NrbfRecord& record) const;
    /// Every check above on a whole record, plus its class name.
    std::string Check(const NrbfRecord& record) const;

private:
    std::string_view className_;
    std::vector<MemberSpec> members_;
};

} // namespace gw::persist
