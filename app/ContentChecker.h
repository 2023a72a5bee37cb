#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"

namespace gw {

/// `groundwork --check-content`: loads every scene of the build list (and MachineYard when
/// there is one) without running it, and reports what components rely on but never check
/// while playing (docs/content-checker.md).
class ContentChecker {
public:
    /// Exit status: 0 no problem, 1 problems (one line each on `out`).
    static int Run(const Options& options, std::ostream& out);
    /// The problem lines for the content folder of the options.
    static std::vector<std::string> Check(const Options& options, int* scenesChecked = nullptr);
};

} // namespace gw
