/*
 * Loads the ad-unit assets of one channel into a list of AdData. LoadChannel picks the folder and
 * the subclass whose constructor sets `channel`. LoadAs then reads each asset in that folder,
 * drops those that fail to load or have an adType out of range, and gives the rest the id that
 * ParamOf keeps for their file. The ids sit in a process-wide table and depend on load order, so a
 * value holds only within one run.
 */
#include "ads/AdData.h"

#include <map>

#include "platform/io/Log.h"
#include "platform/scene/Resources.h"

namespace gw {

using KRVType::Channel;
using KRVType::InitAdType;

// `channel` and `param` are left out on purpose: the loader sets them.
GW_REGISTER(AdData) {
    type.Field("adType", &AdData::adType)
        .Field("showKey", &AdData::showKey)
        .Field("closeKey", &AdData::closeKey)
        .Field("openId", &AdData::openId)
        .Field("limit", &AdData::limit)
        .Field("style", &AdData::style)
        .Field("adId", &AdData::adId)
        .Field("testAdId", &AdData::testAdId)
        .Field("height", &AdData::height)
        .Field("width", &AdData::width)
        .Field("alignAdType", &AdData::alignAdType)
        .Field("top", &AdData::top)
        .Field("left", &AdData::left)
        .Field("bottom", &AdData::bottom)
        .Field("right", &AdData::right);
    // The rules live in the shared base; naming the field type converts the member pointer.
    type.Field<bool>("isFirst", &AdData::isFirst)
        .Field<bool>("isInterval", &AdData::isInterval)
        .Field<int>("interval", &AdData::interval)
        .Field<bool>("stopInterval", &AdData::stopInterval)
        .Field<bool>("isPause", &AdData::isPause)
        .Field<bool>("isCD", &AdData::isCD)
        .Field<int>("CDTime", &AdData::CDTime)
        .Field<bool>("stopCDTime", &AdData::stopCDTime)
        .Field<bool>("isDealyTime", &AdData::isDealyTime)
        .Field<int>("delayTime", &AdData::delayTime)
        .Field<bool>("isRefresh", &AdData::isRefresh)
        .Field<int>("refreshTime", &AdData::refreshTime)
        .Field<bool>("isRemoveKey", &AdData::isRemoveKey)
        .Field<std::string>("removeKey", &AdData::removeKey)
        .Field<bool>("isBannerRefreshForScene", &AdData::isBannerRefreshForScene)
        .Field<std::string>("sceneName", &AdData::sceneName);
}

namespace {

// Compares by number because a loaded adType may hold an integer with no enumerator. The test
// relies on initBanner and initFullVideo being the lowest and highest values with no gaps between
// them: with 0 to 9, an adType of 10 is rejected.
bool KnownAdType(InitAdType t) {
    return static_cast<int>(t) >= static_cast<int>(InitAdType::initBanner) &&
           static_cast<int>(t) <= static_cast<int>(InitAdType::initFullVideo);
}

template <class D> std::vector<AdData> LoadAs(const Resources& resources, const std::string& folder) {
    std::vector<AdData> out;
    for (const std::string& asset : resources.List(folder)) {
        std::optional<D> unit = resources.Load<D>(asset);
        if (!unit) continue;
        if (!KnownAdType(unit->adType)) {
            Log::Error(resources.PathOf(asset).string() + ": adType: " +
                       std::to_string(static_cast<int>(unit->adType)) + " is not an ad-unit kind (0 to 9)");
            continue;
        }
        unit->param = AdData::ParamOf(resources.PathOf(asset));
        // Copying a D into a vector of AdData keeps only the base part. Nothing is lost, since the
        // subclasses add no members, just a constructor that sets `channel`; a member added to one
        // of them would be dropped here.
        out.push_back(*unit);
    }
    return out;
}

} // namespace

std::vector<AdData> AdData::LoadChannel(const Resources& resources, Channel channel) {
    std::string folder = "Ad/Init/" + KRVType::ChannelName(channel);
    switch (channel) {
    case Channel::OPPO: return LoadAs<OPPOData>(resources, folder);
    case Channel::VIVO: return LoadAs<VIVOData>(resources, folder);
    case Channel::XIAOMI: return LoadAs<XMData>(resources, folder);
    case Channel::HUAWEI: return LoadAs<HWData>(resources, folder);
    case Channel::TOPON: return LoadAs<TOPONData>(resources, folder);
    case Channel::P_233: return LoadAs<P_233Data>(resources, folder);
    case Channel::NONE: break;
    }
    // Reached for NONE and for a value with no case above; plain AdData leaves `channel` at NONE.
    return LoadAs<AdData>(resources, folder);
}

int AdData::ParamOf(const std::filesystem::path& assetFile) {
    // Ids are handed out in first-load order and never reused, so two assets never share one
    // and reloading an asset (a second world, a new scene) keeps its id.
    static std::map<std::string, int> ids;
    std::error_code ec;
    std::filesystem::path key = std::filesystem::weakly_canonical(assetFile, ec);
    // size() is read before the insertion, so the first file gets 1, the second 2, and loading the
    // first again finds its entry and returns 1. The default `param` of 0 is never handed out. A
    // path that cannot be resolved is used as given.
    auto [it, added] = ids.try_emplace((ec ? assetFile : key).string(), static_cast<int>(ids.size()) + 1);
    return it->second;
}

} // namespace gw
