#pragma once
#include <memory>
#include <string>

#include "platform/desktop/ScreenMapping.h"

namespace gw {

/// The page's canvas with its WebGL 2 context, current on the main thread. The canvas fills
/// the page's safe area (the page's style); its drawing buffer is its CSS size times the
/// device-pixel ratio, so the game draws one pixel per screen pixel.
class WebCanvas {
public:
    static constexpr const char* kSelector = "#canvas";

    /// Creates the context; nullptr and a reason when the browser has no WebGL 2.
    static std::unique_ptr<WebCanvas> Open(std::string* error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    /// CSS pixels (the events' units) to drawing-buffer pixels.
    const ScreenMapping& mapping() const { return mapping_; }
    int pixelWidth() const { return mapping_.pixelWidth; }
    int pixelHeight() const { return mapping_.pixelHeight; }
    /// Follows the canvas's CSS size and the device-pixel ratio (a resize, a turn of the
    /// phone, a zoom); true when the drawing buffer changed size.
    bool RefreshSize();

private:
    WebCanvas() = default;
    int context_ = 0;
    ScreenMapping mapping_;
};

} // namespace gw
