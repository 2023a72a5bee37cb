#include "app/HeadlessRunner.h"

#include <charconv>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "app/FrameBenchmark.h"
#include "platform/input/InputScript.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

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

namespace {

/// How the frame loop ended, for the summary line.
struct RunEnd {
    int status = 0;
    std::string reason = "all frames run";
};

RunEnd RunFrames(const Options& options, World& world, std::optional<InputScript>& script, FrameBenchmark& bench,
                 std::ostream& err) {
    RunEnd end;
    const long long frames = options.FrameCount();
    for (long long f = 0; f < frames; ++f) {
        if (world.quitRequested()) {
            end.reason = "quit requested";
            return end;
        }
        std::string why;
        if (script && !script->Feed(world, &why)) {
            err << "groundwork: " << why << "\n";
            return {3, "input script error"};
        }
        bench.FrameStarts(world);
        world.Step(options.frameDt);
        bench.FrameEnded(world);
    }
    if (world.quitRequested()) end.reason = "quit requested";
    else if (script && !script->finished()) {
        // The rest of the script never ran: said plainly, or a scripted check would pass
        // without having done what it says.
        err << "groundwork: input script has events after the last frame; use --seconds\n";
        end.reason = "frames ran out before input script line " + std::to_string(script->nextLine());
    }
    return end;
}

void PrintSummary(World& world, const RunEnd& end, std::ostream& out) {
    std::ostringstream line;
    line << "headless run: scene " << world.scenes().activeSceneName() << ", " << world.time().frameCount
         << " frames, " << std::fixed << std::setprecision(2) << world.time().unscaledTime << " s simulated, ended: "
         << end.reason << "\n";
    out << line.str();
}

} // namespace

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

    FrameBenchmark bench(options.benchmark, world);
    RunEnd end = RunFrames(options, world, script, bench, err);
    world.OnSuspend();
    bench.Print(world, options, out);
    PrintSummary(world, end, out);
    return end.status;
}

} // namespace gw
