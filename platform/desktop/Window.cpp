#include "platform/desktop/Window.h"

#include "platform/io/Log.h"

#include <SDL.h>
#include <SDL_hints.h>
#include <epoxy/gl.h>
#if defined(__linux__)
#include <epoxy/egl.h>
#endif

#include <algorithm>
#include <utility>

namespace gw {

namespace {

constexpr int kGlMajor = 3;
constexpr int kGlMinor = 3;

constexpr const char* kHeadlessHint = "; run with --headless";
constexpr const char* kNoDisplay = "cannot open a window: no display available (set DISPLAY); run with --headless";

std::string SdlError(const std::string& what) { return what + " (" + SDL_GetError() + ")" + kHeadlessHint; }

/// SDL falls back to drivers that draw nowhere when there is no display; a player would
/// get an invisible game, so those count as no display unless asked for by name.
bool DrawsNowhere(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || (asked && *asked)) return false;
    return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

/// The size asked for, shrunk to the display's usable area (keeping its shape): a window
/// larger than the screen is never wanted, and the game adapts to any size.
std::pair<int, int> FitToDisplay(const WindowSettings& s) {
    SDL_Rect usable{};
    if (s.fullscreen || SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return {s.width, s.height};
    float fit = std::min({1.0f, float(usable.w) / float(s.width), float(usable.h) / float(s.height)});
    return {std::max(16, int(float(s.width) * fit)), std::max(16, int(float(s.height) * fit))};
}

/// On a desktop with neither an X nor a Wayland display the video drivers would only fail,
/// each printing its own complaint (the Wayland client library about XDG_RUNTIME_DIR) before
/// the one clear line: tell without asking them, unless a driver is asked for by name.
bool NoDisplayToTry() {
#if defined(__linux__)
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        return v && *v;
    };
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

/// The context every window of the game asks for (set again after the video system restarts).
void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

/// On X11, SDL makes OpenGL windows through GLX unless told otherwise, and before its first
/// one it opens a window and a context of its own to read GLX's extensions; through EGL it
/// needs neither (a third of the start to the first frame on a software renderer). EGL is
/// asked for at the normal priority, so SDL_VIDEO_X11_FORCE_EGL in the environment still
/// decides, and GLX is tried when EGL gives no window. Other video drivers ignore it.
void PreferEgl() { SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1"); }

/// Whether this run went for EGL on X11 because the game asked, not the environment: only
/// then is GLX worth a second try.
bool UsesEglByOurChoice() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* env = SDL_getenv(SDL_HINT_VIDEO_X11_FORCE_EGL);
    return driver && SDL_strcmp(driver, "x11") == 0 && !(env && *env) &&
           SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
}

} // namespace

bool Window::MakeWindow(const WindowSettings& settings, int width, int height, uint32_t flags, std::string* error) {
    // Four samples per pixel smooth the edges; a driver without them still gets a window. A
    // software renderer gets one sample: it spends more than half of each frame on the other
    // three. The window is made hidden with one sample first, which is what a software
    // renderer keeps (it would otherwise make a second window and context at start); a GPU
    // gets its four-sample window then, and only the kept window is shown.
    const auto make = [&](int samples) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   flags | SDL_WINDOW_HIDDEN);
        if (window_ && CreateContext(settings.vsync, error)) return true;
        Close();
        return false;
    };
    if (!make(0)) return false;
    if (!softwareRenderer()) {
        Close();
        if (!make(4) && !make(0)) return false;
    }
    SDL_ShowWindow(window_);
    return true;
}

void Window::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
    // Touches are read as touches and the mouse as the mouse; neither is mirrored into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, settings.title.c_str());
    PreferEgl();
    if (NoDisplayToTry()) {
        if (error) *error = kNoDisplay;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SdlError("cannot open a window: no display available");
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    if (DrawsNowhere(SDL_GetCurrentVideoDriver())) {
        if (error) *error = kNoDisplay;
        return nullptr;
    }
    SetContextAttributes();
    auto [width, height] = FitToDisplay(settings);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!w->MakeWindow(settings, width, height, flags, error) && UsesEglByOurChoice()) {
        // EGL did not give a window here: the video system starts again on GLX.
        Log::Info(std::string("desktop: no OpenGL window through EGL (") +
                  (error && !error->empty() ? *error : std::string(SDL_GetError())) + "); trying GLX");
        if (error) error->clear();
        SDL_ClearError();  // a GLX failure is reported with its own reason, not EGL's
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "0", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) *error = SdlError("cannot open a window: no display available");
            return nullptr;
        }
        SetContextAttributes();
        w->MakeWindow(settings, width, height, flags, error);
    }
    if (!w->window_) {
        if (error && error->empty()) *error = SdlError("cannot open a window");
        return nullptr;
    }
    w->RefreshSize();
    return w;
}

bool Window::CreateContext(bool vsync, std::string* error) {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        if (error) *error = SdlError("cannot create an OpenGL 3.3 core context");
        return false;
    }
    if (epoxy_gl_version() < kGlMajor * 10 + kGlMinor) {
        if (error)
            *error = "OpenGL " + std::to_string(kGlMajor) + "." + std::to_string(kGlMinor) +
                     " core is needed, the driver offers " + glDescription() + kHeadlessHint;
        return false;
    }
    // Adaptive sync where the driver has it (a late frame tears instead of waiting a whole
    // refresh), else plain vsync; the frame pacer sleeps when neither is honoured.
    if (vsync) vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else SDL_GL_SetSwapInterval(0);
    return true;
}

Window::~Window() {
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::RefreshSize() {
    ScreenMapping m;
    SDL_GetWindowSize(window_, &m.windowWidth, &m.windowHeight);
    SDL_GL_GetDrawableSize(window_, &m.pixelWidth, &m.pixelHeight);
    for (int* v : {&m.windowWidth, &m.windowHeight, &m.pixelWidth, &m.pixelHeight}) *v = *v > 0 ? *v : 1;
    mapping_ = m;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::ShowOpeningFrame(float red, float green, float blue) {
    glViewport(0, 0, mapping_.pixelWidth, mapping_.pixelHeight);
    glClearColor(red, green, blue, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Swap();
}

float Window::refreshRate() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return float(mode.refresh_rate);
    return 60.0f;
}

bool Window::softwareRenderer() const {
    const GLubyte* s = glGetString(GL_RENDERER);
    std::string name = s ? reinterpret_cast<const char*>(s) : "";
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

std::string Window::glDescription() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("unknown");
    };
    return text(GL_RENDERER) + " (OpenGL " + text(GL_VERSION) + ", " + contextApi() + ")";
}

const char* Window::contextApi() const {
#if defined(__linux__)
    if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT) return "EGL";
    return "GLX";
#else
    return "native";
#endif
}

} // namespace gw
