#pragma once
#include "persist/NrbfReader.h"
#include "persist/NrbfRecord.h"
#include "persist/NrbfWriter.h"
#include "persist/RecordLayout.h"
#include "persist/Result.h"
#include "persist/SaveFileIo.h"
#include "platform/io/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gw::persist {

/// One member of a save record and the field of the C++ struct that holds it. The order of the
/// alternatives is that of MemberKind.
template <class Data>
struct FieldBinding {
    std::string_view name;
    std::variant<std::vector<int32_t> Data::*, std::vector<float> Data::*, int32_t Data::*> field;
    int lengthGroup = -1;  ///< arrays of one group always have the same length
    int32_t min = std::numeric_limits<int32_t>::min();  ///< the values an int32 array entry may hold
    int32_t max = std::numeric_limits<int32_t>::max();
};

/// A save file holding one record as a C++ struct. Derived names the class
/// (`static constexpr std::string_view kClassName`) and binds its members to the struct's
/// fields in member order (`static std::span<const FieldBinding<Data>> Fields()`).
template <class Derived, class DataT>
class TypedSaveFile {
public:
    using Data = DataT;

    static const RecordLayout& Layout() {
        static const RecordLayout layout(Derived::kClassName, Specs());
        return layout;
    }

    static NrbfRecord ToRecord(const Data& data) {
        NrbfRecord record;
        Fill(record, data);
        return record;
    }

    /// ToRecord over a record made before: members of the same kind are copied into the
    /// room they have, so refilling a kept record takes no heap memory once it has grown.
    static void Fill(NrbfRecord& record, const Data& data) {
        record.className = Derived::kClassName;
        std::span<const FieldBinding<Data>> fields = Derived::Fields();
        record.members.resize(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            NrbfMember& m = record.members[i];
            m.name = fields[i].name;
            std::visit([&](auto field) {
                using Value = std::remove_cvref_t<decltype(data.*field)>;
                if (Value* kept = std::get_if<Value>(&m.value)) *kept = data.*field;
                else m.value = data.*field;
            }, fields[i].field);
        }
    }

    /// The struct of a record that matches Layout(), else the mismatch.
    static Result<Data> FromRecord(NrbfRecord record) {
        if (std::string error = Layout().Check(record); !error.empty())
            return Result<Data>::Fail(Failure::Malformed, error);
        Data data;
        std::span<const FieldBinding<Data>> fields = Derived::Fields();
        for (size_t i = 0; i < fields.size(); ++i) {
            std::visit([&](auto field) {
                using Value = std::remove_reference_t<decltype(data.*field)>;
                data.*field = std::move(*std::get_if<Value>(&record.members[i].value));
            }, fields[i].field);
        }
        return Result<Data>::Ok(std::move(data));
    }

    /// The file's bytes; fails when grouped arrays differ in length, a float is not finite or an
    /// int is outside its member's values
    /// (such a file would not load, so the file already on disk is better kept).
    static Result<std::vector<uint8_t>> Encode(const Data& data) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!EncodeInto(data, bytes, &error)) return Result<std::vector<uint8_t>>::Fail(Failure::Malformed, error);
        return Result<std::vector<uint8_t>>::Ok(std::move(bytes));
    }

    /// Encode() written over out (its room reused); false with the reason when it fails.
    static bool EncodeInto(const Data& data, std::vector<uint8_t>& out, std::string* error) {
        // A save in play (a task's end) refills the record of the last save on this thread.
        thread_local NrbfRecord record;
        Fill(record, data);
        std::string why = Layout().Check(record);
        if (why.empty()) why = Layout().CheckValues(record);
        if (!why.empty()) {
            if (error) *error = "cannot save " + std::string(Derived::kClassName) + ": " + why;
            return false;
        }
        return NrbfWriter::EncodeInto(record, out, error);
    }

    static Result<Data> Decode(std::span<const uint8_t> bytes) {
        const RecordLayout* layouts[] = {&Layout()};
        Result<NrbfRecord> record = NrbfReader::Decode(bytes, layouts, NrbfReader::Floats::Finite);
        if (!record) return record.template Forward<Data>();
        return FromRecord(std::move(record).value());
    }

    /// Missing, Unreadable or Malformed on failure; the error names the file.
    static Result<Data> Load(const std::filesystem::path& path) {
        Result<std::vector<uint8_t>> bytes = SaveFileIo::Read(path);
        if (!bytes) return bytes.template Forward<Data>();
        Result<Data> data = Decode(bytes.value());
        if (!data) return Result<Data>::Fail(data.failure(), path.string() + ": " + data.error());
        return data;
    }

    /// Replaces the file atomically; on failure the old file is untouched and error tells why.
    static bool Save(const std::filesystem::path& path, const Data& data, std::string* error = nullptr) {
        Result<std::vector<uint8_t>> bytes = Encode(data);
        if (!bytes) {
            if (error) *error = bytes.error();
            return false;
        }
        return AtomicFile::Write(path, bytes.value(), error);
    }

private:
    static std::vector<MemberSpec> Specs() {
        std::vector<MemberSpec> specs;
        for (const FieldBinding<Data>& f : Derived::Fields())
            specs.push_back({f.name, static_cast<MemberKind>(f.field.index()), f.lengthGroup, f.min, f.max});
        return specs;
    }
};

} // namespace gw::persist
