/*
 * Plays a clip on a scene object by keeping a game-side clock and asking the world's AudioSystem
 * for the voice that is heard. Play starts a voice and has the source tracked, Advance moves the
 * clock and lets go of the voice at the clip's end, and EndPlayback resets both for Stop and
 * OnDisable. One-shots get voices of their own and leave the clock, the flags and the stored
 * handle alone.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(AudioSource) {
    type.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnCreate", &AudioSource::playOnCreate)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

namespace {
float Clamp01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN → 0
} // namespace

AudioSystem& AudioSource::audio() const { return world().system<AudioSystem>(); }

void AudioSource::setClip(const AudioClip* clip) {
    if (playing_) Stop();
    clip_ = clip;
}

bool AudioSource::setClip(std::string_view clipName) {
    const AudioClip* c = audio().clips().Get(clipName);
    // A failed lookup passes null on, so it still stops the playing clip and leaves the source
    // without one.
    setClip(c);
    return c != nullptr;
}

float AudioSource::playbackRate() const { return pitch > 0 ? std::min(pitch, kMaxPitch) : 0.0f; }

// Clamped on reading as well, because scene data fills volume_ directly without passing through
// setVolume.
float AudioSource::volume() const { return Clamp01(volume_); }
void AudioSource::setVolume(float volume) { volume_ = Clamp01(volume); }

void AudioSource::StartVoice() {
    voice_ = audio().StartVoice(*this, *clip_, time_, false, 1);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("audio source on '" + sceneObject().name() + "' cannot play while switched off");
        return;
    }
    if (!clip_) return;
    AudioSystem& a = audio();
    if (voice_) a.StopVoice(voice_);
    time_ = 0;
    playing_ = true;
    paused_ = false;
    // When the voice table is full the handle is 0; the source still counts as playing and its
    // clock runs on.
    StartVoice();
    a.Track(*this);
}

void AudioSource::Stop() { EndPlayback(&AudioSystem::StopVoices); }

void AudioSource::EndPlayback(void (AudioSystem::*endVoices)(const AudioSource&)) {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    // The handle can be cleared first, since the call below goes by source and not by handle.
    voice_ = 0;
    if (AudioSystem* a = world().findSystem<AudioSystem>()) {
        (a->*endVoices)(*this);
        a->Untrack(*this);
    }
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    audio().StartVoice(*this, *clip, 0, true, Clamp01(volumeScale));
}

bool AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    const AudioClip* c = audio().clips().Get(clipName);
    PlayOneShot(c, volumeScale);
    return c != nullptr;
}

int AudioSource::oneShotsPlaying() const {
    const AudioSystem* a = world().findSystem<AudioSystem>();
    return a ? a->OneShotsOf(*this) : 0;
}

bool AudioSource::Advance(double seconds) {
    if (!playing_) return false;
    if (paused_) return true;
    time_ += seconds;
    // A looping clip without frames skips this branch, where fmod would divide by a zero length,
    // and stops below.
    if (clip_ && loop && clip_->frames() > 0) {
        double length = clip_->length();
        // Within half a frame of the end is the end: wrap from there, not a frame later.
        if (clip_->EndedAt(time_)) time_ = std::max(0.0, time_ - length);
        // Covers a step longer than the clip: for a 1 s clip, 2.6 s becomes 1.6 above and 0.6
        // here.
        time_ = std::fmod(time_, length);
        return true;
    }
    if (clip_ && !clip_->EndedAt(time_)) return true;
    playing_ = false;
    time_ = 0;
    audio().ReleaseVoice(voice_);
    voice_ = 0;
    return false;
}

void AudioSource::OnEnable() {
    if (playOnCreate) Play();
}

// Switched off (hidden with its menu, or its scene unloading): a click already started plays
// out, as the game side has let go of it rather than cut it.
void AudioSource::OnDisable() { EndPlayback(&AudioSystem::ReleaseVoices); }

} // namespace gw
