#pragma once
#include <memory>
#include <string>

namespace gw {

class AudioSystem;

/// The sound card: an SDL audio device whose callback mixes the AudioSystem's voices.
/// Close it (destroy it) before the World that owns the AudioSystem.
class AudioOutput {
public:
    /// Opens the default output device and starts playing; nullptr with a reason when there
    /// is none (the game then runs silent).
    static std::unique_ptr<AudioOutput> Open(AudioSystem& audio, std::string* error);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }

private:
    explicit AudioOutput(AudioSystem& audio) : audio_(audio) {}
    static void Callback(void* self, unsigned char* stream, int bytes);

    AudioSystem& audio_;
    unsigned device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
};

} // namespace gw
