/*
 * Turns typed ad operations into Java calls by name, and the JSON messages that come back into
 * handler calls. Outgoing calls all end in CallJava. Each incoming message is first parsed by
 * Read, then routed by its type code, and the handlers receive only the param text. Two flags link
 * the messages of a rewarded video: isRequestReward decides whether a failure is reported, and
 * isComplete whether the next native-banner close is ignored. OnCreate must have run before any
 * call reaches Java, since it takes the activity.
 */
#include "ads/KRVBridge.h"

#include "ads/AndroidHost.h"
#include "platform/io/Log.h"
#include "platform/scene/World.h"

namespace gw {

KRVBridge* KRVBridge::instance_ = nullptr;

// Incoming messages find their method by these strings, so they have to match what the Java side
// sends; a C++ rename must leave the text alone.
GW_REGISTER(KRVBridge) {
    type.Method("onAdReady", &KRVBridge::onAdReady)
        .Method("onAdClose", &KRVBridge::onAdClose)
        .Method("onAdShow", &KRVBridge::onAdShow)
        .Method("onAdFailed", &KRVBridge::onAdFailed)
        .Method("onAdComplete", &KRVBridge::onAdComplete)
        .Method("onAdClick", &KRVBridge::onAdClick);
}

namespace {
constexpr const char* kRewardVideo = "40";
constexpr const char* kNativeBanner = "60";
} // namespace

// A surplus bridge is destroyed while the first one lives on, so only the registered instance may
// clear the pointer.
KRVBridge::~KRVBridge() {
    if (instance_ == this) instance_ = nullptr;
}

void KRVBridge::OnCreate() {
    // The Java side addresses its messages to this name.
    sceneObject().setName("SDKManager");
    // A second bridge gives up here with ao still null, so any call made on it is dropped by
    // CallJava. The first keeps its handlers and flags.
    if (isLoad()) {
        world().Destroy(sceneObject());
        return;
    }
    ao = &world().system<AndroidHost>().currentActivity();
    instance_ = this;
    world().KeepAcrossLoads(sceneObject());
}

void KRVBridge::CallJava(std::string_view method, std::vector<JavaValue> args) {
    if (ao) ao->Call(method, args);
}

// Shared by every Init method. Java gets the arguments by position: both strings first, then
// param, then limit.
void KRVBridge::CallInit(std::string_view method, const std::string& adId, const std::string& openId, int param,
                         int limit) {
    CallJava(method, {adId, openId, param, limit});
}

void KRVBridge::InitBanner(const std::string& adId, const std::string& openId, int param, int limit) {
    CallInit("initBanner", adId, openId, param, limit);
}
void KRVBridge::InitInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit) {
    CallInit("initInterstitialAd", adId, openId, param, limit);
}
void KRVBridge::InitRewardVideo(const std::string& adId, const std::string& openId, int param, int limit) {
    CallInit("initRewardVideo", adId, openId, param, limit);
}
void KRVBridge::InitNativeBanner(const std::string& adId, const std::string& openId, int param, int limit) {
    CallInit("initNativeBanner", adId, openId, param, limit);
}
void KRVBridge::InitNativePatch(const std::string& adId, const std::string& openId, int param, int limit) {
    CallInit("initNativePatch", adId, openId, param, limit);
}
void KRVBridge::InitNativeInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit) {
    CallInit("initNativeInterstitialAd", adId, openId, param, limit);
}
void KRVBridge::InitSpecAd(const std::string& adId, const std::string& openId, int param, int limit) {
    CallInit("initSpecAd", adId, openId, param, limit);
}
void KRVBridge::InitFullVideo(const std::string& adId, const std::string& openId, int param, int limit) {
    CallInit("initFullVideo", adId, openId, param, limit);
}

void KRVBridge::ShowRewardVideo(int param) {
    // Without this flag onAdFailed drops a rewarded video's failure, so one reported before any
    // request shows the player nothing.
    isRequestReward = true;
    CallJava("showRewardVideo", {param});
}

std::optional<CallBackInfo> KRVBridge::Read(std::string_view method, const std::string& payload) {
    std::string why;
    auto info = CallBackInfo::Parse(payload, &why);
    if (!info) Log::Info("ad bridge: " + std::string(method) + " ignored: " + why);
    return info;
}

// At most one list runs per message. Type "61" with param "12" ends in
// NativeInterstitialCloseCallBack.Invoke("12").
void KRVBridge::RunCloseHandlers(const CallBackInfo& info) {
    if (info.type == kNativeBanner) NativeBannerCloseCallBack.Invoke(info.param);
    else if (info.type == "80") NativePatchCloseCallBack.Invoke(info.param);
    else if (info.type == "61") NativeInterstitialCloseCallBack.Invoke(info.param);
    else if (info.type == "30") InterstitialCloseCallBack.Invoke(info.param);
}

void KRVBridge::onAdReady(const std::string& payload) {
    auto info = Read("onAdReady", payload);
    if (info && info->type == kRewardVideo) IsRewardAdAvaliable.Invoke(info->param);
}

void KRVBridge::onAdComplete(const std::string& payload) {
    auto info = Read("onAdComplete", payload);
    if (!info || info->type != kRewardVideo) return;
    // Both flags change before the handlers run. A handler may call ShowRewardVideo again, and
    // clearing isRequestReward after that would silence the new video's failure.
    isRequestReward = false;
    isComplete = true;
    RewardCompleteCallBack.Invoke(info->param);
}

void KRVBridge::onAdClose(const std::string& payload) {
    auto info = Read("onAdClose", payload);
    // The close of a rewarded video is dropped, because its outcome is reported through
    // onAdComplete or onAdFailed.
    if (!info || info->type == kRewardVideo) return;
    // Some networks close their native banner right after a rewarded video; that close is
    // the video's, not the player's.
    if (info->type == kNativeBanner && isComplete) {
        // Resetting the flag limits the exception to one close: after a completed video the first
        // "60" close is ignored and the second reaches the handlers.
        isComplete = false;
        return;
    }
    RunCloseHandlers(*info);
}

void KRVBridge::onAdFailed(const std::string& payload) {
    auto info = Read("onAdFailed", payload);
    if (!info) return;
    if (info->type != kRewardVideo) {
        // A failed interstitial counts as closed, so whatever waits for its close goes on.
        RunCloseHandlers(*info);
        return;
    }
    if (!isRequestReward) return;
    // Any language other than "en" gets the Chinese text. The toast goes out before the fail
    // handlers run.
    bool english = world().system<AndroidHost>().systemLanguageIsEnglish();
    ShowToast.Invoke(std::string(english ? kFailedEnglish : kFailedChinese));
    RewardFailCallBack.Invoke(info->param);
}

// Parsing is the whole effect of these two: a malformed payload leaves a log line, a valid one
// changes nothing.
void KRVBridge::onAdShow(const std::string& payload) { Read("onAdShow", payload); }
void KRVBridge::onAdClick(const std::string& payload) { Read("onAdClick", payload); }

} // namespace gw
