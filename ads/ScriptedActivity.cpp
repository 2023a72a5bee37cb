/*
 * Records each call and turns a responder's replies into messages for the receiver object, so a
 * test can script both directions. Call stores first, then answers through Send, the same path
 * unprompted messages take.
 */
#include "ads/ScriptedActivity.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "ads/AndroidHost.h"
#include "platform/scene/World.h"

namespace gw {

namespace {
// Must equal the name SDKManager::OnCreate gives its object, since messages are addressed by name.
constexpr const char* kReceiver = "SDKManager";
}

// The host owns the activity. Install before SDKManager's OnStart, which keeps the pointer it
// finds.
ScriptedActivity& ScriptedActivity::Install(World& world) {
    AndroidHost& host = world.system<AndroidHost>();
    return static_cast<ScriptedActivity&>(host.SetCurrentActivity(std::make_unique<ScriptedActivity>(host)));
}

void ScriptedActivity::Call(std::string_view method, const std::vector<JavaValue>& args) {
    calls_.push_back({std::string(method), args});
    auto it = responders_.find(method);
    if (it == responders_.end()) return;
    for (Reply& r : it->second(calls_.back())) Send(std::move(r.method), std::move(r.payload));
}

std::vector<JavaCall> ScriptedActivity::CallsTo(std::string_view method) const {
    std::vector<JavaCall> out;
    for (const JavaCall& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

void ScriptedActivity::Send(std::string method, std::string payload) {
    host_.SendByName(kReceiver, std::move(method), std::move(payload));
}

std::string ScriptedActivity::Payload(std::string_view type, std::string_view param, std::string_view msg) {
    // The param stays a JSON string: "3001", not 3001.
    return nlohmann::json{{"type", type}, {"param", param}, {"msg", msg}}.dump();
}

} // namespace gw
