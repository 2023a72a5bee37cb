/*
 * Times a run frame by frame and prints the figures at its end. The caller brackets each world
 * step with FrameStarts and FrameEnded, while a callback that the constructor installs on the
 * world collects physics step times in between. The world's frame count decides what is still
 * warm-up. Print comes last, as it sorts the samples in place.
 */
#include "app/FrameBenchmark.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <ostream>

#include "app/AllocationCounter.h"
#include "app/Options.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

void PrintSeries(std::vector<double>& samples, std::ostream& out, const char* label) {
    if (samples.empty()) {
        out << label << ": no samples\n";
        return;
    }
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double s : samples) sum += s;
    // The index is the share of the sample count, rounded down: with 50 samples p95 reads index 47
    // and p99 index 49, which is also the maximum.
    auto pct = [&](double p) { return samples[std::min(samples.size() - 1, size_t(p * double(samples.size())))]; };
    out << std::fixed << std::setprecision(4) << label << " (ms, " << samples.size() << " samples): mean "
        << sum / double(samples.size()) * 1e3 << ", p95 " << pct(0.95) * 1e3 << ", p99 " << pct(0.99) * 1e3
        << ", max " << samples.back() * 1e3 << "\n";
}

} // namespace

FrameBenchmark::FrameBenchmark(bool on, World& world, std::chrono::steady_clock::time_point runStarted)
    : on_(on), runStarted_(runStarted) {
    if (!on_) return;
    // Room is taken up front, since a vector growing during measured frames would add to the
    // allocations being counted.
    frameTimes_.reserve(1 << 16);
    stepTimes_.reserve(1 << 17);
    // One step in eight is timed: enough samples for the figures, and the clock's system
    // calls stay out of seven frames in eight that are measured themselves.
    world.physicsStepTimerStride = 8;
    // The callback keeps the addresses of this object and the world, so the benchmark must stay in
    // place while the world steps.
    world.physicsStepTimer = [this, &world](double s) {
        if (world.time().frameCount > kWarmUpFrames) stepTimes_.push_back(s);
    };
}

void FrameBenchmark::FrameStarts(const World& world) {
    if (!on_) return;
    if (world.time().frameCount == kWarmUpFrames) {
        allocsAtWarmUp_ = AllocationCounter::count();
        if (std::getenv("GW_TRACE_ALLOCATIONS")) AllocationCounter::Trace(true);
    }
    started_ = ThreadCpuSeconds();
}

void FrameBenchmark::FrameEnded(const World& world) {
    if (!on_) return;
    // Read before the bookkeeping below, which then stays out of the frame's time.
    const double cpu = ThreadCpuSeconds() - started_;
    frameCpu_ += cpu;
    if (world.time().frameCount <= kWarmUpFrames) return;
    frameTimes_.push_back(cpu);
    ++measuredFrames_;
    allocsAtEnd_ = AllocationCounter::count();
}

void FrameBenchmark::Print(World& world, const Options& options, std::ostream& out) {
    if (!on_) return;
    out << "benchmark: scene " << world.scenes().activeSceneName() << ", " << world.time().frameCount
        << " frames of " << options.frameDt * 1e3 << " ms, first " << kWarmUpFrames << " not measured\n";
    PrintSeries(frameTimes_, out, "cpu per frame");
    PrintSeries(stepTimes_, out, "cpu per physics step");
    // The two counts span the whole measured stretch, so allocations made between frames are
    // included, though the CPU figures leave that work out.
    if (measuredFrames_ > 0)
        out << "heap allocations per frame: " << double(allocsAtEnd_ - allocsAtWarmUp_) / double(measuredFrames_)
            << " (" << allocsAtEnd_ - allocsAtWarmUp_ << " in " << measuredFrames_ << " frames)\n";
    else
        out << "heap allocations per frame: not measured (run more than " << kWarmUpFrames << " frames)\n";
    // With 10 s simulated, 4 s of wall time and 2 s of frame CPU time, the factors are 2.5 and
    // 5.0.
    const double simulated = world.time().unscaledTime;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStarted_).count();
    out << std::setprecision(1) << "real-time factor (simulated s per s): " << simulated / std::max(wall, 1e-9)
        << "x whole run (loading included, wall clock), " << simulated / std::max(frameCpu_, 1e-9)
        << "x frames alone (cpu)\n";
}

} // namespace gw
