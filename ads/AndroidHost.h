#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AndroidActivity.h"
#include "platform/scene/WorldSystem.h"

namespace gw {

/// The Android application around the game: its current activity, the device's system
/// language, and the messages the Java side sends to scene objects by name.
///
/// Messages may be sent from any thread; they are queued and delivered on the main thread at
/// the end of the frame (after every frame callback, routine and delayed call), each as a call
/// by method name with the payload text as its argument. A message sent while messages are
/// being delivered arrives at the end of the next frame.
class AndroidHost : public WorldSystem {
public:
    explicit AndroidHost(World& world);

    /// The running activity; NoActivity when the game does not run on Android.
    AndroidActivity& currentActivity() { return *activity_; }
    /// Installs the activity that objects created from now on talk to. A replaced activity
    /// lives on with the world, so objects that took it earlier never hold a dangling one.
    AndroidActivity& SetCurrentActivity(std::unique_ptr<AndroidActivity> activity);

    void SendByName(std::string objectName, std::string method, std::string payload);

    /// The device's language, kept as a lower-case code ("en", "zh"); on desktop from LANG.
    void SetSystemLanguage(std::string_view localeOrCode) { language_ = LanguageOf(localeOrCode); }
    bool systemLanguageIsEnglish() const { return language_ == "en"; }
    /// "zh_CN.UTF-8" -> "zh", "en-GB" -> "en"; the C/POSIX locale and no locale count as "en".
    static std::string LanguageOf(std::string_view locale);

    void FrameEnd() override;

private:
    struct Message {
        std::string objectName, method, payload;
    };

    std::unique_ptr<AndroidActivity> activity_;
    std::vector<std::unique_ptr<AndroidActivity>> replaced_;
    std::string language_;
    std::mutex queueMutex_;
    std::vector<Message> queue_;
    std::vector<Message> delivering_;
};

} // namespace gw
