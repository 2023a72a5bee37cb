#pragma once
#include <string>

#include "ads/KRVType.h"

namespace gw {

/// One ad request chain, made by KRVGlobal::StartAds. Each call returns the same object, so
/// requests chain: StartAds(Channel::NONE).CallAds("full").CallAds("ads").
class KRVResolve {
public:
    explicit KRVResolve(bool invalid) : isInvalid(invalid) {}

    /// True when the chain was started for Channel::NONE or for the running channel. Carried
    /// for callers; requests are forwarded either way.
    bool isInvalid;

    /// Asks the ad manager for the ad of `key`. callBack runs when the slot's ad pays out (a
    /// rewarded video watched to the end, an interstitial closed), or at once on channel NONE.
    /// failCallBack is accepted for symmetry and never called.
    KRVResolve& CallAds(const std::string& key, AdAction callBack = {}, AdAction failCallBack = {});
    /// Shows (isShow) or closes the banner slot of `key`.
    KRVResolve& CallRefreshBanner(const std::string& key, bool isShow);
};

} // namespace gw
