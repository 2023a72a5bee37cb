#pragma once
#include <array>
#include <chrono>

namespace gw {

/// Where a frame's rendering time goes, for the window benchmark: the sun's shadow map, the
/// world's perspective views, the mini-map (orthographic views of the world) and the
/// interface (the controls' cameras and the interface layer). Off by default: when on, the
/// renderer waits for the GPU at each change of pass (glFinish), so that each pass is
/// charged with its own drawing; this costs a little of the frame rate it measures.
class PassTimer {
public:
    enum Pass { kShadow, kWorld, kMinimap, kInterface, kPassCount };
    static constexpr const char* kNames[kPassCount] = {"shadow map", "world", "mini-map", "interface"};

    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    /// The pass being drawn (the world before the first call of a frame).
    Pass current() const { return current_ < 0 ? kWorld : Pass(current_); }
    /// The frame's drawing continues with `pass` (the first call of a frame starts it).
    void Enter(Pass pass);
    /// The frame's drawing is done.
    void EndFrame();
    /// Forgets what was measured (after the warm-up frames).
    void Reset();
    /// Mean milliseconds a frame in each pass since the last Reset.
    std::array<double, kPassCount> MeanMilliseconds() const;
    long long frames() const { return frames_; }

private:
    void Close();
    bool enabled_ = false;
    int current_ = -1;
    std::chrono::steady_clock::time_point since_;
    std::array<double, kPassCount> seconds_{};
    long long frames_ = 0;
};

} // namespace gw
