/*
 * Runs a fixed table of voices shared by two threads: the game side starts, updates and ends them,
 * and the output thread mixes them to 16-bit samples. FrameEnd advances the clocks of the tracked
 * sources, then those of the one-shots, then copies the sources' settings into their voices. Mix
 * works in chunks, summing unpaused voices into a float buffer and clamping at the end. The mutex
 * guards the voices, the one-shot clocks and the mix buffer; the tracked list is used without it
 * and must stay on the game thread. A voice with a null source has been released and is left to
 * the mixer to finish.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/scene/World.h"

namespace gw {

namespace {
constexpr int kMixChunkFrames = 1024;
constexpr int kMaxOutputChannels = 8;
constexpr size_t kTrackedReserve = 256;
} // namespace

AudioSystem::AudioSystem(World& world)
    : WorldSystem(world), clips_(world.config().contentDir / "sounds") {
    sources_.reserve(kTrackedReserve);
    // Sized for the largest chunk, 1024 × 8 = 8192 floats, so the mixer does not have to grow it.
    mixBuffer_.resize(static_cast<size_t>(kMixChunkFrames) * kMaxOutputChannels);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_.store(volume > 0 ? std::min(volume, 1.0f) : 0.0f, std::memory_order_relaxed);
}

uint32_t AudioSystem::StartVoice(const AudioSource& source, const AudioClip& clip, double startSeconds,
                                 bool oneShot, float volumeScale) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < voices_.size(); ++i) {
        AudioVoice& v = voices_[i];
        if (v.handle) continue;
        // A reused slot gets a fresh handle, so a stale one does not stop the sound that took its
        // place.
        uint32_t handle = nextHandle_++;
        // 0 marks a free slot, so the counter skips it after wrapping.
        if (nextHandle_ == 0) nextHandle_ = 1;
        // The position is in clip frames: starting 0.5 s into a 44100 Hz clip gives 22050. A
        // one-shot ignores the source's loop flag, or it would not end.
        v = AudioVoice{handle, &clip, &source, oneShot, source.volume() * volumeScale, source.playbackRate(),
                       !oneShot && source.loop, false, startSeconds * clip.sampleRate};
        oneShots_[i] = oneShot ? OneShot{startSeconds, volumeScale} : OneShot{};
        return handle;
    }
    Log::Warning("audio: all " + std::to_string(kMaxVoices) + " voices in use; '" + clip.name + "' is not heard");
    return 0;
}

void AudioSystem::StopVoice(uint32_t handle) {
    if (!handle) return;
    std::lock_guard lock(mutex_);
    for (AudioVoice& v : voices_)
        if (v.handle == handle) v = AudioVoice{};
}

void AudioSystem::StopVoices(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    for (AudioVoice& v : voices_)
        if (v.handle && v.source == &source) v = AudioVoice{};
}

void AudioSystem::ReleaseVoice(uint32_t handle) {
    if (!handle) return;
    std::lock_guard lock(mutex_);
    for (AudioVoice& v : voices_)
        if (v.handle == handle) Release(v);
}

void AudioSystem::ReleaseVoices(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    for (AudioVoice& v : voices_)
        if (v.handle && v.source == &source) Release(v);
}

// Before the first Mix no output would play the voice to its end and free it, so the slot is
// cleared at once.
void AudioSystem::Release(AudioVoice& v) {
    // Looping or paused voices would never end on their own.
    if (outputDriven_.load(std::memory_order_relaxed) && !v.loop && !v.paused) v.source = nullptr;
    else v = AudioVoice{};
}

int AudioSystem::OneShotsOf(const AudioSource& source) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const AudioVoice& v) {
        // A released one-shot may still be heard but has no source, so it is not counted.
        return v.handle && v.oneShot && v.source == &source;
    }));
}

void AudioSystem::Track(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Untrack(AudioSource& source) { std::erase(sources_, &source); }

int AudioSystem::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const AudioVoice& v) { return v.handle != 0; }));
}

void AudioSystem::CopyVoices(std::vector<AudioVoice>& out) const {
    out.clear();
    std::lock_guard lock(mutex_);
    for (const AudioVoice& v : voices_)
        if (v.handle) out.push_back(v);
}

void AudioSystem::FrameEnd() {
    const double dt = world().time().unscaledDeltaTime;
    // Runs before the lock is taken: a clip that ends here calls ReleaseVoice, which locks the
    // same non-recursive mutex.
    std::erase_if(sources_, [dt](AudioSource* s) { return !s->Advance(dt * s->playbackRate()); });
    std::lock_guard lock(mutex_);
    // One-shots go first, so that SyncVoices writes positions from the new clocks and passes over
    // voices just released.
    AdvanceOneShots(static_cast<float>(dt));
    SyncVoices();
}

void AudioSystem::AdvanceOneShots(float dt) {
    for (size_t i = 0; i < voices_.size(); ++i) {
        AudioVoice& v = voices_[i];
        // A released voice has no source to read a pitch from.
        if (!v.handle || !v.oneShot || !v.source) continue;
        OneShot& shot = oneShots_[i];
        shot.seconds += dt * v.source->playbackRate();
        if (v.clip->EndedAt(shot.seconds)) Release(v);
    }
}

void AudioSystem::SyncVoices() {
    // Once an output drives the voices, position belongs to the mixer; writing the game clock over
    // it would make the sound jump.
    const bool driven = outputDriven_.load(std::memory_order_relaxed);
    for (size_t i = 0; i < voices_.size(); ++i) {
        AudioVoice& v = voices_[i];
        if (!v.handle || !v.source) continue;
        const AudioSource& s = *v.source;
        v.pitch = s.playbackRate();
        if (v.oneShot) {
            v.volume = s.volume() * oneShots_[i].volumeScale;
            if (!driven) v.position = oneShots_[i].seconds * v.clip->sampleRate;
        } else {
            v.volume = s.volume();
            v.loop = s.loop;
            v.paused = s.isPaused();
            if (!driven) v.position = static_cast<double>(s.time()) * v.clip->sampleRate;
        }
    }
}

void AudioSystem::OnComponentDestroyed(Component& component) {
    if (auto* s = dynamic_cast<AudioSource*>(&component)) {
        // Voices and the tracked list hold raw pointers to the source, so both must drop it here.
        ReleaseVoices(*s);
        Untrack(*s);
    }
}

void AudioSystem::Mix(int16_t* out, int frames, int rate, int channels) {
    if (!out || frames <= 0) return;
    channels = std::clamp(channels, 1, kMaxOutputChannels);
    outputDriven_.store(true, std::memory_order_relaxed);
    if (rate <= 0) {
        std::fill(out, out + static_cast<size_t>(frames) * channels, int16_t{0});
        return;
    }
    // 2500 frames go as 1024, 1024 and 452. The mutex is taken per chunk, which lets the game
    // thread in between.
    for (int done = 0; done < frames; done += kMixChunkFrames) {
        int n = std::min(kMixChunkFrames, frames - done);
        MixChunk(out + static_cast<size_t>(done) * channels, n, rate, channels);
    }
}

namespace {

/// Linear interpolation of one clip channel at a fractional frame position.
float SampleAt(const AudioClip& clip, double position, int channel, bool loop) {
    const int count = clip.frames();
    // Needs a position from 0 to below count; MixVoice wraps or stops before it calls.
    int i0 = static_cast<int>(position);
    float frac = static_cast<float>(position - i0);
    int i1 = i0 + 1;
    // At position 9.5 of a 10-frame clip, a loop blends frame 9 with frame 0; otherwise frame 9 is
    // held.
    if (i1 >= count) i1 = loop ? 0 : count - 1;
    float a = clip.samples[static_cast<size_t>(i0) * clip.channels + channel];
    float b = clip.samples[static_cast<size_t>(i1) * clip.channels + channel];
    return (a + (b - a) * frac) / 32768.0f;
}

/// Adds one voice to the float accumulator and advances its position.
void MixVoice(AudioVoice& v, float* acc, int frames, int rate, int channels, float master) {
    const AudioClip& clip = *v.clip;
    const int count = clip.frames();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output moves 0.5.
    const double step = static_cast<double>(v.pitch) * clip.sampleRate / rate;
    // At pitch 0 the position stays put, so the sound goes on from there when the pitch rises.
    if (count == 0 || step <= 0) return;
    const float gain = v.volume * master;
    for (int f = 0; f < frames; ++f) {
        // A voice that does not loop leaves its position at or past the end, which MixChunk tests
        // to free released voices.
        if (v.position >= count) {
            if (!v.loop) return;
            // fmod and not one subtraction, because a step can be longer than a very short clip.
            v.position = std::fmod(v.position, static_cast<double>(count));
        }
        float* frame = acc + static_cast<size_t>(f) * channels;
        if (clip.channels == 1) {
            float s = SampleAt(clip, v.position, 0, v.loop) * gain;
            for (int c = 0; c < channels; ++c) frame[c] += s;
        } else if (channels == 1) {
            // Halved, so two full-scale channels do not exceed full scale when folded to mono.
            frame[0] += 0.5f * gain * (SampleAt(clip, v.position, 0, v.loop) + SampleAt(clip, v.position, 1, v.loop));
        } else {
            // On outputs with more than two channels, a stereo clip fills the first two only.
            frame[0] += SampleAt(clip, v.position, 0, v.loop) * gain;
            frame[1] += SampleAt(clip, v.position, 1, v.loop) * gain;
        }
        v.position += step;
    }
}

} // namespace

void AudioSystem::MixChunk(int16_t* out, int frames, int rate, int channels) {
    const size_t n = static_cast<size_t>(frames) * channels;
    const float master = listenerVolume();
    std::lock_guard lock(mutex_);
    std::fill(mixBuffer_.begin(), mixBuffer_.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
    for (AudioVoice& v : voices_) {
        if (!v.handle || v.paused || !v.clip) continue;
        MixVoice(v, mixBuffer_.data(), frames, rate, channels, master);
        // Only a released voice ends here; one its source still plays ends on the game clock.
        if (!v.source && v.position >= v.clip->frames()) v = AudioVoice{};
    }
    // Clamped only after all voices are summed: two samples of 0.8 make 1.6, which comes out as
    // 32767.
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mixBuffer_[i], -1.0f, 1.0f) * 32767.0f));
}

} // namespace gw
