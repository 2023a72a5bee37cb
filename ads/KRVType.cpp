/*
 * Names the channels and sorts out the interstitial kinds; the ad manager relies on the latter to
 * decide which slots may pause the game.
 */
#include "ads/KRVType.h"

namespace gw::KRVType {

std::string ChannelName(Channel channel) {
    switch (channel) {
    case Channel::NONE: return "NONE";
    case Channel::OPPO: return "OPPO";
    case Channel::VIVO: return "VIVO";
    case Channel::XIAOMI: return "XIAOMI";
    case Channel::HUAWEI: return "HUAWEI";
    case Channel::TOPON: return "TOPON";
    case Channel::P_233: return "P_233";
    }
    // Reached by a value outside the enumeration, such as 9, which becomes "9".
    return std::to_string(static_cast<int32_t>(channel));
}

bool IsInterstitial(ShowAdType type) {
    return type == ShowAdType::showInterstitialAd || type == ShowAdType::showNativeInterstitialAd ||
           type == ShowAdType::showNativeInterstitialTemplate;
}

} // namespace gw::KRVType
