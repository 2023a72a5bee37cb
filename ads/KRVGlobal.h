#pragma once
#include <string>

#include "ads/KRVResolve.h"
#include "ads/KRVType.h"

namespace gw {

namespace KRVAdManager {
class KRVVantuAdManager;
}

/// The only way game code reaches the ad gateway. Every operation forwards to the process's
/// single ad manager; without one (a setup fault) it logs an error and does nothing.
class KRVGlobal {
public:
    /// A new request chain; isInvalid when `channel` is NONE or the running channel.
    static KRVResolve StartAds(KRVType::Channel channel);
    /// The running channel (NONE when there is no ad manager).
    static KRVType::Channel GetChannel();
    /// Opens the channel's more-games page.
    static void MoreGame();
    /// Whether any rewarded video can be shown: not without an ad network (the channel NONE,
    /// where a request pays at once and shows nothing). A button that offers money for a
    /// video hides itself then, rather than paying for a video nobody saw.
    static bool VideosShown();
    /// Whether the rewarded slot of `key` has reported itself ready.
    static bool IsRewardAdAvaliable(const std::string& key);
    /// A short on-screen message through the notice host.
    static void ShowToast(const std::string& msg);

    /// The ad manager, or nullptr after logging that `operation` has none to go to.
    static KRVAdManager::KRVVantuAdManager* Manager(const char* operation);
};

} // namespace gw
