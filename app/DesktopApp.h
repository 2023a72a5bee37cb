#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace gw {

/// The desktop game: a window, the renderer, sound and input around the World's frame loop.
class DesktopApp {
public:
    /// Exit status: 0 done, 2 content or scene error, 3 input-script error, 4 no display or
    /// no OpenGL 3.3 core, 5 the screenshot could not be written.
    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};

} // namespace gw
