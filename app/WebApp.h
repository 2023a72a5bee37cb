#pragma once
#include "app/Options.h"

namespace gw {

/// The game in a browser page (platform/web, docs/web.md): the canvas, WebGL 2 renderer,
/// WebAudio and the page's input around the World's frame loop, which the browser's
/// animation frames drive. The command line comes from the page's address
/// (`?args=--scene%20Level1`); the content is the packed /content, the data folder the
/// persistent /data.
class WebApp {
public:
    /// Starts the frame loop and returns at once (the browser calls each frame); a non-zero
    /// status when the game cannot start, as DesktopApp's.
    static int Start(const Options& options);
};

} // namespace gw
