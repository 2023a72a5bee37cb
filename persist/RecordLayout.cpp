/*
 * Compares a record with the class it must hold and words the first mismatch as one line of text,
 * empty when there is none. Check covers the shape, while CheckValues looks at the array entries.
 * The encoder in TypedSaveFile runs Check first and CheckValues after it, and a decoded record
 * goes through Check before its values are moved into the struct. No check changes the layout, so
 * one instance serves repeated calls.
 */
#include "persist/RecordLayout.h"

#include "persist/NrbfFormat.h"

#include <cmath>

namespace gw::persist {

namespace {

// A value that is neither array, such as a lone int32, counts as 0 entries. Its length group must
// therefore stay negative, or it would be compared with real arrays.
size_t LengthOf(const NrbfValue& value) {
    if (auto ints = std::get_if<std::vector<int32_t>>(&value)) return ints->size();
    if (auto floats = std::get_if<std::vector<float>>(&value)) return floats->size();
    return 0;
}

} // namespace

// The class name is kept as a view, as are the member names, so their text must outlive the
// layout; string literals do.
RecordLayout::RecordLayout(std::string_view className, std::vector<MemberSpec> members)
    : className_(className), members_(std::move(members)) {}

int RecordLayout::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < members_.size(); ++i)
        if (members_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string RecordLayout::CheckMemberCount(size_t count) const {
    if (count == members_.size()) return {};
    return "class " + std::string(className_) + " has " + std::to_string(members_.size()) +
           " members, the record has " + std::to_string(count);
}

std::string RecordLayout::CheckMemberName(size_t index, std::string_view name) const {
    // at() throws past the last member, so the count has to be checked first. The message counts
    // from 1: index 0 is reported as "member 1".
    const MemberSpec& spec = members_.at(index);
    if (name == spec.name) return {};
    return "member " + std::to_string(index + 1) + " is " + NrbfFormat::Quote(name) + ", class " +
           std::string(className_) + " has " + NrbfFormat::Quote(spec.name) + " there";
}

std::string RecordLayout::CheckMemberKind(size_t index, MemberKind kind) const {
    const MemberSpec& spec = members_.at(index);
    if (kind == spec.kind) return {};
    return "member " + std::string(spec.name) + " has type " + std::string(KindName(kind)) +
           ", class " + std::string(className_) + " expects " + std::string(KindName(spec.kind));
}

std::string RecordLayout::CheckLength(size_t index, size_t length,
                                      std::span<const NrbfMember> earlier) const {
    int group = members_.at(index).lengthGroup;
    if (group < 0) return {};
    // Comparing with the first earlier member of the group is enough, because those between were
    // checked on their own turn. With 3 entries in VehiclesIdentitySeq and 2 in AllVehiclesPosX,
    // the latter is reported as having 2 where the former has 3.
    for (size_t j = 0; j < earlier.size() && j < index; ++j) {
        if (members_[j].lengthGroup != group) continue;
        size_t first = LengthOf(earlier[j].value);
        if (first == length) return {};
        return "member " + std::string(members_[index].name) + " has " + std::to_string(length) +
               " entries but " + std::string(members_[j].name) + " has " + std::to_string(first);
    }
    return {};
}

std::string RecordLayout::CheckFinite(std::string_view member, size_t entry, float value) {
    if (std::isfinite(value)) return {};
    // NaN is tested first: it compares false with 0 and would otherwise be called "-infinity".
    return "entry " + std::to_string(entry) + " of member " + std::string(member) + " is " +
           (std::isnan(value) ? "NaN" : value > 0 ? "+infinity" : "-infinity") + ", not a finite number";
}

std::string RecordLayout::CheckFinite(const NrbfRecord& record) {
    for (const NrbfMember& m : record.members)
        if (auto floats = std::get_if<std::vector<float>>(&m.value))
            for (size_t k = 0; k < floats->size(); ++k)
                if (std::string e = CheckFinite(m.name, k, (*floats)[k]); !e.empty()) return e;
    return {};
}

std::string RecordLayout::CheckRange(size_t index, size_t entry, int32_t value) const {
    const MemberSpec& spec = members_.at(index);
    // Both bounds are included: with 0..2, a 2 passes and a 3 is reported.
    if (value >= spec.min && value <= spec.max) return {};
    return "entry " + std::to_string(entry) + " of member " + std::string(spec.name) + " is " + std::to_string(value) +
           ", outside " + std::to_string(spec.min) + ".." + std::to_string(spec.max);
}

std::string RecordLayout::CheckValues(const NrbfRecord& record) const {
    if (std::string e = CheckFinite(record); !e.empty()) return e;
    // The second bound keeps CheckRange from throwing on a record longer than the layout.
    for (size_t i = 0; i < record.members.size() && i < members_.size(); ++i)
        if (auto ints = std::get_if<std::vector<int32_t>>(&record.members[i].value))
            for (size_t k = 0; k < ints->size(); ++k)
                if (std::string e = CheckRange(i, k, (*ints)[k]); !e.empty()) return e;
    return {};
}

std::string RecordLayout::Check(const NrbfRecord& record) const {
    if (record.className != className_)
        return "class is " + NrbfFormat::Quote(record.className) + ", expected " + NrbfFormat::Quote(className_);
    // Must precede the loop, which would throw on a surplus member and not notice an absent last
    // one.
    if (std::string e = CheckMemberCount(record.members.size()); !e.empty()) return e;
    std::span<const NrbfMember> members = record.members;
    for (size_t i = 0; i < members.size(); ++i) {
        const NrbfMember& m = members[i];
        if (std::string e = CheckMemberName(i, m.name); !e.empty()) return e;
        if (std::string e = CheckMemberKind(i, KindOf(m.value)); !e.empty()) return e;
        if (std::string e = CheckLength(i, LengthOf(m.value), members.first(i)); !e.empty()) return e;
    }
    return {};
}

} // namespace gw::persist
