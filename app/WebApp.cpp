#include "app/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/FpsMeter.h"
#include "app/HeadlessRunner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/KeyBindings.h"
#include "platform/scene/InputScript.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebInput.h"

// clang-format off
EM_JS(void, gw_web_open_url, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
EM_JS(int, gw_web_touch_first, (), {
    return window.matchMedia && window.matchMedia("(pointer: coarse)").matches ? 1 : 0;
});
EM_JS(void, gw_web_status, (const char* what, const char* text), {
    if (Module.gwStatus) Module.gwStatus(UTF8ToString(what), UTF8ToString(text));
});
// clang-format on

namespace gw {

namespace {

constexpr int kBenchmarkWarmUpFrames = 60;
constexpr const char* kContentDir = "/content";  ///< where the page's content package unpacks (platform/web/Page.cmake)
constexpr const char* kDataDir = "/data";        ///< the page's folder in IndexedDB (groundwork-page.js)
constexpr double kPrefsSaveMs = 1000;  ///< changed preferences reach the browser's storage this often
constexpr double kLongestFrame = 0.25;  ///< seconds: a frame after a stall (the tab in the background) counts as this
/// CSS pixels across a fingertip (about 9 mm on a phone): the smallest touch target.
constexpr float kFingertipCss = 48;

/// Everything the frame loop drives; it lives as long as the page.
struct Web {
    Options options;
    std::unique_ptr<WebCanvas> canvas;
    std::unique_ptr<World> world;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<WebInput> input;
    std::unique_ptr<WebAudio> audio;
    std::optional<InputScript> script;
    FpsMeter meter{kBenchmarkWarmUpFrames};
    double lastFrameMs = 0;
    double prefsSavedMs = 0;
    bool pausePending = false;  ///< press the pause button in the first frame after the page shows again
    bool pauseHeld = false;
    bool ended = false;
};

Web* web = nullptr;

void Status(const char* what, const std::string& text) { gw_web_status(what, text.c_str()); }

/// The page stays open when the game ends; what it did is reported as on the desktop.
void End(Web& w, int status) {
    w.ended = true;
    emscripten_cancel_main_loop();
    w.world->OnSuspend();
    ReportEndState(w.options, *w.world, std::cout, std::cerr);
    std::cout << "web run: scene " << w.world->scenes().activeSceneName() << ", " << w.world->time().frameCount
              << " frames, ended: " << (status == 0 ? "quit requested" : "error") << std::endl;
    Status("ended", std::to_string(status));
}

void Benchmark(Web& w) {
    if (!w.meter.FrameDone()) return;
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << "frames per second: " << w.meter.lastSecond() << " (mean "
         << w.meter.mean() << " over " << w.meter.measuredFrames() << " frames at " << w.canvas->pixelWidth() << "x"
         << w.canvas->pixelHeight() << ", scene " << w.world->scenes().activeSceneName() << ")";
    std::cout << line.str() << std::endl;
    Status("fps", line.str());
}

/// A fingertip in the canvas's pixels, which the device-pixel ratio makes many on a phone.
void SetFingertip(Web& w) {
    const ScreenMapping& m = w.canvas->mapping();
    w.world->input().SetFingertipPixels(kFingertipCss * float(m.pixelHeight) / float(m.windowHeight));
}

void Frame() {
    Web& w = *web;
    const double now = emscripten_performance_now();
    float dt = float(std::min(kLongestFrame, (now - w.lastFrameMs) / 1000.0));
    w.lastFrameMs = now;
    if (w.canvas->RefreshSize()) {
        w.world->SetScreenSize(w.canvas->pixelWidth(), w.canvas->pixelHeight());
        w.input->translator().SetScreen(w.canvas->mapping());
        SetFingertip(w);
    }
    w.input->PollGamepads();
    if (w.pauseHeld) {
        w.input->translator().HoldKey("P", false, nullptr);
        w.pauseHeld = false;
    }
    if (w.pausePending) {
        // As the pause button's own key does: a finger on the button, wherever it shows.
        w.pauseHeld = w.input->translator().HoldKey("P", true, nullptr);
        w.pausePending = false;
    }
    std::string why;
    if (w.script) {
        if (!w.script->Feed(*w.world, &why)) {
            std::cerr << "groundwork: " << why << std::endl;
            return End(w, 3);
        }
        dt = w.script->frameTime().value_or(w.options.frameDt);
    }
    // A benchmark does the same work per frame as the desktop's and the headless runner's.
    if (w.options.benchmark) dt = w.options.frameDt;
    w.world->Step(dt);
    w.input->translator().AfterFrame();
    w.renderer->Render();
    // The desktop saves changed preferences when the game is suspended or ends; a browser may
    // close a tab without telling the page in time, so the page saves them as it goes.
    if (now - w.prefsSavedMs >= kPrefsSaveMs && w.world->prefs().IsDirty()) {
        w.world->prefs().SaveIfDirty();
        w.prefsSavedMs = now;
    }
    if (w.world->time().frameCount == 1) Status("first-frame", "");
    if (w.options.benchmark) Benchmark(w);
    if (w.world->quitRequested()) End(w, 0);
}

/// The log's lines in the browser's console, by their level.
void LogToConsole() {
    Log::SetQuiet(true);
    Log::SetSink([](std::string_view level, std::string_view line) {
        const std::string text = "[" + std::string(level) + "] " + std::string(line);
        const int flags = level == "error" ? EM_LOG_ERROR : level == "warning" ? EM_LOG_WARN : EM_LOG_INFO;
        emscripten_log(EM_LOG_CONSOLE | flags, "%s", text.c_str());
    });
}

int Open(Web& w, const Options& given) {
    std::string why;
    if (!given.inputScript.empty()) {
        w.script = InputScript::Load(given.inputScript, &why);
        if (!w.script) {
            std::cerr << "groundwork: bad input script: " << why << std::endl;
            return 3;
        }
    }
    w.options = w.script ? WithRecordedStart(given, *w.script) : given;
    w.canvas = WebCanvas::Open(&why);
    if (!w.canvas) {
        std::cerr << "groundwork: " << why << std::endl;
        Status("no-webgl2", why);
        return 4;
    }
    WorldConfig cfg = WorldConfigFor(w.options);
    cfg.contentDir = w.options.contentDir.empty() ? std::filesystem::path(kContentDir) : w.options.contentDir;
    cfg.dataDir = w.options.dataDir.empty() ? std::filesystem::path(kDataDir) : w.options.dataDir;
    cfg.screenWidth = w.canvas->pixelWidth();
    cfg.screenHeight = w.canvas->pixelHeight();
    w.world = std::make_unique<World>(cfg);
    w.world->urlOpener = [](const std::string& url) {
        gw_web_open_url(url.c_str());
        return true;
    };
    SetFingertip(w);
    // A phone or tablet is played by touch from the start: no key hints until a key is pressed.
    w.world->input().SetKeyHintsShown(gw_web_touch_first() == 0);
    Log::Info("web: " + std::to_string(w.canvas->pixelWidth()) + "x" + std::to_string(w.canvas->pixelHeight()));
    w.renderer = GlRenderer::Create(*w.world, &why);
    if (!w.renderer) {
        std::cerr << "groundwork: " << why << std::endl;
        Status("no-webgl2", why);
        return 4;
    }
    if (w.options.renderScale) w.renderer->SetFixedSceneScale(*w.options.renderScale);
    auto bindings = w.world->resources().Load<KeyBindings>(KeyBindings::kAsset, &why);
    if (bindings) w.input = WebInput::Install(*w.world, *w.canvas, *bindings, &why);
    if (!w.input) {
        std::cerr << "groundwork: " << w.world->resources().PathOf(KeyBindings::kAsset).string() << ": " << why
                  << std::endl;
        return 2;
    }
    if (w.script) {
        InputTranslator* keys = &w.input->translator();
        w.script->SetKeyHandler(
            [keys](const std::string& key, bool down, std::string* error) { return keys->HoldKey(key, down, error); });
    }
    if (!PrepareWorld(w.options, *w.world, std::cerr) || !LoadStartScene(w.options, *w.world, std::cerr)) return 2;
    if (!w.options.mute) w.audio = WebAudio::Open(w.world->system<AudioSystem>());
    w.input->onHidden = [&w] {
        // As a phone app sent to the background: fingers lifted, what changed saved, silence.
        w.input->translator().CancelAll();
        w.world->OnSuspend();
        if (w.audio) w.audio->SetPaused(true);
        w.pausePending = true;
    };
    w.input->onShown = [&w] {
        if (w.audio) w.audio->SetPaused(false);
        w.lastFrameMs = emscripten_performance_now();
    };
    return 0;
}

/// The controls on screen as the page sees them: each active collider on a layer that an
/// overlay camera draws (the controls, menus and pop-ups) and each button of the
/// interface layer (the notice panels), with its rectangle in CSS pixels from the page's
/// top-left, as JSON. Read-only: the browser test finds there where to put its fingers, and
/// measures the touch targets.
std::string ControlsOnScreen(Web& w) {
    nlohmann::json out = nlohmann::json::array();
    const ScreenMapping& m = w.canvas->mapping();
    const float toCss = float(m.windowHeight) / float(m.pixelHeight);
    auto add = [&](const std::string& name, float x0, float y0, float x1, float y1) {
        out.push_back({{"name", name},
                       {"x", std::min(x0, x1) * toCss},
                       {"y", (float(m.pixelHeight) - std::max(y0, y1)) * toCss},
                       {"w", std::fabs(x1 - x0) * toCss},
                       {"h", std::fabs(y1 - y0) * toCss}});
    };
    for (UiButton* button : w.world->FindComponents<UiButton>()) {
        auto* element = button->sceneObject().GetComponent<UiRect>();
        Canvas* canvas = element ? element->canvas() : nullptr;
        if (!button->isActiveAndEnabled() || !canvas || !canvas->isActiveAndEnabled()) continue;
        const Rect r = element->CanvasRect();
        const float k = canvas->scaleFactor();
        add(button->sceneObject().name(), r.x * k, r.y * k, r.xMax() * k, r.yMax() * k);
    }
    for (Collider* c : w.world->FindComponents<Collider>()) {
        if (!c->isActiveAndEnabled()) continue;
        const Bounds b = c->bounds();
        const int layer = c->sceneObject().layer();
        for (auto it = Camera::allCameras(*w.world).rbegin(); it != Camera::allCameras(*w.world).rend(); ++it) {
            const Camera& cam = **it;
            // The overlays drawn over the world (controls, menus), not the mini-map's view.
            if (!cam.orthographic || cam.clearFlags != CameraClearFlags::DepthOnly || !cam.Draws(layer)) continue;
            const Vector3 v = cam.WorldToViewportPoint(b.center);
            if (v.z <= 0 || v.z > cam.farClipPlane || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) continue;
            const Vector3 lo = cam.WorldToScreenPoint(b.min()), hi = cam.WorldToScreenPoint(b.max());
            add(c->sceneObject().name(), lo.x, lo.y, hi.x, hi.y);
            break;
        }
    }
    return out.dump();
}

} // namespace

} // namespace gw

extern "C" EMSCRIPTEN_KEEPALIVE const char* gw_web_controls() {
    static std::string text;
    text = gw::web && gw::web->world ? gw::ControlsOnScreen(*gw::web) : "[]";
    return text.c_str();
}

namespace gw {

int WebApp::Start(const Options& options) {
    LogToConsole();
    web = new Web();  // lives as long as the page
    if (int status = Open(*web, options)) {
        Status("failed", std::to_string(status));
        return status;
    }
    web->lastFrameMs = emscripten_performance_now();
    // Zero frames per second: one frame per animation frame of the browser.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

} // namespace gw
