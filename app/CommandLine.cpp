#include "app/CommandLine.h"

#include <iostream>

#include "app/ContentChecker.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"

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
#ifdef GW_HAVE_DESKTOP
    if (!options->headless) return DesktopApp::Run(*options, std::cout, std::cerr);
#endif
#ifdef GW_HAVE_WEB
    if (!options->headless) return WebApp::Start(*options);
#endif
    return HeadlessRunner::Run(*options, std::cout, std::cerr);
}

} // namespace gw
