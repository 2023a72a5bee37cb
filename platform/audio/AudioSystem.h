#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/scene/WorldSystem.h"

namespace gw {

class AudioSource;

/// One sound being mixed: a source's clip or a one-shot.
struct AudioVoice {
    uint32_t handle = 0;                 ///< 0: slot free
    const AudioClip* clip = nullptr;
    const AudioSource* source = nullptr; ///< owner (for one-shots, the source that fired it); null once released
    bool oneShot = false;
    float volume = 1;                    ///< source volume × one-shot scale; master not applied
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    double position = 0;                 ///< clip frames played (fractional with pitch)
};

/// The audio state of one World: the sound library, the listener (master) volume and the
/// voices that are sounding. Obtain it with world.system<AudioSystem>().
///
/// The game-side state (is-playing, time) advances in FrameEnd by the unscaled frame time ×
/// pitch, the same headless and on a desktop. An audio output calls Mix() from its own thread:
/// from the first Mix() on, voice positions advance only with the frames mixed; before that
/// (headless) FrameEnd advances them with the game-side clock. The game runs ahead of the output
/// by up to a buffer, and unpaced runs (scripted, screenshots) by far more, so with an output
/// attached a voice that the game side lets go of on its own (its clip ended on the game clock,
/// its source switched off or destroyed, as a scene load does right after a button's click) is
/// released rather than cut: a non-looping, unpaused voice is detached from its source and the
/// mixer frees it when it has played to the end. An explicit Stop() still cuts. The voice table
/// has a fixed size and is guarded by a mutex; nothing allocates per frame.
///
/// An audio output must stop calling Mix() before the World is destroyed.
class AudioSystem : public WorldSystem {
public:
    static constexpr int kMaxVoices = 64;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    AudioClips& clips() { return clips_; }

    /// Master volume of everything heard, 0 to 1 (clamped); the sound setting writes it.
    void SetListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_.load(std::memory_order_relaxed); }

    /// Mixes `frames` frames of every unpaused voice into out (interleaved, `channels` 1 or 2,
    /// overwritten, not added to) at the output's rate, and advances the voices. Thread-safe;
    /// meant for one output thread.
    void Mix(int16_t* out, int frames, int rate, int channels);
    /// Copies the voices in use into out (reusing its storage). Thread-safe.
    void CopyVoices(std::vector<AudioVoice>& out) const;
    int voiceCount() const;

    void FrameEnd() override;
    void OnComponentDestroyed(Component& component) override;

    // Called by AudioSource.
    /// A new voice for the source's clip, or 0 when the table is full (logged).
    uint32_t StartVoice(const AudioSource& source, const AudioClip& clip, double startSeconds, bool oneShot,
                        float volumeScale);
    void StopVoice(uint32_t handle);
    /// Stops the source's clip voice and its one-shots.
    void StopVoices(const AudioSource& source);
    /// The game side is done with the voice: with an output attached a non-looping voice plays
    /// out (see the class comment), otherwise it stops.
    void ReleaseVoice(uint32_t handle);
    /// ReleaseVoice for the source's clip voice and its one-shots.
    void ReleaseVoices(const AudioSource& source);
    int OneShotsOf(const AudioSource& source) const;
    void Track(AudioSource& source);
    void Untrack(AudioSource& source);

private:
    /// Game-side clock of a one-shot, kept at the index of its voice.
    struct OneShot {
        double seconds = 0;  ///< played so far, unscaled time × pitch
        float volumeScale = 1;
    };

    void AdvanceOneShots(float dt);
    /// Detaches the voice to play out, or frees it (under mutex_).
    void Release(AudioVoice& voice);
    void SyncVoices();
    void MixChunk(int16_t* out, int frames, int rate, int channels);

    AudioClips clips_;
    std::atomic<float> listenerVolume_{1};
    std::atomic<bool> outputDriven_{false};
    mutable std::mutex mutex_;
    std::array<AudioVoice, kMaxVoices> voices_{};
    std::array<OneShot, kMaxVoices> oneShots_{};
    std::vector<AudioSource*> sources_;  ///< sources with an active clip, in start order
    std::vector<float> mixBuffer_;        ///< sized once: the mixer's float accumulator (under mutex_)
    uint32_t nextHandle_ = 1;
};

} // namespace gw
