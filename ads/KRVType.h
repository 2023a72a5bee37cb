#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace gw {

/// A parameterless action handed to the ad gateway: a reward to pay, a close to react to.
/// May be empty.
using AdAction = std::function<void()>;

/// The ad gateway's vocabulary. The numbers are those written in configuration assets and
/// scene data (docs/ads.md); they never change.
namespace KRVType {

/// Distribution channel. NONE: no ad network (desktop, editor, builds without ads); as an
/// argument of KRVGlobal::StartAds it means "whatever the running channel is".
enum class Channel : int32_t { NONE = 0, OPPO = 1, VIVO = 2, XIAOMI = 3, HUAWEI = 4, TOPON = 5, P_233 = 6 };

/// Kind of ad unit: selects the init call and the kinds of its show and close slots.
enum class InitAdType : int32_t {
    initBanner = 0,
    initInterstitialAd = 1,
    initNativeBanner = 2,
    initNativeInterstitialAd = 3,
    initRewardVideo = 4,
    initNativePatch = 5,
    initNativeInterstitialTemplate = 6,
    initNativeBannerTemplate = 7,
    initIcon = 8,
    initFullVideo = 9,
};

/// What a request slot does when it is shown.
enum class ShowAdType : int32_t {
    showBanner = 0,
    closeBanner = 1,
    showNativeBanner = 2,
    showNativeBannerTemplate = 3,
    closeNativeBanner = 4,
    closeNativeBannerTemplate = 5,
    showInterstitialAd = 6,
    showRewardVideo = 7,
    showNativeInterstitialAd = 8,
    showSplashAd = 9,
    showNativePatch = 10,
    closeNativePatch = 11,
    showNativeInterstitialTemplate = 12,
    showIcon = 13,
    showFullVideo = 14,
};

/// Placement vocabulary of configuration assets; carried for the Java side's layouts.
enum class AlignAdType : int32_t { TOP_LEFT = 0, TOP_RIGHT = 1, TOP_CENTER = 2, BOTTOM_LEFT = 3, BOTTOM_RIGHT = 4, BOTTOM_CENTER = 5 };
enum class BannerType : int32_t { NORMAL = 0, NATIVE = 1 };
enum class EditorAdType : int32_t { BANNER = 0, NATIVEBANNER = 1, NATIVEPATCH = 2 };

/// The channel's name as used in resource folders ("OPPO", "P_233"); the number for a value
/// outside the enumeration.
std::string ChannelName(Channel channel);

/// Interstitial kinds: the only ones whose close is reported back, so the only ones that can
/// carry a success action or hold the game paused.
bool IsInterstitial(ShowAdType type);

} // namespace KRVType
} // namespace gw
