/*
 * Parses one serialized object into an NrbfRecord in a single forward pass. Run chains the steps
 * in file order, and each step leaves state for later ones: the ids from the header and library
 * records, the matched layout, the kind of each member's value and the object ids the arrays must
 * carry. The cursor holds the first error, which Run returns as the failure text. Layout checks
 * are made as soon as the value they concern is known, so an error points at the bytes that caused
 * it.
 */
#include "persist/NrbfReader.h"

#include "persist/ByteCursor.h"
#include "persist/NrbfFormat.h"

#include <set>
#include <string>

namespace gw::persist {

namespace {

using F = NrbfFormat;

/// One pass over the bytes, step by step in file order; each step returns false once the
/// cursor holds an error.
class Parser {
public:
    // The bytes and layouts are only viewed, so both must outlive the parse.
    Parser(std::span<const uint8_t> bytes, std::span<const RecordLayout* const> layouts, NrbfReader::Floats floats)
        : in_(bytes), layouts_(layouts), finiteOnly_(floats == NrbfReader::Floats::Finite) {}

    // Good for one call: success moves the record out, and the cursor is not rewound. The && chain
    // stops at the first failing step, so a step may rely on everything the earlier ones stored.
    Result<NrbfRecord> Run() {
        if (Header() && Library() && Class() && MemberValues() && Arrays() && End())
            return Result<NrbfRecord>::Ok(std::move(record_));
        return Result<NrbfRecord>::Fail(Failure::Malformed, in_.error());
    }

private:
    // The offset is taken before the read so that a mismatch is reported at the type byte itself,
    // not after it.
    bool Expect(uint8_t type, const std::string& what) {
        size_t at = in_.offset();
        uint8_t found = 0;
        if (!in_.ReadU8(found, what)) return false;
        if (found == type) return true;
        return in_.Fail(at, "found record type " + F::RecordTypeName(found) + ", expected record type " +
                                F::RecordTypeName(type) + " for " + what);
    }

    // Layout checks answer with a message, and an empty one means the check passed.
    bool Check(size_t at, const std::string& error) { return error.empty() || in_.Fail(at, error); }

    // Usable only once the member's name has been read into the record.
    std::string Member(size_t i) const { return "member " + F::Quote(record_.members[i].name); }

    bool Header() {
        int32_t headerId = 0, major = 0, minor = 0;
        if (!Expect(F::kSerializationHeader, "the serialization header")) return false;
        // These two results can be ignored: a failed read makes the later ones fail too, so the
        // version test below catches it. The header id is read only to move past it.
        in_.ReadI32(rootId_, "the root id");
        in_.ReadI32(headerId, "the header id");
        size_t at = in_.offset();
        if (!in_.ReadI32(major, "the major version") || !in_.ReadI32(minor, "the minor version")) return false;
        if (major == F::kMajorVersion && minor == F::kMinorVersion) return true;
        return in_.Fail(at, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                                ", only 1.0 is read");
    }

    bool Library() {
        if (!Expect(F::kBinaryLibrary, "the library record")) return false;
        // Kept until LibraryReference compares it with the id at the end of the class record.
        in_.ReadI32(libraryId_, "the library id");
        return in_.ReadString(record_.libraryName, "the library name");
    }

    bool Class() {
        if (!Expect(F::kClassWithMembersAndTypes, "the class record")) return false;
        size_t at = in_.offset();
        int32_t objectId = 0;
        if (!in_.ReadI32(objectId, "the class's object id")) return false;
        // The class must be the object the header calls the root; any id will do as long as the
        // two agree.
        if (objectId != rootId_)
            return in_.Fail(at, "the class's object id " + std::to_string(objectId) +
                                    " is not the header's root id " + std::to_string(rootId_));
        at = in_.offset();
        if (!in_.ReadString(record_.className, "the class name") || !SelectLayout(at)) return false;
        return MemberNames() && MemberTypes() && LibraryReference();
    }

    // Without layouts layout_ stays null, which turns off every later layout check. Otherwise the
    // exact class name picks the layout, and a miss lists the accepted names joined by "or".
    bool SelectLayout(size_t at) {
        if (layouts_.empty()) return true;
        std::string expected;
        for (const RecordLayout* layout : layouts_) {
            if (layout->className() == record_.className) {
                layout_ = layout;
                return true;
            }
            expected += (expected.empty() ? "" : " or ") + std::string(layout->className());
        }
        return in_.Fail(at, "class " + F::Quote(record_.className) + " is not " + expected);
    }

    bool MemberNames() {
        size_t at = in_.offset();
        int32_t count = 0;
        if (!in_.ReadI32(count, "the member count")) return false;
        // The sign is tested before the cast, since a negative count would turn into a huge
        // size_t. The count is then held against the bytes left and the layout, all before the
        // members are allocated: 5 members need at least 15 bytes.
        if (count < 0 || static_cast<size_t>(count) > F::kMaxMembers)
            return in_.Fail(at, "member count " + std::to_string(count) + " is outside 0.." +
                                    std::to_string(F::kMaxMembers));
        // Each member takes at least a name length, a binary type and a primitive type byte.
        if (3 * static_cast<size_t>(count) > in_.remaining())
            return in_.Fail(at, "truncated: " + std::to_string(count) + " members need at least " +
                                    std::to_string(3 * count) + " bytes, " +
                                    std::to_string(in_.remaining()) + " left");
        if (layout_ && !Check(at, layout_->CheckMemberCount(static_cast<size_t>(count)))) return false;
        record_.members.resize(static_cast<size_t>(count));
        // Names must be unique within the class; a repeat is reported at the offset of its second
        // appearance.
        std::set<std::string> seen;
        for (size_t i = 0; i < record_.members.size(); ++i) {
            at = in_.offset();
            std::string& name = record_.members[i].name;
            if (!in_.ReadString(name, "the name of member " + std::to_string(i + 1))) return false;
            if (!seen.insert(name).second) return in_.Fail(at, Member(i) + " appears twice");
            if (layout_ && !Check(at, layout_->CheckMemberName(i, name))) return false;
        }
        return true;
    }

    // Takes two passes because the file lists the binary types of all members first and the
    // primitive types after them. The two accepted binary types each have exactly one such byte,
    // so the second pass stays in step.
    bool MemberTypes() {
        std::vector<uint8_t> binaryTypes(record_.members.size());
        for (size_t i = 0; i < binaryTypes.size(); ++i) {
            size_t at = in_.offset();
            if (!in_.ReadU8(binaryTypes[i], "the binary type of " + Member(i))) return false;
            if (binaryTypes[i] != F::kPrimitive && binaryTypes[i] != F::kPrimitiveArray)
                return in_.Fail(at, Member(i) + " has binary type " + F::BinaryTypeName(binaryTypes[i]) +
                                        "; only 0 (Primitive) and 7 (PrimitiveArray) are read");
        }
        for (size_t i = 0; i < binaryTypes.size(); ++i) {
            size_t at = in_.offset();
            uint8_t primitive = 0;
            if (!in_.ReadU8(primitive, "the primitive type of " + Member(i))) return false;
            // The variant alternative chosen here records the member's type from now on:
            // MemberValues, Arrays and ArrayElements branch on it. A lone single value has no
            // alternative and ends in the error below.
            NrbfValue& value = record_.members[i].value;
            if (binaryTypes[i] == F::kPrimitive && primitive == F::kInt32) value = int32_t{0};
            else if (binaryTypes[i] == F::kPrimitiveArray && primitive == F::kInt32) value = std::vector<int32_t>{};
            else if (binaryTypes[i] == F::kPrimitiveArray && primitive == F::kSingle) value = std::vector<float>{};
            else
                return in_.Fail(at, Member(i) + " has primitive type " + F::PrimitiveTypeName(primitive) +
                                        "; only int32 values and int32 or single arrays are read");
            if (layout_ && !Check(at, layout_->CheckMemberKind(i, KindOf(value)))) return false;
        }
        return true;
    }

    bool LibraryReference() {
        size_t at = in_.offset();
        int32_t libraryId = 0;
        if (!in_.ReadI32(libraryId, "the class's library id")) return false;
        if (libraryId == libraryId_) return true;
        return in_.Fail(at, "the class names library id " + std::to_string(libraryId) +
                                ", the library record has id " + std::to_string(libraryId_));
    }

    bool MemberValues() {
        // Starts with the root id, so an array can share its id neither with the class object nor
        // with another array. With root id 1, references 3 and 4 pass, while 3 and 3 fail at the
        // second.
        std::set<int32_t> taken{rootId_};
        referencedIds_.resize(record_.members.size());
        for (size_t i = 0; i < record_.members.size(); ++i) {
            NrbfValue& value = record_.members[i].value;
            // An int32 member has its value right here, without a record type byte; an array
            // member has only a reference, and its elements follow in Arrays.
            if (auto raw = std::get_if<int32_t>(&value)) {
                if (!in_.ReadI32(*raw, "the value of " + Member(i))) return false;
                continue;
            }
            if (!Expect(F::kMemberReference, "the reference of " + Member(i))) return false;
            size_t at = in_.offset();
            if (!in_.ReadI32(referencedIds_[i], "the object id referenced by " + Member(i))) return false;
            if (!taken.insert(referencedIds_[i]).second)
                return in_.Fail(at, Member(i) + " refers to object id " + std::to_string(referencedIds_[i]) +
                                        ", which is already taken");
        }
        return true;
    }

    // Arrays are expected in member order, whatever their ids are. Int32 members are passed over,
    // as their values are already read.
    bool Arrays() {
        for (size_t i = 0; i < record_.members.size(); ++i)
            if (!std::holds_alternative<int32_t>(record_.members[i].value) && !Array(i)) return false;
        return true;
    }

    bool Array(size_t i) {
        if (!Expect(F::kArraySinglePrimitive, "the array of " + Member(i))) return false;
        size_t at = in_.offset();
        int32_t id = 0, length = 0;
        if (!in_.ReadI32(id, "the array's object id")) return false;
        // The id must be the one this member's reference gave, which ties the array to its member.
        if (id != referencedIds_[i])
            return in_.Fail(at, "array with object id " + std::to_string(id) + " where the array of " +
                                    Member(i) + " (object id " + std::to_string(referencedIds_[i]) +
                                    ") must be");
        at = in_.offset();
        if (!in_.ReadI32(length, "the length of the array of " + Member(i))) return false;
        if (length < 0)
            return in_.Fail(at, "the array of " + Member(i) + " has negative length " + std::to_string(length));
        // Checked before anything is allocated: the primitive type byte and 4 bytes per element.
        uint64_t needed = 1 + 4 * static_cast<uint64_t>(length);
        // The sum is done in 64 bits because the largest length, 2147483647, needs 8589934589
        // bytes, more than 32 bits can hold. A length of 10 needs 41 bytes.
        if (needed > in_.remaining())
            return in_.Fail(at, "the array of " + Member(i) + " claims " + std::to_string(length) +
                                    " elements (" + std::to_string(needed) + " bytes), " +
                                    std::to_string(in_.remaining()) + " bytes left");
        // Arrays of earlier members are already filled at this point and those of later members
        // are still empty, so a length can only be compared with the members before it.
        if (layout_ && !Check(at, layout_->CheckLength(i, static_cast<size_t>(length), record_.members)))
            return false;
        return ArrayElements(i, static_cast<size_t>(length));
    }

    bool ArrayElements(size_t i, size_t length) {
        NrbfValue& value = record_.members[i].value;
        // The array repeats its element type; it must agree with the one the class record gave,
        // because that one decided which vector is filled.
        uint8_t declared = std::holds_alternative<std::vector<float>>(value) ? F::kSingle : F::kInt32;
        size_t at = in_.offset();
        uint8_t primitive = 0;
        if (!in_.ReadU8(primitive, "the primitive type of the array of " + Member(i))) return false;
        if (primitive != declared)
            return in_.Fail(at, "the array of " + Member(i) + " holds primitive type " +
                                    F::PrimitiveTypeName(primitive) + ", its class declares " +
                                    F::PrimitiveTypeName(declared));
        if (auto ints = std::get_if<std::vector<int32_t>>(&value)) {
            ints->resize(length);
            for (size_t k = 0; k < length && in_.ok(); ++k) {
                size_t entryAt = in_.offset();
                // An int is range-checked only in Finite mode and with a layout, since the layout
                // holds the limits. The check runs after the read, so the offset is saved
                // beforehand.
                if (in_.ReadI32((*ints)[k], "an element") && finiteOnly_ && layout_ &&
                    !Check(entryAt, layout_->CheckRange(i, k, (*ints)[k])))
                    return false;
            }
        } else if (auto floats = std::get_if<std::vector<float>>(&value)) {
            floats->resize(length);
            for (size_t k = 0; k < length && in_.ok(); ++k) {
                size_t entryAt = in_.offset();
                // Unlike the int check this needs no layout: finiteness is the same rule for every
                // float member.
                if (in_.ReadF32((*floats)[k], "an element") && finiteOnly_ &&
                    !Check(entryAt, RecordLayout::CheckFinite(record_.members[i].name, k, (*floats)[k])))
                    return false;
            }
        }
        return in_.ok();
    }

    // Requiring this record makes a file cut off right after its last array fail.
    bool End() { return Expect(F::kMessageEnd, "the message end"); }

    ByteCursor in_;
    std::span<const RecordLayout* const> layouts_;
    // Null when the caller gave no layouts; then any class name and member list of the supported
    // types is accepted.
    const RecordLayout* layout_ = nullptr;
    bool finiteOnly_ = false;
    NrbfRecord record_;
    int32_t rootId_ = 0;
    int32_t libraryId_ = 0;
    std::vector<int32_t> referencedIds_;  ///< per member; unused for int32 members
};

} // namespace

Result<NrbfRecord> NrbfReader::Decode(std::span<const uint8_t> bytes,
                                      std::span<const RecordLayout* const> layouts, Floats floats) {
    return Parser(bytes, layouts, floats).Run();
}

} // namespace gw::persist
