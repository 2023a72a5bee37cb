#pragma once
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace gw {

class World;
struct Options;

/// The --benchmark measurements of a headless run: CPU time per frame and per physics step
/// (mean, p95, p99, max) and heap allocations per frame, after a warm-up. Switched off, every
/// call does nothing.
class FrameBenchmark {
public:
    static constexpr int kWarmUpFrames = 300;

    FrameBenchmark(bool on, World& world);
    void FrameStarts(const World& world);
    void FrameEnded(const World& world);
    void Print(World& world, const Options& options, std::ostream& out);

private:
    bool on_;
    std::vector<double> frameTimes_, stepTimes_;  ///< seconds
    uint64_t allocsAtWarmUp_ = 0;
    int measuredFrames_ = 0;
    double started_ = 0;
};

} // namespace gw
