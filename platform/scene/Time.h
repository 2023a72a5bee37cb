#pragma once
#include <cstdint>

namespace gw {

/// The clocks of one World. Game time is scaled by timeScale; unscaled time always runs.
struct Time {
    double time = 0;             ///< game time, seconds (advances by the scaled frame time)
    double unscaledTime = 0;     ///< seconds since start, unaffected by timeScale
    double fixedTime = 0;        ///< game time of the last physics step
    float deltaTime = 0;         ///< scaled duration of this frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;      ///< seconds per physics step
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3; ///< a slower frame slows the game instead of spiralling
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;

    /// The step of the callback being run: the physics step inside per-physics-step
    /// callbacks, the frame time otherwise.
    float dt() const { return inPhysicsStep ? fixedDeltaTime : deltaTime; }
};

/// CPU time used by the calling thread, for benchmarks.
double ThreadCpuSeconds();

} // namespace gw
