/*
 * Bridges the game's mixer to the page: a script processor node calls gw_web_audio_mix for each
 * block it has to play, the mixer writes 16-bit samples into one static buffer, and the page
 * copies them out as floats. Open sets current before the node is created, so the first callback
 * finds its mixer. The buffer and that pointer are shared, so one WebAudio at a time is expected.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/audio/AudioSystem.h"

namespace gw {

namespace {

constexpr int kBlockFrames = 2048;  ///< about 46 ms at 44.1 kHz: a script processor needs a long block
std::vector<int16_t> block(size_t(kBlockFrames) * 2);
WebAudio* current = nullptr;

} // namespace

} // namespace gw

extern "C" {
/// The page's audio callback: fills the shared block, returns its address.
EMSCRIPTEN_KEEPALIVE int16_t* gw_web_audio_mix(int frames, int rate) {
    // The block holds 2048 stereo frames, 4096 samples; a larger request would write past its end.
    if (frames > gw::kBlockFrames) frames = gw::kBlockFrames;
    if (gw::current) gw::current->Mix(frames, rate);
    return gw::block.data();
}
}

// clang-format off
EM_JS(void, gw_web_audio_open, (int blockFrames), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) { console.warn("no sound: this browser has no WebAudio"); return; }
    const context = new Context();
    const node = context.createScriptProcessor(blockFrames, 0, 2);
    node.onaudioprocess = (event) => {
        const out = event.outputBuffer;
        const frames = out.length;
        const at = _gw_web_audio_mix(frames, context.sampleRate) >> 1;
        const left = out.getChannelData(0), right = out.getChannelData(1);
        for (let i = 0; i < frames; ++i) {
            // Samples are interleaved, left at even places and right at odd ones; 16384 becomes
            // 0.5 and -32768 becomes -1.
            left[i] = HEAP16[at + 2 * i] / 32768;
            right[i] = HEAP16[at + 2 * i + 1] / 32768;
        }
    };
    node.connect(context.destination);
    Module.gwAudio = context;
    Module.gwAudioPaused = false;
    Module.gwResumeAudio = () => { if (!Module.gwAudioPaused && context.state !== "running") context.resume(); };
});
// The flag keeps gwResumeAudio from waking a context that was paused through here.
EM_JS(void, gw_web_audio_pause, (int paused), {
    if (!Module.gwAudio) return;
    Module.gwAudioPaused = !!paused;
    if (paused) Module.gwAudio.suspend(); else Module.gwAudio.resume();
});
EM_JS(void, gw_web_audio_close, (), {
    if (Module.gwAudio) Module.gwAudio.close();
    Module.gwAudio = null;
});
// clang-format on

namespace gw {

std::unique_ptr<WebAudio> WebAudio::Open(AudioSystem& audio) {
    std::unique_ptr<WebAudio> out(new WebAudio(audio));
    current = out.get();
    gw_web_audio_open(kBlockFrames);
    return out;
}

WebAudio::~WebAudio() {
    gw_web_audio_close();
    current = nullptr;
}

void WebAudio::SetPaused(bool paused) { gw_web_audio_pause(paused ? 1 : 0); }

void WebAudio::Mix(int frames, int rate) { audio_.Mix(block.data(), frames, rate, 2); }

} // namespace gw
