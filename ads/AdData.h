#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "ads/AdRules.h"
#include "ads/KRVType.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Resources;

/// One ad unit of a channel: a configuration asset in the resource folder
/// "Ad/Init/<channel name>" (format in docs/ads.md). `channel` and `param` are not written in
/// the asset; they are set when it is loaded.
struct AdData : AdRules {
    GW_STRUCT(AdData)

    KRVType::Channel channel = KRVType::Channel::NONE;
    KRVType::InitAdType adType = KRVType::InitAdType::initNativeBanner;
    std::string showKey;   ///< key of the slot that shows this unit; empty: none
    std::string closeKey;  ///< key of the slot that closes this unit; empty: none
    std::string openId;    ///< passed to the init call
    int limit = -1;        ///< passed to the init call
    std::string style;     ///< style number in native ad ids
    std::string adId;      ///< the network's ad-unit id
    std::string testAdId;
    std::string height, width;
    KRVType::AlignAdType alignAdType = KRVType::AlignAdType::TOP_LEFT;
    std::string top, left, bottom, right;

    /// Every asset of the channel's folder, in the resource store's order, loaded as the
    /// channel's subclass. An asset that does not load is logged and left out.
    static std::vector<AdData> LoadChannel(const Resources& resources, KRVType::Channel channel);
    /// A positive id unique to an asset file within the process; the same file keeps its id.
    static int ParamOf(const std::filesystem::path& assetFile);
};

// The channel subclasses: loading an asset as one of them marks it with its channel.
struct OPPOData : AdData { OPPOData() { channel = KRVType::Channel::OPPO; } };
struct VIVOData : AdData { VIVOData() { channel = KRVType::Channel::VIVO; } };
struct XMData : AdData { XMData() { channel = KRVType::Channel::XIAOMI; } };
struct HWData : AdData { HWData() { channel = KRVType::Channel::HUAWEI; } };
struct TOPONData : AdData { TOPONData() { channel = KRVType::Channel::TOPON; } };
struct P_233Data : AdData { P_233Data() { channel = KRVType::Channel::P_233; } };

} // namespace gw
