/*
 * Converts save records to one line of JSON and back, checking the input against the layouts of
 * the known save files. Dump maps each member straight to a JSON value. Parse first bounds the
 * nesting, then builds a JSON tree and gives it to a Converter, which picks the layout by "class"
 * and fills the members in layout order. Syntax errors arrive as exceptions and type errors
 * through the converter's error_, and both leave Parse as a Malformed failure.
 */
#include "persist/SaveJson.h"

#include "persist/LevelSaveFile.h"
#include "persist/NrbfFormat.h"
#include "persist/OwnedVehiclesFile.h"
#include "platform/io/JsonText.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace gw::persist {

namespace {

/// Ordered keys, and float as the floating type so that numbers print and parse as 32-bit
/// floats (printed shortest; parsed with correct rounding to float).
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

constexpr std::string_view kNaN = "NaN", kInfinity = "Infinity", kMinusInfinity = "-Infinity";

// The library prints a non-finite number as null, which ToFloat would refuse, so these three go
// out as strings that it reads back.
Json FloatToJson(float v) {
    if (std::isnan(v)) return std::string(kNaN);
    if (std::isinf(v)) return std::string(v > 0 ? kInfinity : kMinusInfinity);
    return v;
}

Json ValueToJson(const NrbfValue& value) {
    if (auto raw = std::get_if<int32_t>(&value)) return *raw;
    // Made as an array up front, so that an empty vector prints as [] and not as null.
    Json array = Json::array();
    if (auto ints = std::get_if<std::vector<int32_t>>(&value))
        for (int32_t v : *ints) array.push_back(v);
    if (auto floats = std::get_if<std::vector<float>>(&value))
        for (float v : *floats) array.push_back(FloatToJson(v));
    return array;
}

// Holds the state of one conversion: name_ is the member being read and error_ the first mismatch,
// which Run turns into the failure. Parse makes a new one for each text.
class Converter {
public:
    Result<NrbfRecord> Run(const Json& json) {
        if (!json.is_object()) return Fail("the top level is " + std::string(json.type_name()) + ", expected an object");
        auto cls = json.find("class");
        if (cls == json.end() || !cls->is_string()) return Fail("no \"class\" key with the record's type name");
        const RecordLayout* layout = Find(cls->get<std::string>());
        if (!layout) return Fail("unknown class " + NrbfFormat::Quote(cls->get<std::string>()));
        for (const auto& [key, value] : json.items())
            if (key != "class" && layout->IndexOf(key) < 0)
                return Fail("class " + std::string(layout->className()) + " has no member " + NrbfFormat::Quote(key));
        NrbfRecord record;
        record.className = layout->className();
        // Walks the layout, not the JSON, because TypedSaveFile::FromRecord takes members by
        // position.
        for (const MemberSpec& spec : layout->members()) {
            auto it = json.find(std::string(spec.name));
            if (it == json.end()) return Fail("member " + std::string(spec.name) + " is missing");
            name_ = spec.name;
            NrbfValue value;
            if (!Convert(*it, spec.kind, value)) return Fail(error_);
            record.members.push_back({std::string(spec.name), std::move(value)});
        }
        // Compares across members, such as the lengths of grouped arrays, which no single Convert
        // call can see.
        if (std::string error = layout->Check(record); !error.empty()) return Fail(error);
        return Result<NrbfRecord>::Ok(std::move(record));
    }

private:
    static const RecordLayout* Find(const std::string& className) {
        for (const RecordLayout* layout : SaveJson::KnownLayouts())
            if (layout->className() == className) return layout;
        return nullptr;
    }

    static Result<NrbfRecord> Fail(const std::string& error) {
        return Result<NrbfRecord>::Fail(Failure::Malformed, error);
    }

    bool Convert(const Json& json, MemberKind kind, NrbfValue& out) {
        if (kind == MemberKind::Int32) {
            int32_t v = 0;
            if (!ToInt32(json, name_, v)) return false;
            out = v;
            return true;
        }
        if (!json.is_array()) return Bad(name_, json, "an array");
        if (kind == MemberKind::Int32Array) return Elements<int32_t>(json, out, &Converter::ToInt32);
        // Every kind but the two above lands here, so a new MemberKind needs its own branch first.
        return Elements<float>(json, out, &Converter::ToFloat);
    }

    // Reads the elements through one converter and stops at the first bad one, whose position goes
    // into the error as name[3]; out is assigned only once all have passed.
    template <class T>
    bool Elements(const Json& json, NrbfValue& out, bool (Converter::*convert)(const Json&, const std::string&, T&)) {
        std::vector<T> values(json.size());
        for (size_t i = 0; i < values.size(); ++i)
            if (!(this->*convert)(json[i], name_ + "[" + std::to_string(i) + "]", values[i])) return false;
        out = std::move(values);
        return true;
    }

    bool ToInt32(const Json& json, const std::string& where, int32_t& out) {
        constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
        // The parser stores a literal without a minus sign as unsigned, so 7 is taken here and -7
        // below; 2147483648 fails both tests.
        if (json.is_number_unsigned() && json.get<uint64_t>() <= static_cast<uint64_t>(kMax)) {
            out = static_cast<int32_t>(json.get<uint64_t>());
            return true;
        }
        // An unsigned number is an integer to the library too. Without the exclusion
        // 18446744073709551615 would convert to -1 and pass the range test. A literal such as 5.0
        // is stored as floating and is refused.
        if (json.is_number_integer() && !json.is_number_unsigned() && json.get<int64_t>() >= kMin &&
            json.get<int64_t>() <= kMax) {
            out = static_cast<int32_t>(json.get<int64_t>());
            return true;
        }
        return Bad(where, json, "an int32");
    }

    bool ToFloat(const Json& json, const std::string& where, float& out) {
        if (json.is_string()) {
            const auto& s = json.get_ref<const std::string&>();
            if (s == kNaN) out = std::numeric_limits<float>::quiet_NaN();
            else if (s == kInfinity) out = std::numeric_limits<float>::infinity();
            else if (s == kMinusInfinity) out = -std::numeric_limits<float>::infinity();
            else return Bad(where, json, "a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
            return true;
        }
        if (!json.is_number()) return Bad(where, json, "a number");
        // Parsing already refused literals beyond the float range.
        out = json.get<float>();
        return true;
    }

    bool Bad(const std::string& where, const Json& json, const std::string& expected) {
        std::string shown = json.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
        // A longer value is cut to 37 bytes and three dots, 40 in all, to keep the error short.
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        error_ = "member " + where + " is " + shown + ", expected " + expected;
        return false;
    }

    std::string name_;
    std::string error_;
};

} // namespace

std::span<const RecordLayout* const> SaveJson::KnownLayouts() {
    // Layout() returns a function-local static, so these pointers stay valid and need no order of
    // static initialisation. A layout not listed here is an unknown class to Parse.
    static const RecordLayout* const kLayouts[] = {&LevelSaveFile::Layout(), &OwnedVehiclesFile::Layout()};
    return kLayouts;
}

std::string SaveJson::Dump(const NrbfRecord& record) {
    Json json = Json::object();
    json["class"] = record.className;
    for (const NrbfMember& m : record.members) json[m.name] = ValueToJson(m.value);
    // Bytes that are not valid UTF-8 become the replacement character; the default handler would
    // throw.
    return json.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

Result<NrbfRecord> SaveJson::Parse(std::string_view text) {
    // A save record nests two levels; the cap keeps every later walk (a dump into an error
    // message among them) from recursing as deep as a hostile input nests.
    if (auto at = JsonText::TooDeepAt(text))
        return Result<NrbfRecord>::Fail(Failure::Malformed, "JSON " + JsonText::TooDeepMessage(*at));
    try {
        return Converter().Run(Json::parse(text));
    } catch (const Json::exception& e) {
        // e.what() is "[json.exception.<kind>] <message>"; the message says where.
        std::string what = e.what();
        size_t start = what.find("] ");
        return Result<NrbfRecord>::Fail(Failure::Malformed,
                                        "JSON " + (start == std::string::npos ? what : what.substr(start + 2)));
    }
}

} // namespace gw::persist
