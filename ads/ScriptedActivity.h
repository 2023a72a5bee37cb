#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AndroidActivity.h"

namespace gw {

class AndroidHost;
class World;

/// A stand-in for the Java side, for tests and scripted runs: it records every call with its
/// arguments and answers as the channel's Java wrapper would, with JSON messages to the
/// object named "SDKManager" delivered at the end of the frame (docs/ads.md).
class ScriptedActivity final : public AndroidActivity {
public:
    /// A message the Java side sends back: method name and JSON payload.
    struct Reply {
        std::string method;
        std::string payload;
    };
    using Responder = std::function<std::vector<Reply>(const JavaCall& call)>;

    explicit ScriptedActivity(AndroidHost& host) : host_(host) {}
    /// Installs a new scripted activity as the world's current activity.
    static ScriptedActivity& Install(World& world);

    void Call(std::string_view method, const std::vector<JavaValue>& args) override;

    /// Every call so far, in order.
    const std::vector<JavaCall>& calls() const { return calls_; }
    std::vector<JavaCall> CallsTo(std::string_view method) const;
    void ClearCalls() { calls_.clear(); }

    /// From now on, every call of `method` is answered with the replies the responder makes.
    void OnCall(std::string method, Responder responder) { responders_[std::move(method)] = std::move(responder); }
    /// Sends a message to "SDKManager" as the Java side would, unprompted.
    void Send(std::string method, std::string payload);

    /// The callback payload: {"type": type, "param": param, "msg": msg}.
    static std::string Payload(std::string_view type, std::string_view param, std::string_view msg = "");

private:
    AndroidHost& host_;
    std::vector<JavaCall> calls_;
    std::map<std::string, Responder, std::less<>> responders_;
};

} // namespace gw
