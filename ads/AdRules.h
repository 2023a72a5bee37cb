#pragma once
#include <string>

namespace gw {

/// The throttling rules shared by an ad unit's configuration (AdData) and the request slots
/// made from it (KRVShowAD): a slot copies them from its asset, then its working copy changes
/// them as the rules play out.
struct AdRules {
    bool isFirst = true;        ///< show on the first request; false: the first only starts the counters
    bool isInterval = false;    ///< show only every (interval + 1)-th request
    int interval = 0;           ///< requests skipped between two shows
    bool stopInterval = false;  ///< stop skipping after the first show that ends a skip run
    int param = 0;              ///< ad-unit id used with the bridge and in every callback
    bool isPause = false;       ///< freeze game time while the ad is up (interstitials only)
    bool isCD = false;          ///< enforce a cooldown after each show
    int CDTime = 0;             ///< seconds (unscaled)
    bool stopCDTime = false;    ///< drop the cooldown after the first one that expired
    bool isDealyTime = false;   ///< wait delayTime before showing
    int delayTime = 0;          ///< seconds (game time)
    bool isRefresh = false;     ///< re-request every refreshTime once requested
    int refreshTime = 0;        ///< seconds (unscaled)
    bool isRemoveKey = false;   ///< showing this slot stops the refresh of slot removeKey
    std::string removeKey;
    bool isBannerRefreshForScene = false;  ///< a banner shown when scene sceneName loads
    std::string sceneName;
};

} // namespace gw
