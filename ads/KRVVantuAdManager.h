#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/AdData.h"
#include "ads/KRVShowAD.h"
#include "ads/KRVType.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class HandlerList;
class KRVBridge;
class KRVTools;

namespace KRVAdManager {

/// The ad manager: turns a game request for the ad of a key into at most one call to the
/// bridge, by the running channel's slot table (configuration assets in "Ad/Init/<channel>")
/// and each slot's throttling rules; keeps the reward and close actions by ad-unit id until
/// the Java side reports back; refreshes banners per scene and on a timer; hands the back key
/// to the activity; queues toasts until the notice host exists.
///
/// One per process, created with the first scene and kept across scene loads; a later one
/// destroys itself when created. Everything runs on the main thread.
class KRVVantuAdManager : public Component {
    GW_COMPONENT(KRVVantuAdManager)
public:
    ~KRVVantuAdManager() override;

    /// The process's manager, or nullptr.
    static KRVVantuAdManager* Instance() { return instance_; }
    static bool isLoad() { return instance_ != nullptr; }

    // Scene data.
    KRVType::Channel channel = KRVType::Channel::NONE;  ///< the running channel
    bool isRefresh = false;              ///< banners refresh (scene banners, banner timer)
    float setBannerIntervalTime = 30;    ///< seconds (unscaled) between banner re-requests
    bool isLog = false;                  ///< write the "krv:::" diagnosis lines
    bool isTest = false;                 ///< carried, not read
    bool isSceneRefresh = false;         ///< carried, not read

    // Slots.
    std::vector<KRVShowAD> showAdList;   ///< every slot of the channel, in creation order
    std::vector<KRVShowAD> sceneBanners; ///< the slots with isBannerRefreshForScene
    std::vector<AdData> adParam;         ///< the loaded assets

    // Throttling state, by key.
    std::map<std::string, KRVShowAD> adParamPool;  ///< working copy of each slot requested so far
    std::map<std::string, int> intervalPool;       ///< requests still to skip
    std::map<std::string, float> CDTimePool;       ///< cooldown seconds left
    std::map<std::string, float> adRefreshPool;    ///< seconds to the next refresh
    std::map<std::string, int> adInitPool;         ///< network ad id -> the param it was initialised under

    // Waiting actions, by ad-unit id.
    std::map<int, AdAction> rewardCompleteDict, rewardFailDict;
    std::map<int, bool> rewardReadyDict;
    std::map<int, AdAction> interstitialCloseDict, interstitialClosePauseDict;
    std::map<int, AdAction> nativeInterstitialCloseDict, nativeInterstitialClosePauseDict;

    // Banner.
    std::optional<KRVShowAD> bannerParam;  ///< the banner slot currently shown
    float timer = 0;                       ///< seconds (unscaled) since the last banner request

    bool isPause = false;  ///< an ad holds the game paused
    KRVBridge* krvBridge = nullptr;
    SceneObject* krvToolsObj = nullptr;
    std::vector<std::string> msgArr;  ///< toasts sent before the notice host existed

    void OnCreate() override;
    void OnUpdate() override;

    /// The request entry (KRVResolve::CallAds). On channel NONE the success action runs at
    /// once; otherwise the slot rules decide. The failure action is never called.
    void ShowAD(const std::string& key, AdAction callBack, AdAction failCallBack);
    void ShowAdData(const std::string& key, AdAction action);
    /// Shows a slot now (cooldown, pause and refresh removal first). slot may be null.
    void RequestAd(KRVShowAD* slot, int param, AdAction action);
    /// A copy of the first slot with that key.
    std::optional<KRVShowAD> SearchAdParam(const std::string& key) const;
    void CreateKRVShowAD(const AdData& asset, int type);
    void InitAd(KRVType::InitAdType adType, const std::string& adId, const std::string& openId, int param, int limit,
                const std::string& style);
    void ShowRewardVideo(int param, AdAction action);
    bool IsRewardAdAvaliable(const std::string& key) const;

    /// The banner switch: (key, show).
    const std::pair<std::string, bool>& ShowBannerAble() const { return showBannerAble_; }
    void ShowBannerAble(const std::string& key, bool show);

    void ShowToast(const std::string& message);
    void ShowMoreGame();

    // Callbacks from the bridge; the argument is the ad-unit id as decimal text.
    void RewardVideo(const std::string& id);
    void RewardFailVideo(const std::string& id);
    void RewardIsReady(const std::string& id);
    void InterstitialClose(const std::string& id);
    void NativeInterstitialClose(const std::string& id);
    void NativeBannerClose(const std::string& id) {}
    void NativePatchClose(const std::string& id) {}

    /// Writes "krv:::" + text to the debug log when isLog is set.
    void ShowLog(std::string_view text) const;

private:
    void MakeBridge();
    void MakeNoticeHost();
    void Subscribe(HandlerList& list, void (KRVVantuAdManager::*handler)(const std::string&));
    void InitAdParam();
    void OnSceneLoaded(const std::string& sceneName);
    Routine DelayedShow(KRVShowAD* slot, AdAction action);
    bool ApplyCooldown(KRVShowAD& slot);
    AdAction HoldPause(const KRVShowAD& slot);
    void ReleasePause();
    void Dispatch(const KRVShowAD& slot, int param, AdAction action, AdAction resume);
    void CloseBanner(const KRVShowAD& banner);
    /// The back key: the channel's exit dialog, or the notice host's exit panel without one.
    void OnBackKey();
    void CountDownCooldowns(float dt);
    void CountDownRefreshes(float dt);
    void TickBannerTimer(float dt);
    static void CloseInterstitial(std::map<int, AdAction>& closeDict, std::map<int, AdAction>& pauseDict,
                                  const std::string& id);
    static std::optional<int> ParseId(const std::string& id);

    static KRVVantuAdManager* instance_;
    std::pair<std::string, bool> showBannerAble_;
    float pausedTimeScale_ = 1;  ///< the time scale when the first pausing ad was shown
    int sceneHandler_ = 0;
    std::vector<std::pair<HandlerList*, int>> bridgeHandlers_;
    std::vector<std::string> dueRefreshes_;
};

} // namespace KRVAdManager
} // namespace gw
