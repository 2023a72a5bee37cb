/*
 * Collects the method names used in calls by name during static initialisation and later checks
 * them against the type registry.
 */
#include "platform/scene/CalledByName.h"

#include "platform/scene/TypeInfo.h"

namespace gw {

namespace {

std::vector<CalledByName::Use>& Uses() {
    // A local static is built on first use, so Add works from static initialisers in whatever
    // order they run.
    static std::vector<CalledByName::Use> uses;
    return uses;
}

} // namespace

bool CalledByName::Add(Use use) {
    Uses().push_back(use);
    return true;
}

const std::vector<CalledByName::Use>& CalledByName::uses() { return Uses(); }

std::vector<std::string> CalledByName::Problems() {
    std::vector<std::string> problems;
    for (const Use& use : Uses()) {
        if (use.type) {
            // The type is fetched only now, which keeps Add from touching the registry during
            // start-up.
            const TypeInfo& type = use.type();
            if (!type.FindMethod(use.method))
                problems.push_back("the code calls " + type.name() + "." + use.method + " by name, but no registered method of " +
                                   type.name() + " has that name");
            continue;
        }
        const auto all = TypeInfo::All();
        if (std::none_of(all.begin(), all.end(), [&](const TypeInfo* t) { return t->FindMethod(use.method); }))
            problems.push_back(std::string("the code sends the message ") + use.method +
                               ", but no registered type has a method of that name");
    }
    // Recording order follows static initialisation, so sorting keeps the report steady between
    // builds.
    std::sort(problems.begin(), problems.end());
    return problems;
}

} // namespace gw
