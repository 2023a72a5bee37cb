#include "app/HeadlessRunner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iomanip>
#include <ostream>
#include <vector>

#include "app/AllocationCounter.h"
#include "platform/input/InputScript.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

constexpr int kWarmUpFrames = 300;

struct Series {
    std::vector<double> samples;
    void Print(std::ostream& out, const char* label) {
        if (samples.empty()) {
            out << label << ": no samples\n";
            return;
        }
        std::sort(samples.begin(), samples.end());
        double sum = 0;
        for (double s : samples) sum += s;
        auto pct = [&](double p) { return samples[std::min(samples.size() - 1, size_t(p * double(samples.size())))]; };
        out << std::fixed << std::setprecision(4) << label << " (ms, " << samples.size() << " samples): mean "
            << sum / double(samples.size()) * 1e3 << ", p95 " << pct(0.95) * 1e3 << ", p99 " << pct(0.99) * 1e3
            << ", max " << samples.back() * 1e3 << "\n";
    }
};

} // namespace

WorldConfig WorldConfigFor(const Options& options) {
    WorldConfig cfg;
    cfg.contentDir = options.contentDir.empty() ? std::filesystem::path(GW_CONTENT_DIR) : options.contentDir;
    cfg.dataDir = options.dataDir.empty() ? Options::DefaultDataDir() : options.dataDir;
    cfg.screenWidth = options.width;
    cfg.screenHeight = options.height;
    return cfg;
}

bool PrepareWorld(const Options& options, World& world, std::ostream& err) {
    std::string why;
    if (!world.scenes().LoadBuildList(&why)) {
        err << "groundwork: " << why << "\n";
        return false;
    }
    return true;
}

bool LoadStartScene(const Options& options, World& world, std::ostream& err) {
    std::string scene = options.scene.empty() ? "MainMenu" : options.scene;
    int index = -1;
    auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec == std::errc() && p == scene.data() + scene.size()) {
        auto name = world.scenes().SceneNameAt(index);
        if (!name) {
            err << "groundwork: no scene at build index " << index << "\n";
            return false;
        }
        scene = *name;
    }
    std::string why;
    if (!world.scenes().LoadSceneNow(scene, &why)) {
        err << "groundwork: " << why << "\n";
        return false;
    }
    return true;
}

int HeadlessRunner::Run(const Options& options, std::ostream& out, std::ostream& err) {
    const auto runStarted = std::chrono::steady_clock::now();
    WorldConfig cfg = WorldConfigFor(options);
    if (!options.logFile.empty()) Log::SetFile(options.logFile);

    std::optional<InputScript> script;
    if (!options.inputScript.empty()) {
        std::string why;
        script = InputScript::Load(options.inputScript, &why);
        if (!script) {
            err << "groundwork: bad input script: " << why << "\n";
            return 3;
        }
    }

    World world(cfg);
    if (!PrepareWorld(options, world, err) || !LoadStartScene(options, world, err)) return 2;

    Series frameTimes, stepTimes;
    double frameCpu = 0;  ///< every frame's CPU time, warm-up included
    uint64_t allocsAtWarmUp = 0;
    int measuredFrames = 0;
    if (options.benchmark) {
        frameTimes.samples.reserve(1 << 16);
        stepTimes.samples.reserve(1 << 17);
        world.physicsStepTimer = [&](double s) {
            if (world.time().frameCount > kWarmUpFrames) stepTimes.samples.push_back(s);
        };
    }

    long long frames = options.frames.value_or(0);
    if (!options.frames) frames = static_cast<long long>(options.seconds.value_or(10.0) / options.frameDt + 0.5);
    int status = 0;
    for (long long f = 0; f < frames && !world.quitRequested(); ++f) {
        std::string why;
        if (script && !script->Feed(world, &why)) {
            err << "groundwork: " << why << "\n";
            status = 3;
            break;
        }
        if (options.benchmark && world.time().frameCount == kWarmUpFrames) allocsAtWarmUp = AllocationCounter::count();
        double started = ThreadCpuSeconds();
        world.Step(options.frameDt);
        double cpu = ThreadCpuSeconds() - started;
        frameCpu += cpu;
        if (options.benchmark && world.time().frameCount > kWarmUpFrames) {
            frameTimes.samples.push_back(cpu);
            ++measuredFrames;
        }
    }
    world.OnSuspend();
    if (options.benchmark) {
        out << "benchmark: scene " << world.scenes().activeSceneName() << ", " << world.time().frameCount
            << " frames of " << options.frameDt * 1e3 << " ms, first " << kWarmUpFrames << " not measured\n";
        frameTimes.Print(out, "cpu per frame");
        stepTimes.Print(out, "cpu per physics step");
        double simulated = static_cast<double>(world.time().frameCount) * options.frameDt;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStarted).count();
        out << std::setprecision(1) << "real-time factor (simulated s per s): " << simulated / wall
            << "x whole run (loading included, wall clock), " << simulated / std::max(frameCpu, 1e-9)
            << "x frames alone (cpu)\n";
        if (measuredFrames > 0)
            out << "heap allocations per frame: "
                << double(AllocationCounter::count() - allocsAtWarmUp) / double(measuredFrames) << "\n";
        else
            out << "heap allocations per frame: not measured (run more than " << kWarmUpFrames << " frames)\n";
    }
    return status;
}

} // namespace gw
