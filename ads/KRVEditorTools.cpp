/*
 * Maps an ad unit's kind and a show-or-close flag to the operation its request slot performs,
 * keeping no state.
 */
#include "ads/KRVEditorTools.h"

namespace gw {

using KRVType::InitAdType;
using KRVType::ShowAdType;

ShowAdType KRVEditorTools::GetTyep(InitAdType initType, int type) {
    // Any value other than 1 means close. With type 0, initBanner gives closeBanner, while
    // initInterstitialAd has no close operation and still gives showInterstitialAd.
    bool show = type == 1;
    switch (initType) {
    case InitAdType::initBanner: return show ? ShowAdType::showBanner : ShowAdType::closeBanner;
    case InitAdType::initInterstitialAd: return ShowAdType::showInterstitialAd;
    case InitAdType::initNativeBanner: return show ? ShowAdType::showNativeBanner : ShowAdType::closeNativeBanner;
    case InitAdType::initNativeInterstitialAd: return ShowAdType::showNativeInterstitialAd;
    case InitAdType::initRewardVideo: return ShowAdType::showRewardVideo;
    case InitAdType::initNativePatch: return show ? ShowAdType::showNativePatch : ShowAdType::closeNativePatch;
    case InitAdType::initNativeInterstitialTemplate: return ShowAdType::showNativeInterstitialTemplate;
    case InitAdType::initNativeBannerTemplate:
        return show ? ShowAdType::showNativeBannerTemplate : ShowAdType::closeNativeBannerTemplate;
    case InitAdType::initIcon: return ShowAdType::showIcon;
    case InitAdType::initFullVideo: return ShowAdType::showFullVideo;
    }
    // Reached only by a number that matches no case; units from AdData::LoadChannel do not get
    // here, as LoadAs drops such kinds.
    return ShowAdType::showBanner;
}

} // namespace gw
