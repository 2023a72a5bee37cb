#pragma once

namespace gw {

/// How large the sun's shadow map is and how often it is redrawn, from how fast the
/// renderer runs: full size every frame while frames are quick; on a slow renderer (software
/// GL, a weak phone GPU) half the size, then redrawn every other frame (the map keeps the
/// sun's view it was drawn with, so a skipped frame shows last frame's shadows, correctly
/// placed). Steps change at most once a second, and a step back up needs clearly faster
/// frames than the step down, so the quality does not flap.
class ShadowBudget {
public:
    struct Plan {
        int size;      ///< texels per side
        int interval;  ///< frames between redraws (1: every frame)
    };

    /// When off (screenshots, tests) the plan stays at full quality.
    explicit ShadowBudget(bool adaptive) : adaptive_(adaptive) {}

    /// After each frame: its wall-clock seconds.
    void FrameTook(double seconds);
    Plan plan() const;
    /// True when the map is due to be redrawn this frame; counts the frame.
    bool DueThisFrame();

    static constexpr double kSlowFrame = 1.0 / 40;  ///< above this mean a step down
    static constexpr double kFastFrame = 1.0 / 90;  ///< below this mean a step up

private:
    bool adaptive_;
    int level_ = 0;
    double mean_ = 0;          ///< seconds per frame, smoothed
    double sinceChange_ = 0;   ///< seconds since the last step
    long long frame_ = 0;
};

} // namespace gw
