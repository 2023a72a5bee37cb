#pragma once
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace gw {

class World;
struct Options;

/// The --benchmark measurements of a headless run: CPU time per frame and per physics step
/// (mean, p95, p99, max) and heap allocations per frame, after a warm-up, and the real-time
/// factor (simulated seconds per second) of the whole run and of its frames alone. Switched
/// off, every call does nothing.
class FrameBenchmark {
public:
    static constexpr int kWarmUpFrames = 300;

    /// runStarted: when the process began its run, so that loading counts in the whole run.
    FrameBenchmark(bool on, World& world, std::chrono::steady_clock::time_point runStarted);
    void FrameStarts(const World& world);
    void FrameEnded(const World& world);
    void Print(World& world, const Options& options, std::ostream& out);

private:
    bool on_;
    std::vector<double> frameTimes_, stepTimes_;  ///< seconds
    uint64_t allocsAtWarmUp_ = 0;
    uint64_t allocsAtEnd_ = 0;  ///< after the last measured frame: the closing save is no frame's work
    int measuredFrames_ = 0;
    double started_ = 0;
    double frameCpu_ = 0;  ///< seconds: every frame's CPU time, warm-up included
    std::chrono::steady_clock::time_point runStarted_;
};

} // namespace gw
