// Calls by name: a method named by a string does nothing while playing when no component
// offers it. The code's own calls by name are written GW_METHOD / GW_MESSAGE
// (platform/scene/CalledByName.h), which records each one; the level data's are the
// button and text-field fields that name a method of another object.
#include <algorithm>

#include "app/ContentChecks.h"
#include "platform/scene/CalledByName.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/UiButton.h"
#include "shell/TextEntryField.h"

namespace gw {

namespace {

bool OffersMethod(const SceneObject& object, const std::string& method) {
    return std::any_of(object.components().begin(), object.components().end(),
                       [&](const auto& c) { return c->typeInfo().FindMethod(method) != nullptr; });
}

} // namespace

[[maybe_unused]] static const bool gw_code_calls_by_name = ContentChecks::AddGameCheck([](ContentReport& report) {
    for (const std::string& problem : CalledByName::Problems()) report.Problem(problem);
});

GW_CONTENT_CHECK(UiButton) {
    if (!c.target || c.method.empty() || c.target->typeInfo().FindMethod(c.method)) return;
    report.Problem(c, "method", "names \"" + c.method + "\", which is not a registered method of its target's type " +
                                    c.target->typeInfo().name() + ": the click calls nothing");
}

GW_CONTENT_CHECK(TextEntryField) {
    if (!c.EndEditTarget || c.EndEditMessage.empty() || OffersMethod(*c.EndEditTarget, c.EndEditMessage)) return;
    report.Problem(c, "EndEditMessage",
                   "names \"" + c.EndEditMessage + "\", which no component of \"" + c.EndEditTarget->name() +
                       "\" offers: the end of editing tells nobody");
}

} // namespace gw
