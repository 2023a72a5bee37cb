#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gw {

/// One argument of a Java method call: a string or a 32-bit integer.
using JavaValue = std::variant<std::string, int32_t>;

/// A Java method call as made on the activity.
struct JavaCall {
    std::string method;
    std::vector<JavaValue> args;
    bool operator==(const JavaCall&) const = default;
};

/// The running Android activity as the ad gateway sees it: Java methods called by name with
/// string and integer arguments, results unused. The Java side answers, later, with messages
/// to a scene object by name (AndroidHost::SendByName).
class AndroidActivity {
public:
    virtual ~AndroidActivity() = default;
    virtual void Call(std::string_view method, const std::vector<JavaValue>& args) = 0;
    /// Whether "onQuitGame" brings up the channel's own exit dialog; without one the game
    /// shows its exit panel.
    virtual bool HasQuitDialog() const { return true; }
};

} // namespace gw
