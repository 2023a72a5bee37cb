/*
 * Measures the time between calls of FrameDone and sleeps out the refresh period once buffer swaps
 * prove not to wait.
 */
#include "platform/desktop/FramePacer.h"

#include <algorithm>
#include <thread>

#include "platform/io/Log.h"

namespace gw {

// A given rate of 0 becomes 20 Hz, which keeps the division finite.
FramePacer::FramePacer(bool vsync, float refreshHz)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / std::clamp(double(refreshHz), 20.0, 500.0)))),
      last_(Clock::now()),
      trustVsync_(vsync) {}

double FramePacer::FrameDone() {
    Clock::time_point now = Clock::now();
    if (trustVsync_) {
        // At 60 Hz a frame under 8.3 ms counts as early; one slower frame restarts the count.
        earlyFrames_ = now - last_ < period_ * kEarlyFraction ? earlyFrames_ + 1 : 0;
        if (earlyFrames_ >= kEarlyFramesToDistrust) {
            trustVsync_ = false;
            Log::Info("frame pacing: buffer swaps do not wait for the display; sleeping instead");
        }
    }
    if (!trustVsync_ && now < last_ + period_) {
        std::this_thread::sleep_until(last_ + period_);
        now = Clock::now();
    }
    double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

} // namespace gw
