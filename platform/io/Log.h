#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace gw {

/// The debug log: diagnostic lines only. Lines go to standard error and, when a log file is
/// set, to that file. Tests may install a sink to read what was logged.
class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    /// Appends every line from now on to the file (an empty path closes it). Returns why the
    /// file cannot be opened for appending (no file is set then), empty when it is open.
    static std::string SetFile(const std::filesystem::path& path);
    /// Quiet: nothing on standard error (the file and the sink still get every line).
    static void SetQuiet(bool quiet);
    using Sink = std::function<void(std::string_view level, std::string_view line)>;
    /// Replaces the sink (an empty function removes it).
    static void SetSink(Sink sink);
};

} // namespace gw
