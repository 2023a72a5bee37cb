/*
 * Computes the sideways motion of a strip: a step per drag and, after a release outside the
 * bounds, an eased return to the bound that was crossed. Slide runs until x equals its target
 * exactly, so Eased has to end on that very value.
 */
#include "shell/SlidingStrip.h"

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

void SlidingStrip::Drag(Transform& strip, float dx, float dt) const {
    const Vector3 p = dragsWorld ? strip.position() : strip.localPosition();
    const Vector3 moved{Dragged(p.x, dx, dt), p.y, 0};
    if (dragsWorld) strip.setPosition(moved);
    else strip.setLocalPosition(moved);
}

} // namespace gw
