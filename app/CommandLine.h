#pragma once

namespace gw {

/// The executable's entry: parses the options and runs the desktop game or the headless
/// runner. Returns the process exit status.
int RunCommandLine(int argc, char** argv);

} // namespace gw
