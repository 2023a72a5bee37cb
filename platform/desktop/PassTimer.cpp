/*
 * Charges wall-clock time to passes: Enter closes the running pass and opens the next, and
 * EndFrame closes the last and counts the frame, the divisor of the means.
 */
#include "platform/desktop/PassTimer.h"

#include "platform/desktop/GlApi.h"

namespace gw {

void PassTimer::Close() {
    if (current_ < 0) return;
    glFinish();
    auto now = std::chrono::steady_clock::now();
    seconds_[size_t(current_)] += std::chrono::duration<double>(now - since_).count();
    since_ = now;
}

void PassTimer::Enter(Pass pass) {
    if (!enabled_ || pass == current_) return;
    if (current_ < 0) {
        // Drains work queued before the frame's first pass, so that its time isn't charged to that
        // pass.
        glFinish();
        since_ = std::chrono::steady_clock::now();
    } else {
        Close();
    }
    current_ = pass;
}

void PassTimer::EndFrame() {
    if (!enabled_ || current_ < 0) return;
    Close();
    current_ = -1;
    ++frames_;
}

void PassTimer::Reset() {
    seconds_ = {};
    frames_ = 0;
}

std::array<double, PassTimer::kPassCount> PassTimer::MeanMilliseconds() const {
    std::array<double, kPassCount> ms{};
    for (size_t i = 0; i < ms.size(); ++i) ms[i] = frames_ > 0 ? seconds_[i] * 1000 / double(frames_) : 0;
    return ms;
}

} // namespace gw
