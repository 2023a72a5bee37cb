/*
 * Forwards each chained request to the ad manager and returns the same object; with no manager the
 * request is dropped and the chain goes on.
 */
#include "ads/KRVResolve.h"

#include "ads/KRVGlobal.h"
#include "ads/KRVVantuAdManager.h"

namespace gw {

KRVResolve& KRVResolve::CallAds(const std::string& key, AdAction callBack, AdAction failCallBack) {
    if (auto* manager = KRVGlobal::Manager("CallAds")) manager->ShowAD(key, std::move(callBack), std::move(failCallBack));
    return *this;
}

KRVResolve& KRVResolve::CallRefreshBanner(const std::string& key, bool isShow) {
    if (auto* manager = KRVGlobal::Manager("CallRefreshBanner")) manager->ShowBannerAble(key, isShow);
    return *this;
}

} // namespace gw
