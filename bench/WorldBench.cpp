// The World's bookkeeping at scale: destroying N objects in one frame, unloading a scene of
// N roots, and a frame with N delayed calls pending of which a few are due. Each should grow
// linearly with N (Google Benchmark's complexity estimate prints the fit).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

/// A component with a method for delayed calls.
class Ticker : public Component {
    GW_COMPONENT(Ticker)
public:
    int ticks = 0;
    void Tick() { ++ticks; }
};

GW_REGISTER(Ticker) { type.Method("Tick", &Ticker::Tick); }

constexpr float kFrame = 1.0f / 60.0f;

/// N root objects with two children each; every tenth child has a delayed call pending.
void AddRoots(World& world, int n) {
    for (int i = 0; i < n; ++i) {
        SceneObject& root = world.CreateObject("Root");
        for (int c = 0; c < 2; ++c) {
            Ticker& ticker = world.CreateObject("Child", &root.transform()).AddComponent<Ticker>();
            if ((2 * i + c) % 10 == 0) ticker.CallLater("Tick", 60);
        }
    }
}

void BM_DestroyInOneFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        World world;
        AddRoots(world, n);
        for (auto& o : world.objects()) world.Destroy(*o);  // children too: each is queued
        state.ResumeTiming();
        world.Step(kFrame);
        benchmark::DoNotOptimize(world.objects().size());
    }
    state.SetComplexityN(n);
}

void BM_UnloadScene(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        World world;
        AddRoots(world, n);
        state.ResumeTiming();
        world.UnloadSceneObjects();
        benchmark::DoNotOptimize(world.objects().size());
    }
    state.SetComplexityN(n);
}

void BM_FrameWithPendingDelayedCalls(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    Ticker& ticker = world.CreateObject("Ticker").AddComponent<Ticker>();
    // One call due every frame, the rest spread over the next n frames, all repeating.
    for (int i = 0; i < n; ++i) ticker.CallRepeating("Tick", kFrame * (1 + i), kFrame * n);
    for (auto _ : state) world.Step(kFrame);
    benchmark::DoNotOptimize(ticker.ticks);
    state.SetComplexityN(n);
}

constexpr auto kMicros = benchmark::kMicrosecond;
BENCHMARK(BM_DestroyInOneFrame)->RangeMultiplier(4)->Range(256, 16384)->Complexity()->Unit(kMicros);
BENCHMARK(BM_UnloadScene)->RangeMultiplier(4)->Range(256, 16384)->Complexity()->Unit(kMicros);
BENCHMARK(BM_FrameWithPendingDelayedCalls)->RangeMultiplier(4)->Range(256, 16384)->Complexity()->Unit(kMicros);

} // namespace
} // namespace gw

BENCHMARK_MAIN();
