#pragma once
#include <string>

#include "ads/AdRules.h"
#include "ads/KRVType.h"

namespace gw {

/// One request slot: a key, what showing it does, and its rules. Plain data, copied freely:
/// the manager keeps the definitions and one working copy per requested key.
struct KRVShowAD : AdRules {
    KRVType::ShowAdType showAdType = KRVType::ShowAdType::showBanner;
    std::string key;
};

} // namespace gw
