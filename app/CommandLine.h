#pragma once

namespace gw {

/// Exit status of a game started on a data folder that another running game holds.
constexpr int kExitDataFolderInUse = 6;

/// The executable's entry: parses the options, takes the data folder's lock and runs the
/// desktop game or the headless runner. Returns the process exit status.
int RunCommandLine(int argc, char** argv);

} // namespace gw
