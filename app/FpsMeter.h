#pragma once
#include <chrono>

namespace gw {

/// Frames per second of the window, by the wall clock: a reading for each whole second and
/// the mean over every frame after a warm-up (shader compiles and first uploads excluded).
class FpsMeter {
public:
    using Clock = std::chrono::steady_clock;

    explicit FpsMeter(int warmUpFrames) : warmUp_(warmUpFrames) {}
    /// After each frame's swap. True when a new one-second reading is ready.
    bool FrameDone();
    double lastSecond() const { return lastSecond_; }
    /// Mean rate over the measured frames, 0 before any.
    double mean() const;
    long long measuredFrames() const { return measured_; }

private:
    int warmUp_;
    long long frames_ = 0, measured_ = 0;
    Clock::time_point measureStart_, secondStart_ = Clock::now(), last_;
    int framesThisSecond_ = 0;
    double lastSecond_ = 0;
};

} // namespace gw
