/*
 * Carries text messages from whichever thread sends them to scene objects on the main thread, and
 * holds the activity that Java calls go through. SendByName only appends to a queue under the
 * mutex; FrameEnd takes the whole batch and calls each named object's method. The activity is
 * never null: a NoActivity stands in from construction on and whenever null is installed.
 */
#include "ads/AndroidHost.h"

#include <any>
#include <cstdlib>

#include "ads/NoActivity.h"
#include "platform/io/Log.h"
#include "platform/scene/Strings.h"
#include "platform/scene/World.h"

namespace gw {

AndroidHost::AndroidHost(World& world) : WorldSystem(world), activity_(std::make_unique<NoActivity>()) {
    const char* lang = std::getenv("LANG");
    language_ = LanguageOf(lang ? lang : "");
}

AndroidActivity& AndroidHost::SetCurrentActivity(std::unique_ptr<AndroidActivity> activity) {
    replaced_.push_back(std::move(activity_));
    activity_ = activity ? std::move(activity) : std::make_unique<NoActivity>();
    return *activity_;
}

void AndroidHost::SendByName(std::string objectName, std::string method, std::string payload) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({std::move(objectName), std::move(method), std::move(payload)});
}

std::string AndroidHost::LanguageOf(std::string_view locale) { return Strings::LanguageOf(locale); }

void AndroidHost::FrameEnd() {
    {
        std::lock_guard lock(queueMutex_);
        if (queue_.empty()) return;
        // The swap empties queue_ and lets handlers run with the mutex released, so one that calls
        // SendByName does not deadlock.
        delivering_.swap(queue_);
    }
    for (Message& m : delivering_) {
        SceneObject* target = world().Find(m.objectName);
        if (!target) {
            Log::Warning("message " + m.method + " for " + m.objectName + ": no active object of that name");
            continue;
        }
        target->SendByName(m.method, std::any(std::move(m.payload)));
    }
    delivering_.clear();
}

} // namespace gw
