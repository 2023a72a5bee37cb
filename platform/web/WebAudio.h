#pragma once
#include <memory>

namespace gw {

class AudioSystem;

/// The game's mixer played through the page's WebAudio: a script processor node pulls
/// stereo blocks from AudioSystem::Mix at the context's rate. Browsers let a page make sound
/// only after a gesture: the context starts suspended and the page resumes it on the first
/// touch, click or key (Module.gwResumeAudio), and suspends it while the page is hidden.
class WebAudio {
public:
    static std::unique_ptr<WebAudio> Open(AudioSystem& audio);
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void SetPaused(bool paused);
    /// Called from the page's audio callback: mixes `frames` frames into the block buffer.
    void Mix(int frames, int rate);

private:
    explicit WebAudio(AudioSystem& audio) : audio_(audio) {}
    AudioSystem& audio_;
};

} // namespace gw
