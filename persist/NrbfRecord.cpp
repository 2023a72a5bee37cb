/*
 * Gives member kinds their wording for error messages, with "unknown" for a value outside the
 * enum.
 */
#include "persist/NrbfRecord.h"

namespace gw::persist {

std::string_view KindName(MemberKind kind) {
    switch (kind) {
    case MemberKind::Int32Array: return "int32 array";
    case MemberKind::FloatArray: return "float array";
    case MemberKind::Int32: return "int32";
    }
    return "unknown";
}

} // namespace gw::persist
