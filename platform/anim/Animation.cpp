/*
 * Plays one clip at a time on the object's transform, working out the clip time afresh from game
 * time and the start time, so no error builds up over frames. OnCreate sorts the keys and records
 * the rest pose handed to each sampling. Play then stores the clip's index and joins the
 * AnimationSystem, and Stop clears the index and leaves it. Because the playing clip is an index,
 * the order of clips must not change during play.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(Animation) {
    // The key "clip" fills clipName, since clip() is already a method. The cast on "Play" picks
    // the overload without a name.
    type.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clipName)
        .Field("playOnCreate", &Animation::playOnCreate)
        .Field("preset", &Animation::preset)
        .Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
        .Method("Stop", &Animation::Stop);
}

namespace {
bool ByTime(const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; }
} // namespace

AnimationSystem& Animation::system() const { return world().system<AnimationSystem>(); }

const AnimationClip* Animation::GetClip(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

const AnimationClip* Animation::clip() const {
    if (clipName.empty()) return clips.empty() ? nullptr : &clips.front();
    return GetClip(clipName);
}

const AnimationClip* Animation::current() const {
    // An index past the end counts as stopped, so a list shortened during play gives nullptr.
    return playing_ >= 0 && playing_ < static_cast<int>(clips.size()) ? &clips[static_cast<size_t>(playing_)] : nullptr;
}

bool Animation::Play() {
    const AnimationClip* c = clip();
    if (!c) {
        Log::Warning("animation on '" + sceneObject().name() + "' has no default clip to play");
        return false;
    }
    return Play(c->name);
}

bool Animation::Play(std::string_view name) {
    const AnimationClip* c = GetClip(name);
    if (!c) {
        Log::Warning("animation on '" + sceneObject().name() + "' has no clip '" + std::string(name) + "'");
        return false;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("animation on '" + sceneObject().name() + "' cannot play while switched off");
        return false;
    }
    playing_ = static_cast<int>(c - clips.data());
    startTime_ = world().time().time;
    system().Add(*this);
    // Writes the start pose at once. It must follow Add: a clip of length 0 that does not loop
    // ends inside this call, and its Stop would otherwise come before the registration.
    Sample();
    return true;
}

void Animation::Stop() {
    playing_ = -1;
    if (auto* s = world().findSystem<AnimationSystem>()) s->Remove(*this);
}

bool Animation::isPlaying() const {
    const AnimationClip* c = current();
    // The time test covers the gap between the clip's end and the next Sample, which is what calls
    // Stop.
    return c && (c->loop || time() < c->length);
}

float Animation::time() const { return current() ? static_cast<float>(world().time().time - startTime_) : 0.0f; }

float Animation::ClipLength(std::string_view name) const {
    const AnimationClip* c = name.empty() ? clip() : GetClip(name);
    return c ? c->length : 0.0f;
}

void Animation::Sample() {
    const AnimationClip* c = current();
    if (!c) return;
    float t = time();
    bool ended = !c->loop && t >= c->length;
    // With a length of 0.5 and 0.6 seconds passed, a looping clip is sampled at 0.1 and any other
    // at 0.5. Length 0 is kept from fmod, which would give NaN.
    if (c->loop) t = c->length > 0 ? std::fmod(t, c->length) : 0.0f;
    else t = std::min(t, c->length);
    c->Sample(t, transform(), rest_);
    if (ended) Stop();
}

void Animation::OnFieldsLoaded() {
    // The preset's clip and its room made at load, taken at creation: the buttons that use
    // it are first shown in play (a task's menu), whose creation then takes no heap memory.
    if (preset != "press" || GetClip("Press")) return;
    clips.reserve(clips.size() + 1);
    pressClip_ = AnimationClip::Press();
}

void Animation::OnCreate() {
    if (preset == "press") {
        // A clip already named "Press" wins over the built-in one. The fallback makes the clip
        // when none was readied at load.
        if (!GetClip("Press")) clips.push_back(pressClip_ ? std::move(*pressClip_) : AnimationClip::Press());
        pressClip_.reset();
        if (clipName.empty()) clipName = "Press";
    } else if (!preset.empty()) {
        Log::Warning("animation on '" + sceneObject().name() + "': unknown preset '" + preset + "'");
    }
    // Keys in time order, as authored ones nearly always are: the sort (which takes heap
    // memory for its buffer) runs only for a list out of order.
    const auto sortByTime = [](std::vector<AnimationKey>& keys) {
        // The stable sort keeps keys of equal time in their authored order.
        if (!std::is_sorted(keys.begin(), keys.end(), ByTime)) std::stable_sort(keys.begin(), keys.end(), ByTime);
    };
    for (AnimationClip& c : clips) {
        sortByTime(c.scale);
        sortByTime(c.position);
        sortByTime(c.rotation);
    }
    Transform& t = transform();
    // Taken once, before this component has moved the object; retaken later, a pose from mid-clip
    // could become the base.
    rest_ = {t.localPosition(), t.localScale(), t.localRotation()};
}

void Animation::OnEnable() {
    if (playOnCreate) Play();
}

void Animation::OnDisable() {
    const AnimationClip* c = current();
    // Sampled before Stop, after which current() would be nullptr. A looping clip has no end pose,
    // so the object stays as it is.
    if (c && !c->loop) c->Sample(c->length, transform(), rest_);
    Stop();
}

} // namespace gw
