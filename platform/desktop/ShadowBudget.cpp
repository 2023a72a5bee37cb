/*
 * Smooths the reported frame times and moves one level at a time through a table of shadow map
 * sizes and redraw intervals. FrameTook changes the level, plan reads it, and DueThisFrame counts
 * frames against that level's interval.
 */
#include "platform/desktop/ShadowBudget.h"

#include <array>

#include "platform/desktop/ShadowMap.h"

namespace gw {

namespace {

constexpr std::array<ShadowBudget::Plan, 3> kLevels = {{
    {ShadowMap::kFullSize, 1},
    {ShadowMap::kFullSize / 2, 1},
    {ShadowMap::kFullSize / 2, 2},
}};
constexpr double kSmoothing = 0.1;  ///< weight of the newest frame in the mean
constexpr double kStepWait = 1;     ///< seconds between steps

} // namespace

void ShadowBudget::FrameTook(double seconds) {
    if (!adaptive_ || !(seconds > 0)) return;
    // A mean of 0 stands for no frame yet, so the first time is taken whole; later, a mean of
    // 0.020 and a frame of 0.030 give 0.021.
    mean_ = mean_ == 0 ? seconds : mean_ + (seconds - mean_) * kSmoothing;
    sinceChange_ += seconds;
    if (sinceChange_ < kStepWait) return;
    int last = static_cast<int>(kLevels.size()) - 1;
    if (mean_ > kSlowFrame && level_ < last) ++level_;
    else if (mean_ < kFastFrame && level_ > 0) --level_;
    else return;
    sinceChange_ = 0;
}

ShadowBudget::Plan ShadowBudget::plan() const { return kLevels[static_cast<size_t>(level_)]; }

bool ShadowBudget::DueThisFrame() { return frame_++ % plan().interval == 0; }

} // namespace gw
