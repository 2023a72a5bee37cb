#include "app/CommandLine.h"

#include <iostream>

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
