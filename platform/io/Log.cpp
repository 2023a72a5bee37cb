/*
 * Sends each log line to up to three places: standard error unless quiet, the open log file, and
 * the sink. One shared state, made on first use, holds all three settings, so the setters affect
 * the lines logged after them.
 */
#include "platform/io/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

namespace gw {

namespace {
struct LogState {
    std::ofstream file;
    bool quiet = false;
    Log::Sink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(std::string_view level, std::string_view line) {
    LogState& s = State();
    if (!s.quiet) std::cerr << "[" << level << "] " << line << '\n';
    // Flushed line by line, so a crash loses none of the lines already handed over.
    if (s.file.is_open()) s.file << "[" << level << "] " << line << '\n' << std::flush;
    if (s.sink) s.sink(level, line);
}
} // namespace

void Log::Info(std::string_view line) { Write("info", line); }
void Log::Warning(std::string_view line) { Write("warning", line); }
void Log::Error(std::string_view line) { Write("error", line); }

std::string Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return "";
    // Cleared first, so that a nonzero errno after a failed open does not come from an earlier
    // call.
    errno = 0;
    s.file.open(path, std::ios::app);
    if (s.file.is_open()) return "";
    s.file.clear();
    return errno != 0 ? std::strerror(errno) : "cannot be opened";
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

void Log::SetSink(Sink sink) { State().sink = std::move(sink); }

} // namespace gw
