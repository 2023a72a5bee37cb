#pragma once

// The city both traffic benchmarks build (traffic_bench on the engine, bullet_traffic_bench
// on plain Bullet): loops of cars on a square grid, one signal cycle timed after a warm-up.
namespace gw::traffic_city {

constexpr int kCarsPerLoop = 10;
constexpr float kLoopLength = 160;   ///< metres along x
constexpr float kLoopWidth = 80;     ///< metres along z
constexpr float kLoopSpacing = 260;  ///< metres between loop origins on the grid
constexpr float kWarmUpSeconds = 20;
/// A signal cycle with the defaults: 2 × (20 + 2 × 1.5) s at 50 steps per second.
constexpr int kCycleSteps = 46 * 50;

} // namespace gw::traffic_city
