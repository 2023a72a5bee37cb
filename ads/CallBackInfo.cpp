/*
 * Parses a callback payload into its text members and refuses it as a whole when "type" or "param"
 * is missing.
 */
#include "ads/CallBackInfo.h"

#include <nlohmann/json.hpp>

#include "platform/io/JsonText.h"

namespace gw {

namespace {
bool TextMember(const nlohmann::json& j, const char* name, std::string& out, std::string* why) {
    auto it = j.find(name);
    // A number does not count as text: a param of "12" is accepted, a bare 12 is refused.
    if (it == j.end() || !it->is_string()) {
        if (why) *why = std::string("no text member \"") + name + "\"";
        return false;
    }
    out = it->get<std::string>();
    return true;
}
} // namespace

std::optional<CallBackInfo> CallBackInfo::Parse(std::string_view text, std::string* why) {
    std::optional<nlohmann::json> parsed = JsonText::Parse(text, why);
    if (!parsed || !parsed->is_object()) {
        // Written only when the text parsed but is not an object, so that a reason from
        // JsonText::Parse is not overwritten.
        if (why && parsed) *why = "not a JSON object";
        return std::nullopt;
    }
    const nlohmann::json& j = *parsed;
    CallBackInfo info;
    if (!TextMember(j, "type", info.type, why) || !TextMember(j, "param", info.param, why)) return std::nullopt;
    // "msg" is free text the gateway never reads: its absence loses nothing.
    if (auto msg = j.find("msg"); msg != j.end() && msg->is_string()) info.msg = msg->get<std::string>();
    return info;
}

} // namespace gw
