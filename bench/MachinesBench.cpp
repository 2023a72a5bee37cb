// Machines at work: N machine rigs from the shipped templates (the six kinds in turn, crane
// trucks with their hoist ropes) standing in one scene, every arm started and driven by a
// control record that swings its first two parts back and forth. Reports the CPU time per
// physics step and per machine; the cost per machine should stay flat as the yard fills.
#include <benchmark/benchmark.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ControlRecord.h"
#include "machines/CraneMulti6.h"
#include "machines/CraneSingle6.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKinds[] = {"Excavator", "WheelLoader", "CraneTruck", "RecoveryTruck", "DumperTruck", "Forklift"};
constexpr float kSpacing = 25;      ///< metres between rigs
constexpr int kPerRow = 5;
constexpr float kSwingSeconds = 2;  ///< each push lasts this long before it reverses
constexpr float kWarmUpSeconds = 3;

/// A content folder holding the shipped templates and sounds and a yard of `machines` rigs.
fs::path WriteYard(int machines) {
    fs::path dir = fs::temp_directory_path() / ("gw-machines-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::path shipped = fs::path(GW_SOURCE_DIR) / "content";
    fs::create_directory_symlink(shipped / "templates", dir / "templates");
    fs::create_directory_symlink(shipped / "sounds", dir / "sounds");
    using nlohmann::json;
    json objects = json::array();
    objects.push_back({{"id", 1}, {"name", "Ground"}, {"position", {0, -0.5, 0}},
                       {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {400, 1, 400}}}}}}}});
    for (int i = 0; i < machines; ++i) {
        float x = kSpacing * static_cast<float>(i % kPerRow), z = kSpacing * static_cast<float>(i / kPerRow);
        objects.push_back({{"id", 10 + i}, {"template", kKinds[i % 6]}, {"name", "Rig" + std::to_string(i)},
                           {"position", {x, 0, z}}});
    }
    std::ofstream(dir / "scenes" / "Yard.json") << json{{"objects", objects}}.dump();
    return dir;
}

struct Arms {
    std::vector<CraneMulti6*> multi;
    std::vector<CraneSingle6*> single;

    void Drive(float push) {
        ControlRecord r;
        r.arm[0] = push;
        r.arm[1] = -push;
        for (CraneMulti6* m : multi) m->Drive(r);
        for (CraneSingle6* s : single) s->Drive(r);
    }
};

void BM_MachinesWorking(benchmark::State& state) {
    const int machines = static_cast<int>(state.range(0));
    fs::path dir = WriteYard(machines);
    WorldConfig config;
    config.contentDir = dir;
    config.dataDir = dir / "data";
    Log::SetQuiet(true);
    World world(config);
    std::string error;
    if (!world.scenes().LoadSceneNow("Yard", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Arms arms{world.FindComponents<CraneMulti6>(), world.FindComponents<CraneSingle6>()};
    world.Step(0.02f);
    for (CraneMulti6* m : arms.multi) m->StartTheCrane(false);
    for (CraneSingle6* s : arms.single) s->StartTheCrane(false);
    const float step = world.time().fixedDeltaTime;
    const int swing = static_cast<int>(kSwingSeconds / step);
    int frame = 0;
    auto stepOnce = [&] {
        if (frame % swing == 0) arms.Drive((frame / swing) % 2 == 0 ? 1.0f : -1.0f);
        world.Step(step);
        ++frame;
    };
    for (int i = 0; i < static_cast<int>(kWarmUpSeconds / step); ++i) stepOnce();

    double started = ThreadCpuSeconds();
    for (auto _ : state) stepOnce();
    double total = ThreadCpuSeconds() - started;
    const int steps = static_cast<int>(state.iterations());
    state.counters["machines"] = machines;
    state.counters["us_per_step"] = total * 1e6 / steps;
    state.counters["us_per_machine"] = total * 1e6 / steps / machines;
    fs::remove_all(dir);
}

/// Ten swings of the arms at 50 steps per second.
constexpr int kSteps = 10 * 2 * 50;
BENCHMARK(BM_MachinesWorking)->Arg(1)->Arg(6)->Arg(20)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gw

BENCHMARK_MAIN();
