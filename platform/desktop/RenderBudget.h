#pragma once

namespace gw {

/// How much the renderer draws per frame, from how fast it runs: the sun's shadow map size
/// and redraw rate, and the resolution the world is drawn at (the interface always gets the
/// window's). Full quality while frames are quick; on a slow renderer (software GL, a weak
/// phone GPU) one step at a time: half the shadow map, a redraw every other frame (the map
/// keeps the sun's view it was drawn with, so a skipped frame shows last frame's shadows,
/// correctly placed), then the world at three quarters and at half the resolution with a
/// quarter-size map, redrawn every fourth frame at last. A software renderer starts at half
/// the resolution. Steps change at most once a second, and a step back up needs clearly
/// faster frames than the step down, so the quality does not flap.
class RenderBudget {
public:
    struct Plan {
        int shadowSize;      ///< texels per side
        int shadowInterval;  ///< frames between redraws (1: every frame)
        float sceneScale;    ///< world resolution over the window's (1: full)
    };

    /// When not adaptive (screenshots, tests) the plan stays at full quality.
    explicit RenderBudget(bool adaptive, bool softwareRenderer = false);
    /// Not adaptive, with the world drawn at `sceneScale` of the window's resolution (0.25 to
    /// 1) and the shadow map at full size every frame: how a slow device looks, fixed.
    static RenderBudget FixedScale(float sceneScale);

    /// After each frame: its wall-clock seconds.
    void FrameTook(double seconds);
    Plan plan() const;
    bool adaptive() const { return adaptive_; }
    /// True when the shadow map is due to be redrawn this frame; counts the frame.
    bool ShadowDueThisFrame();

    static constexpr double kSlowFrame = 1.0 / 40;  ///< above this mean a step down
    static constexpr double kFastFrame = 1.0 / 90;  ///< below this mean a step up

private:
    bool adaptive_;
    int level_;
    float fixedScale_ = 1;     ///< the world's scale when not adaptive
    double mean_ = 0;          ///< seconds per frame, smoothed
    double sinceChange_ = 0;   ///< seconds since the last step
    long long frame_ = 0;
};

} // namespace gw
