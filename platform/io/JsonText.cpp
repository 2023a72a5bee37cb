#include "platform/io/JsonText.h"

#include <algorithm>
#include <vector>

namespace gw {

namespace {

using nlohmann::json;

/// The first `length` bytes or fewer, never ending inside a UTF-8 sequence.
std::string Prefix(const std::string& text, size_t length) {
    if (length >= text.size()) return text;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return text.substr(0, length);
}

std::string Clipped(std::string text, size_t maxChars) {
    if (text.size() > maxChars) text = Prefix(text, maxChars - 3) + "...";
    return text;
}

/// The library's text without its "[json.exception.<kind>.<n>] " prefix.
std::string LibraryMessage(const json::exception& e) {
    std::string what = e.what();
    size_t start = what.find("] ");
    return start == std::string::npos ? what : what.substr(start + 2);
}

/// The JSON text of a scalar: control characters escaped, bytes that are not UTF-8 replaced
/// by U+FFFD; a string is shortened before it is quoted.
std::string ScalarText(const json& value, size_t maxChars) {
    if (!value.is_string()) return value.dump();
    json shortened = Prefix(value.get_ref<const std::string&>(), maxChars);
    return shortened.dump(-1, ' ', false, json::error_handler_t::replace);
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

std::optional<size_t> JsonText::TooDeepAt(std::string_view text) {
    // In JSON text, brackets outside strings are exactly the openings and closings of arrays
    // and objects; for text that is not JSON the answer does not matter, parsing fails anyway.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

std::optional<json> JsonText::Parse(std::string_view text, std::string* error, Keys keys) {
    // Checked before parsing, so that a deep input costs one pass over its bytes and nothing
    // is ever built deeper than the cap.
    if (auto at = TooDeepAt(text)) {
        if (error) *error = TooDeepMessage(*at);
        return std::nullopt;
    }
    try {
        if (keys == Keys::LastWins) return json::parse(text);
        // The keys seen so far in each object being parsed, innermost last.
        std::vector<std::vector<std::string>> open;
        std::optional<std::string> repeated;
        json value = json::parse(text, [&](int, json::parse_event_t event, json& parsed) {
            if (event == json::parse_event_t::object_start) {
                open.emplace_back();
            } else if (event == json::parse_event_t::object_end) {
                if (!open.empty()) open.pop_back();
            } else if (event == json::parse_event_t::key && !open.empty()) {
                std::vector<std::string>& seen = open.back();
                const std::string& key = parsed.get_ref<const std::string&>();
                if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
                    if (!repeated) repeated = key;
                } else {
                    seen.push_back(key);
                }
            }
            return true;
        });
        if (repeated) {
            if (error) *error = "the key " + Excerpt(json(*repeated)) + " appears twice in one object";
            return std::nullopt;
        }
        return value;
    } catch (const json::exception& e) {
        if (error) *error = Clipped(LibraryMessage(e), kMaxErrorChars);
    }
    return std::nullopt;
}

std::string JsonText::TooDeepMessage(size_t offset) {
    return "arrays and objects nested more than " + std::to_string(kMaxDepth) + " deep at byte " +
           std::to_string(offset);
}

std::string JsonText::Excerpt(const json& value, size_t maxChars) {
    std::string out;
    Append(out, value, maxChars, 0);
    return Clipped(std::move(out), maxChars);
}

} // namespace gw
