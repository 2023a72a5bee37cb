/*
 * Registers the ids types' fields by name for the configuration asset loader.
 */
#include "ads/SDKChannelIds.h"

namespace gw {

GW_REGISTER(SDKAdUnit) {
    type.Field("adId", &SDKAdUnit::adId).Field("openId", &SDKAdUnit::openId);
}

GW_REGISTER(SDKChannelIds) { type.Field("units", &SDKChannelIds::units); }

} // namespace gw
