/*
 * Registers the panel configuration's fields by name, so that a configuration asset can supply the
 * text, sprites, margins and colour.
 */
#include "ads/KRVPanelConfig.h"

namespace gw {

GW_REGISTER(KRVPanelConfig) {
    type.Field("content", &KRVPanelConfig::content)
        .Field("close", &KRVPanelConfig::close)
        .Field("panel", &KRVPanelConfig::panel)
        .Field("top", &KRVPanelConfig::top)
        .Field("bottom", &KRVPanelConfig::bottom)
        .Field("right", &KRVPanelConfig::right)
        .Field("left", &KRVPanelConfig::left)
        .Field("color", &KRVPanelConfig::color);
}

} // namespace gw
