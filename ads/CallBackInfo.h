#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace gw {

/// The payload of a Java-side ad callback: a JSON object with the string members "type" (the
/// ad-kind code: "30" interstitial, "40" rewarded video, "60" native banner, "61" native
/// interstitial, "80" native patch), "param" (the ad-unit id as decimal text) and "msg" (free
/// text, optional).
struct CallBackInfo {
    std::string type;
    std::string param;
    std::string msg;

    /// The payload, or nullopt with the reason when it is not JSON, not an object, or lacks
    /// "type" or "param" as strings.
    static std::optional<CallBackInfo> Parse(std::string_view text, std::string* why);
};

} // namespace gw
