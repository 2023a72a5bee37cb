#include "platform/prefs/PreferencesFormat.h"

#include "platform/io/JsonText.h"
#include "platform/io/Log.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>

namespace gw {

namespace {

using nlohmann::json;

enum class Kind { Int, Float, String };

struct Section {
    Kind kind;
    const char* name;
};

// These names must match the keys Encode writes: a section under another name would be skipped on
// reading as if absent. They also appear in error messages, as in "holds no valid int".
constexpr Section kSections[] = {{Kind::Int, "int"}, {Kind::Float, "float"}, {Kind::String, "string"}};

json EncodeFloat(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // The shortest float text ("0.13"), read as a double, is what the file shows; the check
    // guards the rare value where reading it back through a double would round differently.
    char buf[32];
    // 32 characters hold any shortest float text, such as "-3.4028235e+38", so the error code is
    // not looked at.
    char* end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double shortest = 0.0;
    std::from_chars(buf, end, shortest);
    // For 0.13f the double read from "0.13" narrows back to the same float, so the file shows
    // 0.13; widening the float directly would show 0.12999999523162842.
    return static_cast<float>(shortest) == f ? shortest : static_cast<double>(f);
}

bool DecodeInt(const json& j, int32_t& out) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // Tested before the signed case because is_number_integer is true for unsigned values too, and
    // 18446744073709551615 fetched as int64_t would come out as -1.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    // A number with a fraction or exponent is stored as floating point, so 3.0 is refused rather
    // than converted.
    if (!j.is_number_integer()) return false;
    int64_t s = j.get<int64_t>();
    if (s < lo || s > hi) return false;
    out = static_cast<int32_t>(s);
    return true;
}

bool DecodeFloat(const json& j, float& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf") out = std::numeric_limits<float>::infinity();
        else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    // Integers pass as well, so a hand-edited 1 in the float section reads as 1.0f.
    if (!j.is_number()) return false;
    // Halfway between the largest float and 2^128: anything below rounds to a finite float
    // (the shortest text of the largest float is a little above it); beyond, the conversion
    // is undefined, so such a value is malformed.
    constexpr double kFloatLimit = 0x1.ffffffp127;
    double d = j.get<double>();
    // Written as a negated less-than so that a NaN would be refused too. 3.41e38 is over the limit
    // and fails.
    if (!(std::abs(d) < kFloatLimit)) return false;
    out = static_cast<float>(d);
    return true;
}

bool DecodeOne(Kind kind, const json& j, PrefValue& out) {
    switch (kind) {
    case Kind::Int: {
        int32_t i = 0;
        if (!DecodeInt(j, i)) return false;
        out = i;
        return true;
    }
    case Kind::Float: {
        float f = 0.0f;
        if (!DecodeFloat(j, f)) return false;
        out = f;
        return true;
    }
    case Kind::String:
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
    return false;
}

bool Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

bool DecodeSection(const json& root, const Section& section, PrefMap& out, std::string* error) {
    auto it = root.find(section.name);
    if (it == root.end()) return true;
    std::string name = std::string("\"") + section.name + "\"";
    if (!it->is_object()) return Fail(error, name + " is not an object");
    for (const auto& [key, j] : it->items()) {
        PrefValue value;
        if (!DecodeOne(section.kind, j, value))
            return Fail(error, JsonText::Excerpt(json(key)) + " in " + name + " holds no valid " + section.name +
                                   " (found " + j.type_name() + ")");
        // The map already holds the entries of earlier sections, so emplace refuses a key that,
        // say, "int" has supplied and "string" repeats.
        if (!out.emplace(key, std::move(value)).second)
            return Fail(error, JsonText::Excerpt(json(key)) + " appears in more than one section");
    }
    return true;
}

} // namespace

namespace {

/// The text built as a JSON document and dumped: the form for text that is not valid UTF-8.
std::string EncodeDocument(const PrefMap& values) {
    json root = json::object();
    root["version"] = PreferencesFormat::kVersion;
    json& ints = root["int"] = json::object();
    json& floats = root["float"] = json::object();
    json& strings = root["string"] = json::object();
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<int32_t>(&value)) ints[key] = *i;
        else if (auto* f = std::get_if<float>(&value)) floats[key] = EncodeFloat(*f);
        else strings[key] = std::get<std::string>(value);
    }
    try {
        return root.dump(2) + "\n";
    } catch (const json::type_error&) {
        // Text that is not valid UTF-8 would make the whole file unwritable; keep every
        // other value and replace only the bad bytes.
        Log::Warning("preferences: a key or string is not valid UTF-8; its bad bytes are saved as U+FFFD");
        return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    }
}

} // namespace

namespace {

/// The length of the well-formed UTF-8 sequence at the start of s (1 to 4), or 0.
size_t Utf8Length(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else return 0;
    if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    return n;
}

/// Appends s as a JSON string the way the JSON library writes it (the same escapes, UTF-8
/// kept as it is); false when s is not valid UTF-8.
bool AppendString(std::string& out, std::string_view s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8Length(s.substr(i));
        if (n == 0) return false;
        const char c = s[i];
        switch (c) {
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (static_cast<unsigned char>(c) <= 0x1F) {
                constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[static_cast<unsigned char>(c) >> 4];
                out += kHex[static_cast<unsigned char>(c) & 0xF];
            } else {
                out.append(s.data() + i, n);
            }
        }
        i += n;
    }
    out += '"';
    return true;
}

/// Appends one section as the JSON library's dump(2) writes an object one level down.
bool AppendSection(std::string& out, const PrefMap& values, Kind kind) {
    const auto holds = [kind](const PrefValue& v) {
        return kind == Kind::Int ? std::holds_alternative<int32_t>(v)
                                 : kind == Kind::Float ? std::holds_alternative<float>(v)
                                                       : std::holds_alternative<std::string>(v);
    };
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!holds(value)) continue;
        out += first ? "{\n    " : ",\n    ";
        first = false;
        if (!AppendString(out, key)) return false;
        out += ": ";
        char buf[64];
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out.append(buf, std::to_chars(buf, buf + sizeof buf, *i).ptr);
        } else if (const auto* f = std::get_if<float>(&value)) {
            const json encoded = EncodeFloat(*f);
            if (encoded.is_string()) {
                out += '"';
                out += encoded.get_ref<const std::string&>();
                out += '"';
            } else {
                out.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, encoded.get<double>()));
            }
        } else if (!AppendString(out, std::get<std::string>(value))) {
            return false;
        }
    }
    out += first ? "{}" : "\n  }";
    return true;
}

} // namespace

std::string PreferencesFormat::Encode(const PrefMap& values) {
    std::string out;
    EncodeInto(values, out);
    return out;
}

void PreferencesFormat::EncodeInto(const PrefMap& values, std::string& out) {
    // Written directly, byte for byte what building the document and dumping it with an
    // indent of 2 gives (the sections in the document's sorted order), without the heap
    // memory the document takes.
    out.clear();
    out += "{\n  \"float\": ";
    bool ok = AppendSection(out, values, Kind::Float);
    out += ",\n  \"int\": ";
    ok = ok && AppendSection(out, values, Kind::Int);
    out += ",\n  \"string\": ";
    ok = ok && AppendSection(out, values, Kind::String);
    out += ",\n  \"version\": ";
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, kVersion).ptr);
    out += "\n}\n";
    if (ok) return;
    // A key or string that is not valid UTF-8: the document's own writer replaces the bad bytes.
    out = EncodeDocument(values);
}

bool PreferencesFormat::Decode(std::string_view text, PrefMap& out, std::string* error) {
    std::string why;
    // A key given twice is a file edited by hand, or damaged: which value was meant is unknown.
    std::optional<json> parsed = JsonText::Parse(text, &why, JsonText::Keys::RejectRepeated);
    if (!parsed) return Fail(error, "not JSON: " + why);
    const json& root = *parsed;
    if (!root.is_object()) return Fail(error, "the top level is not an object");
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() != kVersion)
        return Fail(error, "\"version\" is not " + std::to_string(kVersion));
    PrefMap values;
    for (const Section& section : kSections)
        if (!DecodeSection(root, section, values, error)) return false;
    out = std::move(values);
    return true;
}

} // namespace gw
