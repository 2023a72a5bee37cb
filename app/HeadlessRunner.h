#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace gw {

class World;
struct WorldConfig;

/// Runs a scene without a window at a fixed frame time, fed by an input script, and with
/// --benchmark prints where the time went.
class HeadlessRunner {
public:
    /// Exit status: 0 done, 2 content or scene error, 3 input-script error.
    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};

/// The content and data folders and the screen size the options ask for.
WorldConfig WorldConfigFor(const Options& options);

/// Builds the World for the options: content and data folders, screen size, build list,
/// log file. Shared by the headless and the desktop entry points.
bool PrepareWorld(const Options& options, World& world, std::ostream& err);
/// Loads the starting scene (a name or a build index) into the world.
bool LoadStartScene(const Options& options, World& world, std::ostream& err);

} // namespace gw
