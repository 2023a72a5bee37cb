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

constexpr Section kSections[] = {{Kind::Int, "int"}, {Kind::Float, "float"}, {Kind::String, "string"}};

json EncodeFloat(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // The shortest float text ("0.13"), read as a double, is what the file shows; the check
    // guards the rare value where reading it back through a double would round differently.
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double shortest = 0.0;
    std::from_chars(buf, end, shortest);
    return static_cast<float>(shortest) == f ? shortest : static_cast<double>(f);
}

bool DecodeInt(const json& j, int32_t& out) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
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
    if (!j.is_number()) return false;
    // Halfway between the largest float and 2^128: anything below rounds to a finite float
    // (the shortest text of the largest float is a little above it); beyond, the conversion
    // is undefined, so such a value is malformed.
    constexpr double kFloatLimit = 0x1.ffffffp127;
    double d = j.get<double>();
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
        if (!out.emplace(key, std::move(value)).second)
            return Fail(error, JsonText::Excerpt(json(key)) + " appears in more than one section");
    }
    return true;
}

} // namespace

std::string PreferencesFormat::Encode(const PrefMap& values) {
    json root = json::object();
    root["version"] = kVersion;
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
