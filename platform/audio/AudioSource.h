#pragma once
#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class AudioSystem;

/// Plays one clip on its object, plus any number of overlapping one-shots.
///
/// Playback runs on unscaled time × pitch, so a paused game (time scale 0) still hears its
/// menus. A clip that does not loop stops playing once its length has passed. Switching the
/// object or the component off stops the clip and the source's one-shots.
class AudioSource : public Component {
    GW_COMPONENT(AudioSource)
public:
    static constexpr float kMaxPitch = 3;
    float pitch = 1;            ///< playback speed factor, used within 0 to kMaxPitch; 0 holds the sound
    bool loop = false;
    /// Start the clip when the source is created and each time it is switched on again.
    bool playOnCreate = false;

    const AudioClip* clip() const { return clip_; }
    /// Takes effect at the next Play(); a playing clip is stopped first.
    void setClip(const AudioClip* clip);
    /// The clip by name from the world's library; false (and no clip) when it cannot be loaded.
    bool setClip(std::string_view clipName);

    /// 0 to 1.
    float volume() const;
    /// Clamped to 0 to 1.
    void setVolume(float volume);

    /// Starts the clip from the beginning (restarts it when it is playing).
    void Play();
    /// Cuts the clip and the one-shots at once.
    void Stop();
    /// Holds the clip where it is; Play() or UnPause() goes on.
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    /// Seconds into the clip.
    float time() const { return static_cast<float>(time_); }

    /// Plays a clip once on top of whatever this source plays, at volume × volumeScale.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1);
    /// False when the clip cannot be loaded.
    bool PlayOneShot(std::string_view clipName, float volumeScale = 1);
    /// One-shots of this source still sounding.
    int oneShotsPlaying() const;
    /// The pitch in use: `pitch` limited to 0 to kMaxPitch.
    float playbackRate() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    AudioSystem& audio() const;
    /// Advances the clip by seconds of playback (frame time × playback rate); false once it
    /// has stopped.
    bool Advance(double seconds);
    void StartVoice();
    /// Clears the game-side playing state and ends the voices with the given AudioSystem call.
    void EndPlayback(void (AudioSystem::*endVoices)(const AudioSource&));

    const AudioClip* clip_ = nullptr;
    float volume_ = 1;
    double time_ = 0;       ///< seconds into the clip
    bool playing_ = false;
    bool paused_ = false;
    uint32_t voice_ = 0;    ///< handle of the mixer voice, 0 when none
};

} // namespace gw
