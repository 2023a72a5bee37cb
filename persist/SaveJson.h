#pragma once
#include "persist/NrbfRecord.h"
#include "persist/RecordLayout.h"
#include "persist/Result.h"

#include <span>
#include <string>
#include <string_view>

namespace gw::persist {

/// Save records as JSON text: one object, "class" (the serialized type name) first, then one
/// key per member in member order; arrays as JSON arrays, the int32 member as a number. Floats
/// are the shortest decimal text that reads back as the same 32-bit value; JSON has no NaN or
/// infinity, so those are the strings "NaN", "Infinity" and "-Infinity".
class SaveJson {
public:
    /// The records the game saves: the level save file's and the owned-vehicles file's.
    static std::span<const RecordLayout* const> KnownLayouts();

    /// One line, without a line end.
    static std::string Dump(const NrbfRecord& record);
    /// A record of one of KnownLayouts(), its members in layout order whatever the key order;
    /// a syntax error, an unknown class, a missing, extra or mistyped member, a number out of
    /// range or arrays of unequal length is an error naming the member.
    static Result<NrbfRecord> Parse(std::string_view text);
};

} // namespace gw::persist
