#pragma once
#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"

namespace gw {

/// The ids of one ad unit: the network's ad-unit id and the app's open id.
struct SDKAdUnit {
    GW_STRUCT(SDKAdUnit)
    std::string adId;
    std::string openId;
};

/// The ad units a channel initialises through SDKManager, in the order of its init table:
/// the configuration asset "Ad/SDKManager/<symbol>" (format in docs/ads.md). The ids are the
/// channel's app keys and ad-unit ids, given per build; they are never logged.
struct SDKChannelIds {
    GW_STRUCT(SDKChannelIds)
    std::vector<SDKAdUnit> units;
};

} // namespace gw
