#pragma once
#include "ads/KRVType.h"

namespace gw {

/// Helpers for building request slots from ad-unit configuration.
class KRVEditorTools {
public:
    /// What a slot of an ad unit of kind initType does: type 1 for its show slot, 0 for its
    /// close slot. Kinds that cannot be closed from the game show in both.
    static KRVType::ShowAdType GetTyep(KRVType::InitAdType initType, int type);
};

} // namespace gw
