#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace gw {

class InputScript;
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
/// The options with what a recording says of its start (scene, screen size) filled in
/// where the command line left them open.
Options WithRecordedStart(Options options, const InputScript& script);
/// At the end of a run: --dump-state and --digest. False when the dump cannot be written.
bool ReportEndState(const Options& options, World& world, std::ostream& out, std::ostream& err);

} // namespace gw
