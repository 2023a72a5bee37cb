#include "platform/io/JsonText.h"

#include <stdexcept>

namespace gw {

namespace {

using nlohmann::json;

class TooDeep : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Clipped(std::string text, size_t maxChars) {
    if (text.size() > maxChars) text = text.substr(0, maxChars - 3) + "...";
    return text;
}

/// The library's text without its "[json.exception.<kind>.<n>] " prefix.
std::string LibraryMessage(const json::exception& e) {
    std::string what = e.what();
    size_t start = what.find("] ");
    return start == std::string::npos ? what : what.substr(start + 2);
}

/// ASCII-only text of a scalar; a string is shortened before it is quoted.
std::string ScalarText(const json& value, size_t maxChars) {
    if (!value.is_string()) return value.dump();
    const std::string& s = value.get_ref<const std::string&>();
    json shortened = s.size() > maxChars ? s.substr(0, maxChars) : s;
    return shortened.dump(-1, ' ', true, json::error_handler_t::replace);
}

/// Appends the picture of value until out holds more than limit characters; containers below
/// the second level are shown as [...] or {...}, so the walk is shallow whatever the value.
void Append(std::string& out, const json& value, size_t limit, int level) {
    if (!value.is_structured()) {
        out += ScalarText(value, limit);
        return;
    }
    const bool array = value.is_array();
    if (level >= 2 && !value.empty()) {
        out += array ? "[...]" : "{...}";
        return;
    }
    out += array ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (out.size() > limit) break;
        if (!first) out += ", ";
        first = false;
        if (!array) out += ScalarText(json(it.key()), limit) + ": ";
        Append(out, *it, limit, level + 1);
    }
    out += array ? ']' : '}';
}

} // namespace

std::optional<json> JsonText::Parse(std::string_view text, std::string* error) {
    // The callback sees the depth of each object or array as it opens, before anything of it
    // is built, so a deep input costs no more than kMaxDepth levels.
    auto limitDepth = [](int depth, json::parse_event_t event, json&) {
        bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && depth >= kMaxDepth)
            throw TooDeep("arrays and objects nested more than " + std::to_string(kMaxDepth) + " deep");
        return true;
    };
    try {
        return json::parse(text, limitDepth);
    } catch (const TooDeep& e) {
        if (error) *error = e.what();
    } catch (const json::exception& e) {
        if (error) *error = Clipped(LibraryMessage(e), kMaxErrorChars);
    }
    return std::nullopt;
}

std::string JsonText::Excerpt(const json& value, size_t maxChars) {
    std::string out;
    Append(out, value, maxChars, 0);
    return Clipped(std::move(out), maxChars);
}

} // namespace gw
