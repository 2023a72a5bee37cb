#pragma once
#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"

namespace gw {

/// The fonts text is drawn with, the asset "Desktop/Fonts": the first file that loads is used.
struct FontFiles {
    GW_STRUCT(FontFiles)
    std::vector<std::string> files;
    int face = 0;  ///< face of a collection (.ttc)

    static constexpr const char* kAsset = "Desktop/Fonts";
};

} // namespace gw
