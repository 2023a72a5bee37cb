#pragma once
#include <chrono>

namespace gw {

/// Holds the frame rate at the display's refresh. With vsync the buffer swap waits and the
/// pacer only measures; when swaps return early (no vsync, or a driver that ignores it, as
/// on a virtual display) it sleeps out the rest of each refresh period.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    FramePacer(bool vsync, float refreshHz);
    /// After the frame's swap: waits when needed and returns the real seconds since the
    /// previous call (the first call measures from construction).
    double FrameDone();
    bool sleeping() const { return !trustVsync_; }

private:
    /// Swaps this much faster than the period mean vsync is not honoured.
    static constexpr double kEarlyFraction = 0.5;
    static constexpr int kEarlyFramesToDistrust = 30;

    Clock::duration period_;
    Clock::time_point last_;
    bool trustVsync_;
    int earlyFrames_ = 0;
};

} // namespace gw
