#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gw::persist {

/// The numbers of the MS-NRBF records, binary types and primitive types that the save files
/// use, and the limits shared by the reader and the writer.
class NrbfFormat {
public:
    enum RecordType : uint8_t {
        kSerializationHeader = 0,
        kClassWithMembersAndTypes = 5,
        kMemberReference = 9,
        kMessageEnd = 11,
        kBinaryLibrary = 12,
        kArraySinglePrimitive = 15,
    };
    enum BinaryType : uint8_t { kPrimitive = 0, kPrimitiveArray = 7 };
    enum PrimitiveType : uint8_t { kInt32 = 8, kSingle = 11 };

    static constexpr int32_t kRootId = 1;
    static constexpr int32_t kHeaderId = -1;
    static constexpr int32_t kLibraryId = 2;
    static constexpr int32_t kFirstArrayId = 3;
    static constexpr int32_t kMajorVersion = 1;
    static constexpr int32_t kMinorVersion = 0;
    /// More members than any save file needs; bounds the work a hostile class record can ask for.
    static constexpr size_t kMaxMembers = 1024;

    /// "5 (ClassWithMembersAndTypes)": any MS-NRBF record type by number and name.
    static std::string RecordTypeName(uint8_t type);
    static std::string BinaryTypeName(uint8_t type);
    static std::string PrimitiveTypeName(uint8_t type);
    /// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), as is
    /// every string serialized from UTF-16 text.
    static bool IsUtf8(std::span<const uint8_t> text);
    /// A name from a file, fit for a one-line error: in quotes, control characters escaped,
    /// cut after 64 bytes.
    static std::string Quote(std::string_view name);
};

} // namespace gw::persist
