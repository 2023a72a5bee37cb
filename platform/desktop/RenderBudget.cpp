#include "platform/desktop/RenderBudget.h"

#include <array>

#include "platform/desktop/ShadowMap.h"

namespace gw {

namespace {

constexpr int kFull = ShadowMap::kFullSize;
constexpr std::array<RenderBudget::Plan, 6> kLevels = {{
    {kFull, 1, 1.0f},
    {kFull / 2, 1, 1.0f},
    {kFull / 2, 2, 1.0f},
    {kFull / 2, 2, 0.75f},
    {kFull / 4, 2, 0.5f},
    {kFull / 4, 4, 0.5f},
}};
/// Where a software renderer starts: the world at half resolution. Starting at full quality
/// would show seconds of stutter before the steps down reach it.
constexpr int kSoftwareStart = 4;
constexpr double kSmoothing = 0.1;  ///< weight of the newest frame in the mean
constexpr double kStepWait = 1;     ///< seconds between steps

} // namespace

RenderBudget::RenderBudget(bool adaptive, bool softwareRenderer)
    : adaptive_(adaptive), level_(adaptive && softwareRenderer ? kSoftwareStart : 0) {}

RenderBudget RenderBudget::FixedScale(float sceneScale) {
    RenderBudget budget(false);
    budget.fixedScale_ = sceneScale;
    return budget;
}

void RenderBudget::FrameTook(double seconds) {
    if (!adaptive_ || !(seconds > 0)) return;
    mean_ = mean_ == 0 ? seconds : mean_ + (seconds - mean_) * kSmoothing;
    sinceChange_ += seconds;
    if (sinceChange_ < kStepWait) return;
    int last = static_cast<int>(kLevels.size()) - 1;
    if (mean_ > kSlowFrame && level_ < last) ++level_;
    else if (mean_ < kFastFrame && level_ > 0) --level_;
    else return;
    sinceChange_ = 0;
}

RenderBudget::Plan RenderBudget::plan() const {
    if (!adaptive_) return {kFull, 1, fixedScale_};
    return kLevels[static_cast<size_t>(level_)];
}

bool RenderBudget::ShadowDueThisFrame() { return frame_++ % plan().shadowInterval == 0; }

} // namespace gw
