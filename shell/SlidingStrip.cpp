#include "shell/SlidingStrip.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/scene/Transform.h"

namespace gw {

float SlidingStrip::Eased(float x, float target, float dt) const {
    // With x = -1, target 0 and a frame of 0.02 s, next is -0.94.
    float next = MathUtil::Lerp(x, target, dt * kEase);
    if (target == lower) {
        if (next > kLowerSnap) next = lower;
    } else if (next < upperSnap && target == upper) {
        next = upper;
    }
    // Easing toward a float target can stop one step short of it for ever.
    if (std::fabs(next - target) < kLanding) next = target;
    return next;
}

std::optional<float> SlidingStrip::ReleaseTarget(float worldX) const {
    if (worldX < lower) return lower;
    if (worldX > upper) return upper;
    return std::nullopt;
}

// The bounds are taken by value because the routine lives on over later frames, when the caller's
// local strip is gone.
Routine SlidingStrip::Slide(SlidingStrip bounds, Transform& strip, float target, const World& world) {
    while (strip.position().x != target) {
        Vector3 p = strip.position();
        p.x = bounds.Eased(p.x, target, world.time().deltaTime);
        strip.setPosition(p);
        co_await NextFrame{};
    }
}

CardRest CardRest::Of(const Transform& strip) {
    CardRest cards;
    cards.count = strip.childCount();
    if (cards.count >= 2) cards.pitch = std::fabs(strip.GetChild(0)->localPosition().x - strip.GetChild(1)->localPosition().x);
    return cards;
}

int CardRest::Nearest(const SlidingStrip& bounds, float x) const {
    if (pitch <= 0) return 0;
    const int last = std::min(count - 1, static_cast<int>(std::floor((bounds.upper - bounds.lower) / pitch + 0.5f)));
    return std::clamp(static_cast<int>(std::lround((x - bounds.lower) / pitch)), 0, std::max(last, 0));
}

std::optional<float> CardRest::Released(const SlidingStrip& bounds, float x) {
    if (pitch <= 0) return std::nullopt;
    // A swipe turns at least one card its way from the card the strip was at or heading
    // to, further when it was dragged further; a press let go in place stays.
    int card = Nearest(bounds, x);
    const float travel = x - dragFrom;
    if (travel > kTurnShare * pitch) card = std::max(card, rest + 1);
    else if (travel < -kTurnShare * pitch) card = std::min(card, rest - 1);
    card = Nearest(bounds, bounds.lower + static_cast<float>(card) * pitch);
    rest = card;
    const float target = bounds.lower + static_cast<float>(card) * pitch;
    if (target == x) return std::nullopt;
    return target;
}

void SlidingStrip::Drag(Transform& strip, float dx, float dt) const {
    const Vector3 p = dragsWorld ? strip.position() : strip.localPosition();
    const Vector3 moved{Dragged(p.x, dx, dt), p.y, 0};
    if (dragsWorld) strip.setPosition(moved);
    else strip.setLocalPosition(moved);
}

} // namespace gw
