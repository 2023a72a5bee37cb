#include "app/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/ContentChecker.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "platform/io/DataFolderLock.h"
#include "platform/io/Log.h"
#include "platform/scene/World.h"

#ifdef GW_HAVE_DESKTOP
#include "app/DesktopApp.h"
#endif
#ifdef GW_HAVE_WEB
#include "app/WebApp.h"
#endif

namespace gw {

namespace {

namespace fs = std::filesystem;

/// Exit status of a run whose output cannot be written: the log file, the data folder (and,
/// on the desktop, the screenshot).
constexpr int kOutputUnwritable = 5;

/// Why the game could not keep its files in the data folder, or "" when it can: the folder
/// is a folder it may write in, or the nearest part of its path that exists is one (the
/// first save creates the rest). Checked before the run, so that a folder the game cannot
/// use is said once, at the start, rather than at every save it loses.
std::string DataFolderProblem(const fs::path& folder) {
    std::error_code ec;
    const fs::path full = fs::absolute(folder, ec);
    if (ec) return "cannot be used: " + ec.message();
    for (fs::path at = full;; at = at.parent_path()) {
        struct stat st;
        if (::stat(at.c_str(), &st) == 0) {
            const bool self = at == full;
            if (!S_ISDIR(st.st_mode))
                return self ? "is not a folder" : "cannot be created: " + at.string() + " is not a folder";
            if (::access(at.c_str(), W_OK | X_OK) != 0)
                return self ? std::string("cannot be written: ") + std::strerror(errno)
                            : "cannot be created in " + at.string() + ": " + std::strerror(errno);
            return "";
        }
        if (errno != ENOENT && errno != ENOTDIR) return "cannot be used: " + at.string() + ": " + std::strerror(errno);
        if (at == at.root_path()) return "";
    }
}

/// Opens the outputs every run writes to, before anything runs; an output that cannot be
/// written fails the run with the reason, rather than the run going on without it.
int OpenOutputs(const Options& options, std::ostream& err) {
    const std::string why = options.logFile.empty() ? "" : Log::SetFile(options.logFile);
    if (!why.empty()) {
        err << "groundwork: cannot write the log file " << options.logFile.string() << ": " << why << "\n";
        return kOutputUnwritable;
    }
    const fs::path data = options.dataDir.empty() ? Options::DefaultDataDir() : options.dataDir;
    if (std::string problem = DataFolderProblem(data); !problem.empty()) {
        err << "groundwork: the data folder " << data.string() << " " << problem
            << " (choose another with --data-dir)\n";
        return kOutputUnwritable;
    }
    return 0;
}

} // namespace

int RunCommandLine(int argc, char** argv) {
    std::string why;
    auto options = Options::Parse(argc, argv, &why);
    if (!options) {
        std::cerr << "groundwork: " << why << "\n";
        return 1;
    }
    if (options->help) {
        std::cout << Options::Help();
        return 0;
    }
    if (options->version) {
        std::cout << "groundwork " << GW_VERSION << "\n";
        return 0;
    }
    if (options->checkContent) return ContentChecker::Run(*options, std::cout);
    if (int status = OpenOutputs(*options, std::cerr)) return status;
    // Held until the game ends: a second game on the folder would write its own view of the
    // progress over this one's. It stops here, before it has read or written anything.
    const std::filesystem::path data = WorldConfigFor(*options).dataDir;
    DataFolderLock lock;
    std::string lockError;
    switch (lock.Take(data, &lockError)) {
    case DataFolderLock::Outcome::Held: break;
    case DataFolderLock::Outcome::Busy:
        std::cerr << "groundwork: another Groundwork is using " << data.string() << "\n";
        return kExitDataFolderInUse;
    case DataFolderLock::Outcome::Unavailable:
        // A folder where no lock can be had (a file system without locks) still plays.
        Log::Warning("cannot lock the data folder, so nothing stops a second game on it: " + lockError);
        break;
    }
#ifdef GW_HAVE_DESKTOP
    if (!options->headless) return DesktopApp::Run(*options, std::cout, std::cerr);
#endif
#ifdef GW_HAVE_WEB
    if (!options->headless) return WebApp::Start(*options);
#endif
    return HeadlessRunner::Run(*options, std::cout, std::cerr);
}

} // namespace gw
