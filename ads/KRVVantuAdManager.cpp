/*
 * Decides when an ad request may reach the channel's bridge and runs the caller's action when the
 * result comes back. A key passes from ShowAD through ShowAdData, which applies the first-request
 * lock and interval count, then after a wait through RequestAd for cooldown and pause, and on to
 * Dispatch. Callbacks bring ad-unit ids as text, which find the stored actions in maps keyed by
 * that id. OnUpdate drives the countdowns and holds the time scale at 0 during a pausing ad.
 * OnCreate must make the bridge before InitAdParam, which initialises units through it.
 */
#include "ads/KRVVantuAdManager.h"

#include <algorithm>
#include <charconv>

#include "ads/HandlerList.h"
#include "ads/KRVBridge.h"
#include "ads/KRVEditorTools.h"
#include "ads/KRVTools.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw::KRVAdManager {

using KRVType::Channel;
using KRVType::InitAdType;
using KRVType::ShowAdType;

KRVVantuAdManager* KRVVantuAdManager::instance_ = nullptr;

GW_REGISTER(KRVVantuAdManager) {
    type.Field("channel", &KRVVantuAdManager::channel)
        .Field("isRefresh", &KRVVantuAdManager::isRefresh)
        .Field("setBannerIntervalTime", &KRVVantuAdManager::setBannerIntervalTime)
        .Field("isLog", &KRVVantuAdManager::isLog)
        .Field("isTest", &KRVVantuAdManager::isTest)
        .Field("isSceneRefresh", &KRVVantuAdManager::isSceneRefresh)
        .Method("RewardVideo", &KRVVantuAdManager::RewardVideo)
        .Method("RewardFailVideo", &KRVVantuAdManager::RewardFailVideo)
        .Method("RewardIsReady", &KRVVantuAdManager::RewardIsReady)
        .Method("InterstitialClose", &KRVVantuAdManager::InterstitialClose)
        .Method("NativeInterstitialClose", &KRVVantuAdManager::NativeInterstitialClose)
        .Method("NativeBannerClose", &KRVVantuAdManager::NativeBannerClose)
        .Method("NativePatchClose", &KRVVantuAdManager::NativePatchClose)
        .Method("ShowToast", &KRVVantuAdManager::ShowToast);
}

namespace {
constexpr int kToastFontSize = 70;

/// Float text as the log lines show it: the shortest form that reads back the same.
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}
} // namespace

KRVVantuAdManager::~KRVVantuAdManager() {
    // A duplicate that removed itself in OnCreate never took instance_ or registered a handler, so
    // it has nothing to undo here.
    if (instance_ != this) return;
    instance_ = nullptr;
    world().scenes().RemoveSceneLoadedHandler(sceneHandler_);
    // The bridge may already be gone when the whole game is torn down.
    if (krvBridge && KRVBridge::Instance() == krvBridge)
        for (auto [list, id] : bridgeHandlers_) list->Remove(id);
}

// ---- start-up ------------------------------------------------------------------------

void KRVVantuAdManager::OnCreate() {
    if (isLoad()) {
        world().Destroy(sceneObject());
        return;
    }
    instance_ = this;
    world().KeepAcrossLoads(sceneObject());
    MakeBridge();
    MakeNoticeHost();
    if (krvBridge) {
        Subscribe(krvBridge->RewardCompleteCallBack, &KRVVantuAdManager::RewardVideo);
        Subscribe(krvBridge->RewardFailCallBack, &KRVVantuAdManager::RewardFailVideo);
        Subscribe(krvBridge->NativeInterstitialCloseCallBack, &KRVVantuAdManager::NativeInterstitialClose);
        Subscribe(krvBridge->NativeBannerCloseCallBack, &KRVVantuAdManager::NativeBannerClose);
        Subscribe(krvBridge->NativePatchCloseCallBack, &KRVVantuAdManager::NativePatchClose);
        Subscribe(krvBridge->InterstitialCloseCallBack, &KRVVantuAdManager::InterstitialClose);
        Subscribe(krvBridge->IsRewardAdAvaliable, &KRVVantuAdManager::RewardIsReady);
    }
    // Comes after the subscriptions, so a callback raised while a unit is being initialised
    // already finds its handler.
    InitAdParam();
    sceneHandler_ = world().scenes().AddSceneLoadedHandler([this](const std::string& s) { OnSceneLoaded(s); });
}

void KRVVantuAdManager::MakeBridge() {
    std::string error;
    SceneObject* obj = world().scenes().InstanceTemplate("KRVBridge", nullptr, &error);
    krvBridge = obj ? obj->GetComponent<KRVBridge>() : nullptr;
    // A bridge that outlived an earlier manager keeps serving; the new copy removed itself.
    if (!krvBridge || obj->destroyed()) krvBridge = KRVBridge::Instance();
    if (!krvBridge) {
        Log::Error("ad manager: no bridge, ads cannot reach the channel (template KRVBridge: " + error + ")");
        return;
    }
    // Subscribed here, before the notice host exists; a toast that arrives in between waits in
    // msgArr.
    Subscribe(krvBridge->ShowToast, &KRVVantuAdManager::ShowToast);
}

void KRVVantuAdManager::MakeNoticeHost() {
    std::string error;
    krvToolsObj = world().scenes().InstanceTemplate("KRVTools", nullptr, &error);
    // A host already in the game keeps serving; the new copy removed itself.
    if (krvToolsObj && krvToolsObj->destroyed()) krvToolsObj = world().Find("KRVTools");
    KRVTools* host = krvToolsObj ? krvToolsObj->GetComponent<KRVTools>() : nullptr;
    if (!host) {
        Log::Error("ad manager: no notice host, toasts wait (template KRVTools: " + error + ")");
        krvToolsObj = nullptr;
        return;
    }
    // Replays the messages queued since the bridge was made, in the order they came.
    for (const std::string& msg : msgArr) host->ShowToast(msg, kToastFontSize);
}

void KRVVantuAdManager::Subscribe(HandlerList& list, void (KRVVantuAdManager::*handler)(const std::string&)) {
    // The handler captures this, so the list and id are kept for the destructor to remove it; a
    // list must not go on calling a manager that is gone.
    int id = list.Add([this, handler](const std::string& arg) { (this->*handler)(arg); });
    bridgeHandlers_.emplace_back(&list, id);
}

void KRVVantuAdManager::InitAdParam() {
    ShowLog("current channel:" + KRVType::ChannelName(channel));
    adParam = AdData::LoadChannel(world().resources(), channel);
    // Taken by reference because param is rewritten before the slots copy it. If two assets name
    // unit "a" with params 1 and 2, the first initialises it under 1 and the second is changed to
    // 1, so callbacks for id 1 serve the slots of both.
    for (AdData& asset : adParam) {
        if (asset.adId.empty()) ShowLog("error adid is null");
        // One network unit is initialised once; every slot of it shares its ad-unit id.
        if (auto it = adInitPool.find(asset.adId); it != adInitPool.end()) asset.param = it->second;
        else InitAd(asset.adType, asset.adId, asset.openId, asset.param, asset.limit, asset.style);
        if (!asset.closeKey.empty()) CreateKRVShowAD(asset, 0);
        if (!asset.showKey.empty()) CreateKRVShowAD(asset, 1);
    }
}

void KRVVantuAdManager::InitAd(InitAdType adType, const std::string& adId, const std::string& openId, int param,
                               int limit, const std::string& style) {
    adInitPool[adId] = param;
    if (!krvBridge) return;
    KRVBridge& b = *krvBridge;
    switch (adType) {
    case InitAdType::initBanner: b.InitBanner(adId, openId, param, limit); break;
    case InitAdType::initInterstitialAd: b.InitInterstitialAd(adId, openId, param, limit); break;
    // The style travels inside the id: style "2" and unit "abc" give "NativeBanner2_abc". Template
    // units use the same init calls with the prefix "templet_", which is all that tells them apart
    // there.
    case InitAdType::initNativeBanner: b.InitNativeBanner("NativeBanner" + style + "_" + adId, openId, param, limit); break;
    case InitAdType::initNativeInterstitialAd:
        b.InitNativeInterstitialAd("NativeStyle" + style + "_" + adId, openId, param, limit);
        break;
    case InitAdType::initRewardVideo: b.InitRewardVideo(adId, openId, param, limit); break;
    case InitAdType::initNativePatch: b.InitNativePatch("NativePatch" + style + "_" + adId, openId, param, limit); break;
    case InitAdType::initNativeInterstitialTemplate: b.InitNativeInterstitialAd("templet_" + adId, openId, param, limit); break;
    case InitAdType::initNativeBannerTemplate: b.InitNativeBanner("templet_" + adId, openId, param, limit); break;
    case InitAdType::initIcon: b.InitSpecAd(adId, openId, param, limit); break;
    case InitAdType::initFullVideo: b.InitFullVideo(adId, openId, param, limit); break;
    }
}

void KRVVantuAdManager::CreateKRVShowAD(const AdData& asset, int type) {
    KRVShowAD slot;
    // Copies only the shared rules, among them the param that InitAdParam has settled by now; key
    // and kind are set separately, as one asset can yield both a show and a close slot.
    static_cast<AdRules&>(slot) = asset;
    slot.key = type == 1 ? asset.showKey : asset.closeKey;
    slot.showAdType = KRVEditorTools::GetTyep(asset.adType, type);
    if (slot.isPause && !KRVType::IsInterstitial(slot.showAdType))
        Log::Warning("ad slot \"" + slot.key + "\": isPause is ignored, only interstitials can hold the game paused");
    if (slot.isBannerRefreshForScene) sceneBanners.push_back(slot);
    showAdList.push_back(slot);
}

// ---- requests ------------------------------------------------------------------------

void KRVVantuAdManager::ShowAD(const std::string& key, AdAction callBack, AdAction) {
    // Without a network the action is paid before any lookup, so locks, cooldowns and even an
    // unknown key do not hold it back.
    if (channel == Channel::NONE) {
        if (callBack) callBack();
        return;
    }
    ShowAdData(key, std::move(callBack));
}

// Returns a copy of the definition, the first one for a duplicate key. Changes that requests make
// to the working copy in adParamPool, such as a stopped interval, do not show here.
std::optional<KRVShowAD> KRVVantuAdManager::SearchAdParam(const std::string& key) const {
    for (const KRVShowAD& slot : showAdList)
        if (slot.key == key) return slot;
    return std::nullopt;
}

void KRVVantuAdManager::ShowAdData(const std::string& key, AdAction action) {
    auto it = adParamPool.find(key);
    if (it == adParamPool.end()) {
        std::optional<KRVShowAD> found = SearchAdParam(key);
        if (!found) {
            ShowLog("error!!!!! the key is null");
            return;
        }
        it = adParamPool.emplace(key, *found).first;
    }
    KRVShowAD& slot = it->second;
    // The countdown starts with the first request, even one the locks below turn away, and a
    // repeated request does not restart it.
    if (slot.isRefresh && !adRefreshPool.contains(key)) adRefreshPool[key] = static_cast<float>(slot.refreshTime);

    // A slot whose isFirst starts false gives up its first request and drops the action. That
    // request only arms the interval and the cooldown. With interval 3 it stores 2, requests two
    // and three count down to 0, and the fourth shows the ad.
    if (!slot.isFirst) {
        ShowLog("lock for first");
        slot.isFirst = true;
        if (slot.isInterval) {
            ShowLog("lock!!! , number of intervals - 1.");
            // Never below 0: a negative count would never come back to 0 and lock the slot for good.
            intervalPool.try_emplace(key, std::max(0, slot.interval - 1));
        }
        if (slot.isCD) {
            ShowLog("lock!!!, open timekeeper");
            CDTimePool[key] = static_cast<float>(slot.CDTime);
        }
        return;
    }
    if (!slot.isInterval) {
        StartRoutine(DelayedShow(&slot, std::move(action)));
        return;
    }
    auto skip = intervalPool.find(key);
    if (skip != intervalPool.end() && skip->second > 0) {
        ShowLog("lock!!! , number of intervals - 1.");
        --skip->second;
        return;
    }
    if (skip != intervalPool.end()) {
        ShowLog("unlock!!! , show advertisement.");
        // Clears the interval on the working copy, so later requests go straight to DelayedShow. A
        // slot shown without having counted down first keeps its interval for one more round.
        if (slot.stopInterval) slot.isInterval = false;
    }
    StartRoutine(DelayedShow(&slot, std::move(action)));
    // Later rounds skip the full interval: after a show with interval 3, three requests are
    // dropped and the next one shows. It is set as soon as the show is scheduled, so requests made
    // during the delay count as skips.
    intervalPool[key] = slot.interval;
}

Routine KRVVantuAdManager::DelayedShow(KRVShowAD* slot, AdAction action) {
    // Working copies live in adParamPool, which never drops an entry, so the pointer stays good.
    if (slot->isDealyTime) co_await WaitSeconds{static_cast<float>(slot->delayTime)};
    else co_await NextFrame{};
    // The cooldown is checked only now, after the wait. If two requests for a slot with a cooldown
    // are waiting, the first to arrive starts it and the second can be turned away by it.
    RequestAd(slot, slot->param, std::move(action));
}

void KRVVantuAdManager::RequestAd(KRVShowAD* slot, int param, AdAction action) {
    if (!slot) {
        ShowLog("error !!!!!! request losed");
        return;
    }
    // The cooldown must come before HoldPause: an ad refused after the pause was taken would never
    // close, and the game would stay frozen.
    if (slot->isCD && !ApplyCooldown(*slot)) return;
    AdAction resume = HoldPause(*slot);
    if (slot->isRemoveKey) adRefreshPool.erase(slot->removeKey);
    Dispatch(*slot, param, std::move(action), std::move(resume));
}

// With CDTime 30 the first show passes and stores 30; requests are then refused until
// CountDownCooldowns has brought it to 0.
bool KRVVantuAdManager::ApplyCooldown(KRVShowAD& slot) {
    auto left = CDTimePool.find(slot.key);
    if (left != CDTimePool.end() && left->second > 0) {
        ShowLog("cooldown running, " + FloatText(left->second) + " s left");
        return false;
    }
    ShowLog("no cooldown, showing, cooldown started");
    bool existed = left != CDTimePool.end();
    CDTimePool[slot.key] = static_cast<float>(slot.CDTime);
    // stopCDTime ends the cooldown for good, but only once one has run out: the entry must have
    // been there before this show.
    if (existed && slot.stopCDTime) slot.isCD = false;
    return true;
}

AdAction KRVVantuAdManager::HoldPause(const KRVShowAD& slot) {
    // Only an interstitial's close comes back to lift the pause; any other kind would freeze
    // the game for good.
    if (!slot.isPause || !KRVType::IsInterstitial(slot.showAdType)) return {};
    // With pausing ads stacked, the scale to go back to is the one before the first of them.
    if (!isPause) pausedTimeScale_ = world().time().timeScale;
    // Only the flag is raised here; OnUpdate then sets the scale to 0, and a scale saved again
    // after that would be 0.
    isPause = true;
    ShowLog("game pause");
    return [this] { ReleasePause(); };
}

void KRVVantuAdManager::ReleasePause() {
    // Another pausing ad still up keeps the hold.
    for (auto* dict : {&interstitialClosePauseDict, &nativeInterstitialClosePauseDict})
        for (auto& [id, resume] : *dict)
            if (resume) return;
    // With holds for units 3 and 5, closing 3 finds the hold of 5 and returns above; closing 5
    // finds none left and restores the scale.
    isPause = false;
    world().time().timeScale = pausedTimeScale_;
    ShowLog("game resum : timeScale = " + FloatText(pausedTimeScale_));
}

void KRVVantuAdManager::Dispatch(const KRVShowAD& slot, int param, AdAction action, AdAction resume) {
    if (!krvBridge) return;
    KRVBridge& b = *krvBridge;
    // An ad unit shown again before it closed keeps the hold it already has.
    auto keepClose = [&](std::map<int, AdAction>& closeDict, std::map<int, AdAction>& pauseDict) {
        closeDict[param] = std::move(action);
        if (resume) pauseDict[param] = std::move(resume);
    };
    switch (slot.showAdType) {
    case ShowAdType::showBanner: b.ShowBanner(param); break;
    case ShowAdType::closeBanner: b.CloseBanner(param); break;
    case ShowAdType::showNativeBanner: b.ShowNativeBanner(param); break;
    case ShowAdType::closeNativeBanner: b.CloseNativeBanner(param); break;
    case ShowAdType::showInterstitialAd:
        // Stored before the bridge is called, so a close reported during the call finds the action
        // and the hold.
        keepClose(interstitialCloseDict, interstitialClosePauseDict);
        b.ShowInterstitialAd(param);
        break;
    case ShowAdType::showRewardVideo: ShowRewardVideo(param, std::move(action)); break;
    case ShowAdType::showNativeInterstitialAd:
    case ShowAdType::showNativeInterstitialTemplate:
        keepClose(nativeInterstitialCloseDict, nativeInterstitialClosePauseDict);
        b.ShowNativeInterstitialAd(param);
        break;
    case ShowAdType::showNativePatch: b.ShowNativePatch(param); break;
    case ShowAdType::closeNativePatch: b.CloseNativePatch(param); break;
    case ShowAdType::showIcon: b.ShowSpecAd(param); break;
    case ShowAdType::showFullVideo: b.ShowFullVideo(param); break;
    case ShowAdType::showNativeBannerTemplate:
    case ShowAdType::closeNativeBannerTemplate:
    case ShowAdType::showSplashAd: break;
    }
}

void KRVVantuAdManager::ShowRewardVideo(int param, AdAction action) {
    if (krvBridge) krvBridge->ShowRewardVideo(param);
    rewardCompleteDict[param] = std::move(action);
}

bool KRVVantuAdManager::IsRewardAdAvaliable(const std::string& key) const {
    std::optional<KRVShowAD> slot = SearchAdParam(key);
    if (!slot) return false;
    auto it = rewardReadyDict.find(slot->param);
    return it != rewardReadyDict.end() && it->second;
}

// ---- callbacks -----------------------------------------------------------------------

std::optional<int> KRVVantuAdManager::ParseId(const std::string& id) {
    // A standard integer parse: white space around the digits and one leading sign are
    // accepted (" 7", "+7", "-7\n"); anything else around them, or no digits, is not an id.
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const char* first = id.data();
    const char* last = id.data() + id.size();
    while (first != last && isSpace(*first)) ++first;
    while (last != first && isSpace(last[-1])) --last;
    // std::from_chars takes a minus but no plus, so a plus is dropped first. "+-7" keeps its plus
    // and is rejected, where dropping it would read as -7.
    if (last - first >= 2 && *first == '+' && first[1] != '-') ++first;
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // Catches blank text and "12x" as well as a number too large for an int, which from_chars
    // reports through ec.
    if (first == last || ec != std::errc() || end != last) {
        Log::Info("ad manager: callback for ad unit \"" + id + "\" ignored: not an ad-unit id");
        return std::nullopt;
    }
    return value;
}

namespace {
/// Removes the action stored under id and runs it; the action may store a new one meanwhile.
bool TakeAndRun(std::map<int, AdAction>& dict, int id) {
    auto it = dict.find(id);
    if (it == dict.end()) return false;
    AdAction action = std::move(it->second);
    // Erased before it runs: a release that still had its own entry here could make ReleasePause
    // count it as another hold.
    dict.erase(it);
    if (action) action();
    return true;
}
} // namespace

void KRVVantuAdManager::RewardVideo(const std::string& id) {
    if (auto param = ParseId(id)) TakeAndRun(rewardCompleteDict, *param);
}

void KRVVantuAdManager::RewardFailVideo(const std::string& id) {
    if (auto param = ParseId(id); param && TakeAndRun(rewardFailDict, *param)) rewardReadyDict[*param] = false;
}

void KRVVantuAdManager::RewardIsReady(const std::string& id) {
    if (auto param = ParseId(id)) rewardReadyDict[*param] = true;
}

void KRVVantuAdManager::CloseInterstitial(std::map<int, AdAction>& closeDict, std::map<int, AdAction>& pauseDict,
                                          const std::string& id) {
    auto param = ParseId(id);
    if (!param) return;
    // The caller's action runs before the time scale is restored. Units shown without a pause have
    // no second entry, and the second call then does nothing.
    TakeAndRun(closeDict, *param);
    TakeAndRun(pauseDict, *param);
}

void KRVVantuAdManager::InterstitialClose(const std::string& id) {
    CloseInterstitial(interstitialCloseDict, interstitialClosePauseDict, id);
}

void KRVVantuAdManager::NativeInterstitialClose(const std::string& id) {
    CloseInterstitial(nativeInterstitialCloseDict, nativeInterstitialClosePauseDict, id);
}

// ---- per frame -----------------------------------------------------------------------

void KRVVantuAdManager::OnUpdate() {
    Time& time = world().time();
    // Unscaled, so cooldowns, refreshes and the banner timer keep running while an ad holds the
    // scale at 0.
    float dt = time.unscaledDeltaTime;
    CountDownCooldowns(dt);
    // Applied every frame, so game code that sets the scale during an ad does not set the game
    // going again.
    if (isPause && time.timeScale != 0) time.timeScale = 0;
    CountDownRefreshes(dt);
    const Input& input = world().input();
    // Backspace quits only when nothing is typed: in a text field it erases a character.
    const bool backspace = input.keyPressedThisFrame(Key::Backspace) && !input.textInputWanted();
    if (input.backPressedThisFrame() || backspace) OnBackKey();
    TickBannerTimer(dt);
}

void KRVVantuAdManager::OnBackKey() {
    // The bridge hears of the back key first; the game's own exit panel follows only if no quit
    // dialog is reported there, so the player does not get two.
    if (krvBridge) krvBridge->OnQuitGame();
    if (krvBridge && krvBridge->ao && krvBridge->ao->HasQuitDialog()) return;
    if (auto* host = krvToolsObj ? krvToolsObj->GetComponent<KRVTools>() : nullptr) host->ShowExitPanel();
}

void KRVVantuAdManager::CountDownCooldowns(float dt) {
    // Stops at 0 and keeps the entry, because ApplyCooldown reads its presence as a cooldown that
    // has run before.
    for (auto& [key, left] : CDTimePool) left = std::max(0.0f, left - dt);
}

void KRVVantuAdManager::CountDownRefreshes(float dt) {
    // Requests below may change the pool (a shown slot can stop another's refresh), so the
    // due keys are collected first.
    dueRefreshes_.clear();
    for (auto& [key, left] : adRefreshPool) {
        left -= dt;
        if (left <= 0) dueRefreshes_.push_back(key);
    }
    for (const std::string& key : dueRefreshes_) {
        auto entry = adRefreshPool.find(key);
        if (entry == adRefreshPool.end()) continue;
        std::optional<KRVShowAD> slot = SearchAdParam(key);
        entry->second = slot ? static_cast<float>(slot->refreshTime) : 0;
        // Goes through ShowAdData, so a due refresh is still subject to the interval and the
        // cooldown, and it carries no action to pay.
        if (channel != Channel::NONE) ShowAdData(key, {});
    }
}

void KRVVantuAdManager::TickBannerTimer(float dt) {
    timer += dt;
    if (!isRefresh || timer < setBannerIntervalTime) return;
    timer = 0;
    // Goes to RequestAd directly, past the first-request lock, interval and delay; the cooldown
    // still applies, as its time is kept by key. With no banner chosen yet, the null slot is only
    // logged.
    if (showBannerAble_.second) RequestAd(bannerParam ? &*bannerParam : nullptr, bannerParam ? bannerParam->param : 0, {});
}

// ---- banners, scenes, toasts ---------------------------------------------------------

void KRVVantuAdManager::CloseBanner(const KRVShowAD& banner) {
    if (!krvBridge) return;
    if (banner.showAdType == ShowAdType::showNativeBanner) krvBridge->CloseNativeBanner(banner.param);
    else krvBridge->CloseBanner(banner.param);
}

void KRVVantuAdManager::ShowBannerAble(const std::string& key, bool show) {
    // Recorded even when isRefresh is off, as TickBannerTimer reads it once refreshing is on.
    showBannerAble_ = {key, show};
    if (!isRefresh) return;
    std::optional<KRVShowAD> slot = SearchAdParam(key);
    if (!slot) return;
    // The banner in place is closed with its own definition before bannerParam is overwritten;
    // afterwards its param would be lost.
    if (bannerParam) CloseBanner(*bannerParam);
    if (!show) return;
    timer = 0;
    bannerParam = std::move(slot);
    RequestAd(&*bannerParam, bannerParam->param, {});
}

void KRVVantuAdManager::OnSceneLoaded(const std::string& sceneName) {
    Log::Info("scene refreshed");
    if (!isRefresh) return;
    // If several slots name the scene, each call closes the one before it and the last stays.
    for (const KRVShowAD& slot : sceneBanners)
        if (slot.sceneName == sceneName) ShowBannerAble(slot.key, true);
}

void KRVVantuAdManager::ShowToast(const std::string& message) {
    KRVTools* host = krvToolsObj ? krvToolsObj->GetComponent<KRVTools>() : nullptr;
    if (!host) {
        msgArr.push_back(message);
        return;
    }
    host->ShowToast(message, kToastFontSize);
}

void KRVVantuAdManager::ShowMoreGame() {
    if (krvBridge) krvBridge->MoreGame();
}

void KRVVantuAdManager::ShowLog(std::string_view text) const {
    if (isLog) Log::Info("krv:::" + std::string(text));
}

} // namespace gw::KRVAdManager
