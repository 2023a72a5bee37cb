/*
 * Computes a clip's pose at a given time and writes it to a transform, touching only the
 * properties that have keys.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/scene/Transform.h"

namespace gw {

GW_REGISTER(AnimationKey) {
    type.Field("time", &AnimationKey::time).Field("value", &AnimationKey::value);
}

GW_REGISTER(AnimationClip) {
    type.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("relative", &AnimationClip::relative)
        .Field("scale", &AnimationClip::scale)
        .Field("position", &AnimationClip::position)
        .Field("rotation", &AnimationClip::rotation);
}

namespace {

/// The keys' value at t, keys sorted by time; held outside the first and last key.
Vector3 Evaluate(const std::vector<AnimationKey>& keys, float t) {
    // keys must not be empty, which Sample checks for each property.
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& a = keys[i - 1];
        const AnimationKey& b = keys[i];
        // Here a.time <= t < b.time, so the divisor is above zero even when other keys share a
        // time. In Press, t = 0.0625 gives 0.0625 / 0.125 = 0.5 and a scale of 0.95.
        if (t < b.time) return Vector3::Lerp(a.value, b.value, (t - a.time) / (b.time - a.time));
    }
    return keys.back().value;
}

} // namespace

void AnimationClip::Sample(float seconds, Transform& target, const AnimationRestPose& rest) const {
    if (!scale.empty()) {
        Vector3 v = Evaluate(scale, seconds);
        target.setLocalScale(relative ? Vector3::Scale(rest.scale, v) : v);
    }
    if (!position.empty()) {
        Vector3 v = Evaluate(position, seconds);
        target.setLocalPosition(relative ? rest.position + v : v);
    }
    if (!rotation.empty()) {
        // Angles are interpolated before the conversion, so keys at 0 and 360 degrees make a full
        // turn.
        Quaternion q = Quaternion::Euler(Evaluate(rotation, seconds));
        target.setLocalRotation(relative ? rest.rotation * q : q);
    }
}

AnimationClip AnimationClip::Press() {
    AnimationClip c;
    c.name = "Press";
    c.length = 0.25f;
    c.relative = true;
    // The last key sits at the clip's length, so the button ends at its rest scale.
    c.scale = {{0, Vector3::one()}, {0.125f, Vector3::one() * 0.9f}, {0.25f, Vector3::one()}};
    return c;
}

} // namespace gw
