#pragma once
#include "persist/NrbfRecord.h"
#include "persist/RecordLayout.h"
#include "persist/Result.h"

#include <cstdint>
#include <span>

namespace gw::persist {

/// Decodes one record of the save-file subset of MS-NRBF from untrusted bytes: serialization
/// header, library, class with members and types, then one member reference per array member
/// (a raw value for an int32 member), the arrays in member order as single-primitive arrays
/// of int32 or single, and the message end. Anything else is an error naming what is wrong
/// and its byte offset; bytes after the message end are ignored.
class NrbfReader {
public:
    /// Any: every float bit pattern and int value is kept (tools show a damaged file as it
    /// is). Finite: NaN and the infinities, and with a layout an int outside its member's
    /// values, are an error at their offset (what the game loads).
    enum class Floats { Any, Finite };

    /// When `layouts` is not empty, the class must be one of them and match it member for
    /// member, including the equal lengths of grouped arrays.
    static Result<NrbfRecord> Decode(std::span<const uint8_t> bytes,
                                     std::span<const RecordLayout* const> layouts = {},
                                     Floats floats = Floats::Any);
};

} // namespace gw::persist
