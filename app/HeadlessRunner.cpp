/*
 * Takes a run from its options to an exit status without opening a window. The input script is
 * read first, because a recording can change the scene, screen size and frame count that
 * everything after it uses. The world then gets its build list and start scene, and the frame loop
 * feeds input, steps the world and lets the key bindings follow up. The closing steps detach the
 * recorder, suspend the world and only then report, so that the reports show the final state.
 */
#include "app/HeadlessRunner.h"
#include "platform/io/BuildPaths.h"

#include <charconv>
#include <chrono>
#include <iomanip>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>

#include "app/FrameBenchmark.h"
#include "app/StateDump.h"
#if GW_HAVE_DESKTOP
#include "platform/desktop/InputTranslator.h"
#include "platform/scene/Resources.h"
#endif
#include "platform/input/InputRecorder.h"
#include "platform/scene/InputScript.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

// An empty folder option means it was not given, and the default folder is put in its place here.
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

// The scene text counts as a build index only if all of it parses as an int: "3" is index 3, while
// "3rd" stops at the "r" and stays a name. A number too large for an int is tried as a name too.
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

// A scene given in the options wins over the recorded one, but a recorded screen size replaces
// width and height, whose defaults cannot be told from a given size.
Options WithRecordedStart(Options options, const InputScript& script) {
    if (options.scene.empty())
        if (auto scene = script.startScene()) options.scene = *scene;
    if (auto screen = script.startScreen()) std::tie(options.width, options.height) = *screen;
    // A script that quits ends the run itself; a recording runs to its end.
    if (!options.seconds && !options.frames && script.quits()) options.frames = Options::kMaxFrames;
    return options;
}

// The digest reads preferences and saves from the data folder, so the world must have been
// suspended before this is called. A failed dump returns before the digest is printed.
bool ReportEndState(const Options& options, World& world, std::ostream& out, std::ostream& err) {
    if (!options.dumpState.empty()) {
        std::string why;
        if (!AtomicFile::Write(options.dumpState, StateDump::Text(world), &why)) {
            err << "groundwork: cannot write the state dump: " << why << "\n";
            return false;
        }
    }
    if (options.digest) out << StateDump::DigestLine(world) << "\n";
    return true;
}

namespace {

#if GW_HAVE_DESKTOP
/// The desktop's key bindings without a window, for scripts that type: the keys press the
/// on-screen controls as synthetic fingers exactly as they do in the window.
std::unique_ptr<InputTranslator> KeysFor(InputScript& script, World& world, const Options& options, std::ostream& err) {
    std::string why;
    auto bindings = world.resources().Load<KeyBindings>(KeyBindings::kAsset, &why);
    // With no window to have a size of its own, both pairs take the options' screen size.
    ScreenMapping screen{options.width, options.height, options.width, options.height};
    std::unique_ptr<InputTranslator> keys = bindings ? InputTranslator::Create(world, screen, *bindings, &why) : nullptr;
    if (!keys) {
        err << "groundwork: " << world.resources().PathOf(KeyBindings::kAsset).string() << ": " << why << "\n";
        return nullptr;
    }
    // The handler keeps a plain pointer, which stays valid when the unique_ptr is moved to the
    // caller. The caller must keep the translator alive for as long as the script is fed.
    InputTranslator* k = keys.get();
    script.SetKeyHandler([k](const std::string& key, bool down, std::string* error) { return k->HoldKey(key, down, error); });
    return keys;
}
#endif

/// How the frame loop ended, for the summary line.
struct RunEnd {
    int status = 0;
    std::string reason = "all frames run";
};

// Quit is tested before each frame, so a request made during one frame stops the run before the
// next, and one made earlier gives no frames at all. Input is fed before the step that is to see
// it.
RunEnd RunFrames(const Options& options, World& world, std::optional<InputScript>& script, InputRecorder* recorder,
                 FrameBenchmark& bench, const std::function<void()>& afterStep, std::ostream& err) {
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
        // Asked for after Feed, and again for each frame, as a script may carry its own frame
        // times; the option fills in where it has none.
        const float dt = script ? script->frameTime().value_or(options.frameDt) : options.frameDt;
        // The world has not stepped yet, so the coming frame's number is one more than its count.
        if (recorder)
            recorder->FrameStarts(world.time().frameCount + 1, dt, world.scenes().activeSceneName(),
                                  world.screenWidth(), world.screenHeight());
        bench.FrameStarts(world);
        world.Step(dt);
        if (afterStep) afterStep();
        bench.FrameEnded(world);
    }
    // A quit during the last frame never reaches the test at the top of the loop, so it is looked
    // for again here.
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
    // A stream of its own keeps the fixed notation and two decimals from staying set on the
    // caller's stream.
    std::ostringstream line;
    line << "headless run: scene " << world.scenes().activeSceneName() << ", " << world.time().frameCount
         << " frames, " << std::fixed << std::setprecision(2) << world.time().unscaledTime << " s simulated, ended: "
         << end.reason << "\n";
    out << line.str();
}

} // namespace

int HeadlessRunner::Run(const Options& given, std::ostream& out, std::ostream& err) {
    const auto runStarted = std::chrono::steady_clock::now();

    std::optional<InputScript> script;
    if (!given.inputScript.empty()) {
        std::string why;
        script = InputScript::Load(given.inputScript, &why);
        if (!script) {
            err << "groundwork: bad input script: " << why << "\n";
            return 3;
        }
    }
    const Options options = script ? WithRecordedStart(given, *script) : given;

    // Declared before the world, so that it is destroyed after it: on an early return the world
    // may still hold the recorder's address.
    std::unique_ptr<InputRecorder> recorder;
    if (!options.record.empty()) {
        std::string why;
        if (!(recorder = InputRecorder::Open(options.record, &why))) {
            err << "groundwork: " << why << "\n";
            return 2;
        }
    }

    World world(WorldConfigFor(options));
    if (!PrepareWorld(options, world, err) || !LoadStartScene(options, world, err)) return 2;
    world.input().SetRecorder(recorder.get());
    std::function<void()> afterStep;
#if GW_HAVE_DESKTOP
    std::unique_ptr<InputTranslator> keys;
    // Without a script nothing types, so the key bindings are loaded only when there is one.
    if (script && !(keys = KeysFor(*script, world, options, err))) return 2;
    if (keys) afterStep = [&keys] { keys->AfterFrame(); };
#endif

    FrameBenchmark bench(options.benchmark, world, runStarted);
    RunEnd end = RunFrames(options, world, script, recorder.get(), bench, afterStep, err);
    // Detached before the suspend, so that nothing done while closing down lands in the recording.
    world.input().SetRecorder(nullptr);
    world.OnSuspend();
    bench.Print(world, options, out);
    PrintSummary(world, end, out);
    std::string why;
    if (recorder && !recorder->Finish(world.time().frameCount, &why)) {
        err << "groundwork: " << why << "\n";
        // The first failure decides the exit status: after a script error it stays 3 even if the
        // recording cannot be finished.
        if (end.status == 0) end.status = 2;
    }
    // The report stands first in the condition so that the dump and digest are made even when the
    // run has already failed.
    if (!ReportEndState(options, world, out, err) && end.status == 0) end.status = 2;
    return end.status;
}

} // namespace gw
