#include "app/HeadlessRunner.h"

#include <algorithm>
#include <charconv>
#include <iomanip>
#include <memory>
#include <ostream>
#include <vector>

#include "app/AllocationCounter.h"
#if GW_HAVE_DESKTOP
#include "platform/desktop/InputTranslator.h"
#include "platform/scene/Resources.h"
#endif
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

#if GW_HAVE_DESKTOP
/// The desktop's key bindings without a window, for scripts that type: the keys press the
/// on-screen controls as synthetic fingers exactly as they do in the window.
std::unique_ptr<InputTranslator> KeysFor(InputScript& script, World& world, const Options& options, std::ostream& err) {
    std::string why;
    auto bindings = world.resources().Load<KeyBindings>(KeyBindings::kAsset, &why);
    ScreenMapping screen{options.width, options.height, options.width, options.height};
    std::unique_ptr<InputTranslator> keys = bindings ? InputTranslator::Create(world, screen, *bindings, &why) : nullptr;
    if (!keys) {
        err << "groundwork: " << world.resources().PathOf(KeyBindings::kAsset).string() << ": " << why << "\n";
        return nullptr;
    }
    InputTranslator* k = keys.get();
    script.SetKeyHandler([k](const std::string& key, bool down, std::string* error) { return k->HoldKey(key, down, error); });
    return keys;
}
#endif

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
#if GW_HAVE_DESKTOP
    std::unique_ptr<InputTranslator> keys;
    if (script && !(keys = KeysFor(*script, world, options, err))) return 2;
#endif

    Series frameTimes, stepTimes;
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
#if GW_HAVE_DESKTOP
        if (keys) keys->AfterFrame();
#endif
        if (options.benchmark && world.time().frameCount > kWarmUpFrames) {
            frameTimes.samples.push_back(ThreadCpuSeconds() - started);
            ++measuredFrames;
        }
    }
    world.OnSuspend();
    if (options.benchmark) {
        out << "benchmark: scene " << world.scenes().activeSceneName() << ", " << world.time().frameCount
            << " frames of " << options.frameDt * 1e3 << " ms, first " << kWarmUpFrames << " not measured\n";
        frameTimes.Print(out, "cpu per frame");
        stepTimes.Print(out, "cpu per physics step");
        if (measuredFrames > 0)
            out << "heap allocations per frame: "
                << double(AllocationCounter::count() - allocsAtWarmUp) / double(measuredFrames) << "\n";
        else
            out << "heap allocations per frame: not measured (run more than " << kWarmUpFrames << " frames)\n";
    }
    return status;
}

} // namespace gw
