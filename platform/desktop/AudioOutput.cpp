#include "platform/desktop/AudioOutput.h"

#include <SDL.h>

#include <cstdint>

#include "platform/audio/AudioSystem.h"

namespace gw {

namespace {

constexpr int kRate = 44100;          ///< frames per second asked for
constexpr int kBufferFrames = 1024;   ///< about 23 ms: short enough for a horn, long enough not to crackle

} // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open(AudioSystem& audio, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioOutput> out(new AudioOutput(audio));
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &AudioOutput::Callback;
    want.userdata = out.get();
    // Any rate the device prefers; the mixer resamples. Format and channels stay ours.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (out->device_ == 0) {
        if (error) *error = std::string("no sound: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    out->rate_ = have.freq;
    out->channels_ = have.channels;
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

AudioOutput::~AudioOutput() {
    if (device_ == 0) return;
    // Closing waits for a running callback, so the mixer is never called after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    int frames = bytes / int(sizeof(int16_t)) / out->channels_;
    out->audio_.Mix(reinterpret_cast<int16_t*>(stream), frames, out->rate_, out->channels_);
}

} // namespace gw
