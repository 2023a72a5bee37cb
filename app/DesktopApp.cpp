#include "app/DesktopApp.h"

#include <SDL.h>

#include <iomanip>
#include <ostream>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "app/FpsMeter.h"
#include "app/HeadlessRunner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/desktop/AudioOutput.h"
#include "platform/desktop/FramePacer.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/TextureArray.h"
#include "platform/desktop/InputTranslator.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/Window.h"
#include "platform/input/InputRecorder.h"
#include "platform/scene/InputScript.h"
#include "platform/io/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

constexpr int kContentError = 2;
constexpr int kScriptError = 3;
constexpr int kNoDisplay = 4;
constexpr int kScreenshotFailed = 5;
constexpr long long kDefaultScreenshotFrames = 30;
constexpr int kBenchmarkWarmUpFrames = 60;

/// Everything the frame loop drives, in the order it must be torn down in reverse: the GL
/// objects before the window's context, the sound card before the World it mixes.
struct Desktop {
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<AudioOutput> audio;
    std::unique_ptr<InputTranslator> input;
    std::optional<InputScript> script;
    std::unique_ptr<InputRecorder> recorder;
    bool running = true;
    bool minimized = false;

    ~Desktop() {
        // The world's input holds a bare pointer to the recorder, so it is cleared before anything
        // is destroyed. The world is null when opening failed early. The script and the recorder
        // are not reset here and go after this body, when their users are already gone.
        if (world) world->input().SetRecorder(nullptr);
        input.reset();
        audio.reset();
        renderer.reset();
        world.reset();
        window.reset();
    }

    void OnWindowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The window must read its new size first, because the world and the input mapping
            // below are both set from it.
            window->RefreshSize();
            world->SetScreenSize(window->pixelWidth(), window->pixelHeight());
            input->SetScreen(window->mapping());
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Losing focus cancels input and suspends the world, but the frame loop keeps running;
            // only minimizing makes PollEvents wait.
            input->CancelAll();
            world->OnSuspend();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized = true;
            world->OnSuspend();
            break;
        case SDL_WINDOWEVENT_RESTORED: minimized = false; break;
        default: break;
        }
    }

    void OnEvent(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: running = false; break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_TERMINATING: world->OnSuspend(); break;
        case SDL_WINDOWEVENT: OnWindowEvent(e.window); break;
        case SDL_KEYDOWN:
            // Holding F11 sends repeats, and toggling on each would make the window flicker
            // between modes. The repeats go to the input translator like any other key.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
            else input->Handle(e);
            break;
        default: input->Handle(e);
        }
    }

    void ToggleFullscreen() {
        // SDL_WINDOW_FULLSCREEN_DESKTOP contains the plain fullscreen bit, so this is true in
        // either kind of fullscreen.
        bool full = SDL_GetWindowFlags(window->handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window->handle(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    /// Drains the event queue; while the window is minimized the game waits like a phone app
    /// in the background, without advancing. Returns false to quit.
    bool PollEvents() {
        // The first loop empties the queue without waiting. The second blocks while the window is
        // minimized, until an event restores it or ends the run, so no frame is stepped meanwhile.
        SDL_Event e;
        while (running && SDL_PollEvent(&e)) OnEvent(e);
        while (running && minimized && SDL_WaitEvent(&e)) OnEvent(e);
        return running;
    }

    /// One frame of game and picture: input, the World's step, drawing (unless draw is false:
    /// the frame is then simulated exactly as a headless one). Returns a non-zero exit status
    /// when an input-script event cannot be carried out.
    int Frame(float dt, std::ostream& err, bool draw = true) {
        std::string why;
        if (script && !script->Feed(*world, &why)) {
            err << "groundwork: " << why << "\n";
            return kScriptError;
        }
        if (recorder)
            recorder->FrameStarts(world->time().frameCount + 1, dt, world->scenes().activeSceneName(),
                                  world->screenWidth(), world->screenHeight());
        world->Step(dt);
        input->AfterFrame();
        // A frame the script keeps a picture of is drawn whatever the run skips.
        if (draw || !pendingShot.empty()) renderer->Render();
        return WritePendingShot(err);
    }

    /// The picture of this frame, asked for by the script's `shot NAME`, as NAME.png in
    /// shotDir.
    int WritePendingShot(std::ostream& err) {
        if (pendingShot.empty()) return 0;
        const std::string name = std::exchange(pendingShot, std::string());
        Image image = Screenshot::Capture(window->pixelWidth(), window->pixelHeight());
        std::string why;
        const std::filesystem::path file = shotDir / (name + ".png");
        if (!Screenshot::WritePng(image, file, &why)) {
            err << "groundwork: " << why << "\n";
            return kScreenshotFailed;
        }
        Log::Info("shot " + file.string() + " at frame " + std::to_string(world->time().frameCount));
        return 0;
    }
    std::string pendingShot;
    std::filesystem::path shotDir = ".";
};

int OpenDesktop(const Options& options, Desktop& d, std::ostream& err) {
    std::string why;
    if (!options.inputScript.empty()) {
        d.script = InputScript::Load(options.inputScript, &why);
        if (!d.script) {
            err << "groundwork: bad input script: " << why << "\n";
            return kScriptError;
        }
    }
    if (!options.record.empty() && !(d.recorder = InputRecorder::Open(options.record, &why))) {
        err << "groundwork: " << why << "\n";
        return kContentError;
    }
    // The textures decode on a thread of their own while the window and its context are made.
    TextureArray::Prefetch(WorldConfigFor(options).contentDir / "textures");
    d.window = Window::Open({"Groundwork", options.width, options.height, options.fullscreen, !options.benchmark}, &why);
    if (!d.window) {
        err << "groundwork: " << why << "\n";
        return kNoDisplay;
    }
    // A dusk blue, the main menu's sky as a first start shows it (dimmed under the consent
    // panel): the opening frame turns into the menu rather than flashing.
    d.window->ShowOpeningFrame(54 / 255.0f, 72 / 255.0f, 90 / 255.0f);
    Log::Info("desktop: " + std::to_string(d.window->pixelWidth()) + "x" + std::to_string(d.window->pixelHeight()) +
              ", " + d.window->glDescription() + (d.window->vsync() ? ", vsync" : ", no vsync"));
    WorldConfig cfg = WorldConfigFor(options);
    cfg.screenWidth = d.window->pixelWidth();
    cfg.screenHeight = d.window->pixelHeight();
    d.world = std::make_unique<World>(cfg);
    // The policy pages open in the player's browser (SDL asks the desktop to open the URL).
    d.world->urlOpener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    d.renderer = GlRenderer::Create(*d.world, &why);
    if (!d.renderer) {
        err << "groundwork: " << why << "\n";
        return kNoDisplay;
    }
    // A screenshot must not depend on how fast the machine draws.
    if (options.renderScale) d.renderer->SetFixedSceneScale(*options.renderScale);
    else d.renderer->SetAdaptiveQuality(options.screenshot.empty());
    auto bindings = d.world->resources().Load<KeyBindings>(KeyBindings::kAsset, &why);
    if (bindings) d.input = InputTranslator::Create(*d.world, d.window->mapping(), *bindings, &why);
    if (!d.input) {
        err << "groundwork: " << d.world->resources().PathOf(KeyBindings::kAsset).string() << ": " << why << "\n";
        return kContentError;
    }
    d.input->EnableGamepads();
    if (d.script) {
        InputTranslator* keys = d.input.get();
        d.script->SetKeyHandler(
            [keys](const std::string& key, bool down, std::string* error) { return keys->HoldKey(key, down, error); });
        // Pictures the script asks for go beside the --screenshot file (or the working folder).
        if (!options.screenshot.empty() && options.screenshot.has_parent_path()) d.shotDir = options.screenshot.parent_path();
        d.script->SetShotHandler([&d](const std::string& name) { d.pendingShot = name; });
    }
    if (!PrepareWorld(options, *d.world, err) || !LoadStartScene(options, *d.world, err)) return kContentError;
    d.world->input().SetRecorder(d.recorder.get());
    if (!options.mute) {
        d.audio = AudioOutput::Open(d.world->system<AudioSystem>(), &why);
        if (!d.audio) Log::Warning(why);
    }
    return 0;
}

/// Runs a fixed number of frames at the fixed frame time and writes the last as a PNG. Only
/// that frame is drawn: the ones before it are simulated as a headless run simulates them (the
/// picture is of the state, which drawing never changes), so a run of thousands of frames to
/// reach a late moment of a level costs about what the headless run costs.
int RunScreenshot(const Options& options, Desktop& d, std::ostream& out, std::ostream& err) {
    long long frames = options.frames.value_or(kDefaultScreenshotFrames);
    bool drawn = false;
    for (long long f = 0; f < frames && d.PollEvents() && !d.world->quitRequested(); ++f) {
        drawn = f + 1 == frames;
        if (int status = d.Frame(options.frameDt, err, drawn)) return status;
    }
    // The game quit (an input script's quit) before the last frame: its last state is drawn.
    if (!drawn) d.renderer->Render();
    Image image = Screenshot::Capture(d.window->pixelWidth(), d.window->pixelHeight());
    std::string why;
    if (!Screenshot::WritePng(image, options.screenshot, &why)) {
        err << "groundwork: " << why << "\n";
        return kScreenshotFailed;
    }
    out << "screenshot: " << options.screenshot.string() << " (" << image.width << "x" << image.height << ", scene "
        << d.world->scenes().activeSceneName() << ", " << d.world->time().frameCount << " frames)\n";
    return 0;
}

/// As fast as the renderer goes, unpaced, at the fixed frame time (so the game does the same
/// work per frame as headless); the rate shows in the title each second and is printed at
/// the end. Stops after --frames or --seconds of frames (default 10 s), or when closed.
int RunBenchmark(const Options& options, Desktop& d, std::ostream& out, std::ostream& err) {
    long long frames = options.frames.value_or(static_cast<long long>(options.seconds.value_or(10.0) / options.frameDt + 0.5));
    FpsMeter meter(kBenchmarkWarmUpFrames);
    PassTimer& passes = d.renderer->passTimer();
    passes.SetEnabled(true);
    double slowest = 0;
    for (long long f = 0; f < frames && d.PollEvents() && !d.world->quitRequested(); ++f) {
        if (f == kBenchmarkWarmUpFrames) passes.Reset();
        if (int status = d.Frame(options.frameDt, err)) return status;
        d.window->Swap();
        if (!meter.FrameDone()) continue;
        slowest = slowest == 0 ? meter.lastSecond() : std::min(slowest, meter.lastSecond());
        std::ostringstream title;
        title << "Groundwork - " << std::fixed << std::setprecision(1) << meter.lastSecond() << " fps";
        SDL_SetWindowTitle(d.window->handle(), title.str().c_str());
    }
    out << "benchmark: scene " << d.world->scenes().activeSceneName() << ", " << d.world->time().frameCount
        << " frames at " << d.window->pixelWidth() << "x" << d.window->pixelHeight() << ", first "
        << kBenchmarkWarmUpFrames << " not measured\n"
        << std::fixed << std::setprecision(1) << "frames per second (wall clock): mean " << meter.mean()
        << " over " << meter.measuredFrames() << " frames, slowest second " << slowest << "\n";
    // Each pass waits for the GPU at its end, so that its time is its own drawing.
    auto ms = passes.MeanMilliseconds();
    out << std::setprecision(2) << "render passes (ms a frame, over " << passes.frames() << " frames):";
    for (int p = 0; p < PassTimer::kPassCount; ++p) out << (p ? ", " : " ") << PassTimer::kNames[p] << " " << ms[size_t(p)];
    out << "\n";
    return 0;
}

int RunInteractive(Desktop& d, std::ostream& err) {
    FramePacer pacer(d.window->vsync(), d.window->refreshRate());
    // No frame has been timed yet, so the first gets one refresh period, about 0.0167 s at 60 Hz.
    // Later frames use the time the pacer returns.
    float dt = 1.0f / d.window->refreshRate();
    while (d.PollEvents() && !d.world->quitRequested()) {
        if (int status = d.Frame(dt, err)) return status;
        d.window->Swap();
        dt = float(pacer.FrameDone());
    }
    return 0;
}

} // namespace

int DesktopApp::Run(const Options& options, std::ostream& out, std::ostream& err) {
    int status = 0;
    {
        Desktop d;
        status = OpenDesktop(options, d, err);
        if (status == 0) {
            if (!options.screenshot.empty()) status = RunScreenshot(options, d, out, err);
            else if (options.benchmark) status = RunBenchmark(options, d, out, err);
            else status = RunInteractive(d, err);
        }
        // The window closed or the game quit: what the player changed is kept.
        if (d.world) {
            d.world->input().SetRecorder(nullptr);
            d.world->OnSuspend();
            std::string why;
            if (d.recorder && !d.recorder->Finish(d.world->time().frameCount, &why)) {
                err << "groundwork: " << why << "\n";
                if (status == 0) status = kContentError;
            }
            if (!ReportEndState(options, *d.world, out, err) && status == 0) status = kContentError;
        }
    }
    SDL_Quit();
    return status;
}

} // namespace gw
