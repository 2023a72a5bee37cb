#pragma once
#include <string>

#include "platform/scene/TypeInfo.h"

namespace gw {

/// Text colour of a notice panel, as configuration assets number it.
enum class KRVWordColor : int32_t { BLACK = 0, WHITE = 1 };

/// The look of one notice panel on one channel, a configuration asset
/// (content/resources/Ad/Panels/<CHANNEL>/...): its text, the sprites of its background and
/// close button, and the text's margins inside the background.
struct KRVPanelConfig {
    GW_STRUCT(KRVPanelConfig)
    std::string content;  ///< the panel's text (UTF-8)
    std::string close;    ///< sprite asset of the close button
    std::string panel;    ///< sprite asset of the background
    int top = 0, bottom = 0, right = 0, left = 0;  ///< text margins, canvas units
    KRVWordColor color = KRVWordColor::BLACK;
};

} // namespace gw
