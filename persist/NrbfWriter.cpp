/*
 * Turns a record into the byte form that NrbfReader parses. EncodeInto first asks Refusal whether
 * the record can be written, then sizes the buffer once and writes header, library, class, member
 * values and arrays in that order. Since everything is checked up front, the writing helpers have
 * no failure path of their own. Encode wraps the same work for callers who want a fresh vector and
 * a Result.
 */
#include "persist/NrbfWriter.h"

#include "persist/NrbfFormat.h"

#include <bit>
#include <limits>
#include <algorithm>
#include <vector>
#include <string>

namespace gw::persist {

namespace {

using F = NrbfFormat;

// Counts are stored as int32, so nothing longer can be expressed.
constexpr size_t kMaxCount = std::numeric_limits<int32_t>::max();

// Seven bits of the length go into each byte: 127 takes one byte, 300 takes two.
size_t LengthPrefixSize(size_t length) {
    size_t bytes = 1;
    for (; length >= 0x80; length >>= 7) ++bytes;
    return bytes;
}

size_t StringSize(const std::string& s) { return LengthPrefixSize(s.size()) + s.size(); }

size_t ArrayLength(const NrbfValue& value) {
    if (auto ints = std::get_if<std::vector<int32_t>>(&value)) return ints->size();
    if (auto floats = std::get_if<std::vector<float>>(&value)) return floats->size();
    return 0;
}

bool IsArray(const NrbfValue& value) { return !std::holds_alternative<int32_t>(value); }

/// Appends to a buffer the caller keeps.
class Bytes {
public:
    // Clearing keeps the vector's capacity, so a buffer passed in again is reallocated only when
    // the record outgrows it.
    Bytes(std::vector<uint8_t>& out, size_t size) : out_(out) {
        out_.clear();
        out_.reserve(size);
    }

    void U8(uint8_t v) { out_.push_back(v); }
    void I32(int32_t v) {
        auto u = static_cast<uint32_t>(v);
        // Lowest byte first whatever the machine's own byte order: 258 becomes 02 01 00 00.
        for (int k = 0; k < 4; ++k) out_.push_back(static_cast<uint8_t>(u >> (8 * k)));
    }
    void F32(float v) { I32(std::bit_cast<int32_t>(v)); }
    // The cast relies on Refusal having limited the size beforehand.
    void Count(size_t n) { I32(static_cast<int32_t>(n)); }
    void String(const std::string& s) {
        size_t n = s.size();
        // The high bit marks that another length byte follows. 300 is written as AC 02: its low
        // seven bits with the mark, then 300 >> 7 = 2.
        for (; n >= 0x80; n >>= 7) U8(static_cast<uint8_t>(n | 0x80));
        U8(static_cast<uint8_t>(n));
        out_.insert(out_.end(), s.begin(), s.end());
    }
private:
    std::vector<uint8_t>& out_;
};

bool IsUtf8(const std::string& s) {
    return F::IsUtf8({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
}

// Returns the reason the record cannot be written, or an empty string when it can.
std::string Refusal(const NrbfRecord& record) {
    if (record.members.size() > F::kMaxMembers)
        return std::to_string(record.members.size()) + " members, at most " + std::to_string(F::kMaxMembers);
    if (record.className.size() > kMaxCount || !IsUtf8(record.className)) return "class name is not UTF-8 text";
    if (record.libraryName.size() > kMaxCount || !IsUtf8(record.libraryName)) return "library name is not UTF-8 text";
    for (const NrbfMember& m : record.members) {
        if (m.name.size() > kMaxCount || !IsUtf8(m.name)) return "a member name is not UTF-8 text";
        // Dividing by 4 keeps the byte size of the elements within int32 too: at most 536870911
        // elements.
        if (ArrayLength(m.value) > kMaxCount / 4) return "member " + F::Quote(m.name) + " is too long to encode";
    }
    // Names sorted in a list kept per thread: a save in play takes no heap memory for the check.
    thread_local std::vector<std::string_view> names;
    // The views left from the previous call may point into a record that is gone, so they are
    // dropped before anything reads them.
    names.clear();
    for (const NrbfMember& m : record.members) names.push_back(m.name);
    std::sort(names.begin(), names.end());
    // Sorting puts equal names side by side, so comparing neighbours finds a repeat.
    if (auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end())
        return "member " + F::Quote(*twice) + " appears twice";
    return {};
}

void WriteClass(const NrbfRecord& record, Bytes& out) {
    out.U8(F::kClassWithMembersAndTypes);
    out.I32(F::kRootId);
    out.String(record.className);
    out.Count(record.members.size());
    for (const NrbfMember& m : record.members) out.String(m.name);
    // Names, binary types and primitive types are three separate runs, in the order the reader
    // takes them, hence three loops.
    for (const NrbfMember& m : record.members) out.U8(IsArray(m.value) ? F::kPrimitiveArray : F::kPrimitive);
    for (const NrbfMember& m : record.members)
        out.U8(std::holds_alternative<std::vector<float>>(m.value) ? F::kSingle : F::kInt32);
    out.I32(F::kLibraryId);
}

void WriteArray(int32_t id, const NrbfValue& value, Bytes& out) {
    out.U8(F::kArraySinglePrimitive);
    out.I32(id);
    out.Count(ArrayLength(value));
    if (auto ints = std::get_if<std::vector<int32_t>>(&value)) {
        out.U8(F::kInt32);
        for (int32_t v : *ints) out.I32(v);
    } else if (auto floats = std::get_if<std::vector<float>>(&value)) {
        out.U8(F::kSingle);
        for (float v : *floats) out.F32(v);
    }
}

// Used only to reserve room, but it should follow any change to the layout written below. An int32
// array of 3 elements adds its name, 2 type bytes, 5 for the reference and 10 + 12 for the array
// record.
size_t EncodedSize(const NrbfRecord& record) {
    size_t size = 17 + 1 + 4 + StringSize(record.libraryName);           // header, library
    size += 1 + 4 + StringSize(record.className) + 4 + 4;               // class record
    for (const NrbfMember& m : record.members) {
        size += StringSize(m.name) + 1 + 1 + (IsArray(m.value) ? 5 : 4);  // name, types, value
        if (IsArray(m.value)) size += 1 + 4 + 4 + 1 + 4 * ArrayLength(m.value);
    }
    return size + 1;                                                     // message end
}

} // namespace

Result<std::vector<uint8_t>> NrbfWriter::Encode(const NrbfRecord& record) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!EncodeInto(record, bytes, &error)) return Result<std::vector<uint8_t>>::Fail(Failure::Malformed, error);
    return Result<std::vector<uint8_t>>::Ok(std::move(bytes));
}

bool NrbfWriter::EncodeInto(const NrbfRecord& record, std::vector<uint8_t>& bytes, std::string* error) {
    // Refusing comes before the buffer is touched, so on false the caller's old bytes are still
    // there.
    if (std::string why = Refusal(record); !why.empty()) {
        if (error) *error = "cannot encode class " + F::Quote(record.className) + ": " + why;
        return false;
    }
    Bytes out(bytes, EncodedSize(record));
    out.U8(F::kSerializationHeader);
    out.I32(F::kRootId);
    out.I32(F::kHeaderId);
    out.I32(F::kMajorVersion);
    out.I32(F::kMinorVersion);
    out.U8(F::kBinaryLibrary);
    out.I32(F::kLibraryId);
    out.String(record.libraryName);
    WriteClass(record, out);
    int32_t nextId = F::kFirstArrayId;
    for (const NrbfMember& m : record.members) {
        if (auto raw = std::get_if<int32_t>(&m.value)) {
            out.I32(*raw);
        } else {
            out.U8(F::kMemberReference);
            out.I32(nextId++);
        }
    }
    // Numbering restarts and walks the members in the same order, so each array gets the id its
    // reference announced. For array, int32, array the ids are 3 and 4 both times.
    nextId = F::kFirstArrayId;
    for (const NrbfMember& m : record.members)
        if (IsArray(m.value)) WriteArray(nextId++, m.value, out);
    out.U8(F::kMessageEnd);
    return true;
}

} // namespace gw::persist
