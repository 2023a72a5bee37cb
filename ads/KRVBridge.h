#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ads/AndroidActivity.h"
#include "ads/CallBackInfo.h"
#include "ads/HandlerList.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// The ad manager's link to the channel's Java side: one Java method per operation, with a
/// fixed argument list, and the Java side's JSON callbacks turned into handler calls. Its
/// object is named "SDKManager", the name the Java side sends its messages to; there is one
/// per process, kept across scene loads.
class KRVBridge : public Component {
    GW_COMPONENT(KRVBridge)
public:
    ~KRVBridge() override;

    /// The process's bridge, or nullptr.
    static KRVBridge* Instance() { return instance_; }
    static bool isLoad() { return instance_ != nullptr; }

    AndroidActivity* ao = nullptr;  ///< the current activity, taken when created
    bool isRequestReward = false;   ///< a rewarded video was requested and has not completed since
    bool isComplete = false;        ///< a rewarded video completed; the next native-banner close is swallowed

    // Handlers; the argument is the ad-unit id as decimal text (ShowToast: the message).
    HandlerList RewardCompleteCallBack, RewardFailCallBack, IsRewardAdAvaliable, NativeBannerCloseCallBack,
        NativeInterstitialCloseCallBack, NativePatchCloseCallBack, InterstitialCloseCallBack, ShowToast;

    void OnCreate() override;

    // Calls to the activity.
    void InitBanner(const std::string& adId, const std::string& openId, int param, int limit);
    void InitInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit);
    void InitRewardVideo(const std::string& adId, const std::string& openId, int param, int limit);
    void InitNativeBanner(const std::string& adId, const std::string& openId, int param, int limit);
    void InitNativePatch(const std::string& adId, const std::string& openId, int param, int limit);
    void InitNativeInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit);
    void InitSpecAd(const std::string& adId, const std::string& openId, int param, int limit);
    void InitFullVideo(const std::string& adId, const std::string& openId, int param, int limit);
    void ShowBanner(int param) { CallJava("showBanner", {param}); }
    void CloseBanner(int param) { CallJava("closeBanner", {param}); }
    void ShowInterstitialAd(int param) { CallJava("showInterstitialAd", {param}); }
    void ShowRewardVideo(int param);
    void ShowNativeBanner(int param) { CallJava("showNativeBanner", {param}); }
    void CloseNativeBanner(int param) { CallJava("closeNativeBanner", {param}); }
    void ShowNativePatch(int param) { CallJava("showNativePatch", {param}); }
    void CloseNativePatch(int param) { CallJava("closeNativePatch", {param}); }
    void ShowNativeInterstitialAd(int param) { CallJava("showNativeInterstitialAd", {param}); }
    void CloseNativeInterstitialAd(int param) { CallJava("closeNativeInterstitialAd", {param}); }
    void ShowSpecAd(int param) { CallJava("showSpecAd", {param}); }
    void ShowFullVideo(int param) { CallJava("showFullVideo", {param}); }
    void OnQuitGame() { CallJava("onQuitGame", {}); }
    /// The channel's more-games page.
    void MoreGame() { CallJava("jump", {3}); }

    // Messages from the Java side (by method name, with the JSON payload).
    void onAdReady(const std::string& payload);
    void onAdClose(const std::string& payload);
    void onAdShow(const std::string& payload);
    void onAdFailed(const std::string& payload);
    void onAdComplete(const std::string& payload);
    void onAdClick(const std::string& payload);

    /// The texts of a failed rewarded video.
    static constexpr std::string_view kFailedEnglish = "Advertisement request failed";
    static constexpr std::string_view kFailedChinese = "广告加载失败";

private:
    void CallJava(std::string_view method, std::vector<JavaValue> args);
    void CallInit(std::string_view method, const std::string& adId, const std::string& openId, int param, int limit);
    /// The close handlers of the ad kind (interstitial, native banner, native interstitial,
    /// native patch); other codes are ignored.
    void RunCloseHandlers(const CallBackInfo& info);
    static std::optional<CallBackInfo> Read(std::string_view method, const std::string& payload);

    static KRVBridge* instance_;
};

} // namespace gw
