/*
 * Holds the component checks, keyed by type name, and the whole-game checks, and runs them against
 * a report.
 */
#include "app/ContentChecks.h"

#include <map>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

namespace {

// Built on first call, since registrations run from static initializers of other files, whose
// order is not fixed.
std::multimap<std::string, ContentChecks::Check, std::less<>>& Checks() {
    static std::multimap<std::string, ContentChecks::Check, std::less<>> checks;
    return checks;
}

std::vector<ContentChecks::GameCheck>& GameChecks() {
    static std::vector<ContentChecks::GameCheck> checks;
    return checks;
}

} // namespace

bool ContentChecks::Add(std::string type, Check check) {
    Checks().emplace(std::move(type), std::move(check));
    return true;
}

void ContentChecks::Run(const Component& component, ContentReport& report) {
    // Climbs from the component's own type to its bases, so a derived type's checks run before
    // those inherited.
    for (const TypeInfo* t = &component.typeInfo(); t; t = t->base()) {
        auto [from, to] = Checks().equal_range(t->name());
        for (auto it = from; it != to; ++it) it->second(component, report);
    }
}

bool ContentChecks::AddGameCheck(GameCheck check) {
    GameChecks().push_back(std::move(check));
    return true;
}

void ContentChecks::RunGameChecks(ContentReport& report) {
    for (const GameCheck& check : GameChecks()) check(report);
}

} // namespace gw
