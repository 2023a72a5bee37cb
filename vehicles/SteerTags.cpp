/*
 * Turns the tags of the first two wheels into steering settings, or into one reason text for the
 * caller. A failed step returns an empty optional, and the reason travels out through a pointer.
 */
#include "vehicles/SteerTags.h"

#include <charconv>

#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"

namespace gw {

namespace {
std::optional<int> TagOf(const WheelCollider* wheel, const char* meaning, std::string* why) {
    if (!wheel) {
        *why = std::string("the wheel for the ") + meaning + " is missing";
        return std::nullopt;
    }
    const SceneObject& o = wheel->sceneObject();
    std::optional<int> v = SteerTags::ParseInteger(o.tag());
    if (!v) *why = "tag \"" + o.tag() + "\" of wheel \"" + o.name() + "\" is not an integer (" + meaning + ")";
    return v;
}
} // namespace

std::optional<int> SteerTags::ParseInteger(std::string_view text) {
    // from_chars takes a minus but no plus, so the plus is removed first. Without the inner check
    // "+-5" would then parse as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "35a" is refused because reading stops before the end, and a number too large for int
    // because ec is set.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<SteerTags> SteerTags::Read(const std::vector<WheelCollider*>& wheels, std::string* why) {
    std::string reason;
    if (wheels.size() < 2) {
        reason = "needs two steerable wheels, got " + std::to_string(wheels.size());
    } else if (auto angle = TagOf(wheels[0], "maximum steer angle", &reason)) {
        if (auto sense = TagOf(wheels[1], "steering sense", &reason)) return SteerTags{*angle, *sense};
    }
    if (why) *why = reason;
    return std::nullopt;
}

} // namespace gw
