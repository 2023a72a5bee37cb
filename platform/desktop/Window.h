#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/desktop/ScreenMapping.h"

struct SDL_Window;

namespace gw {

struct WindowSettings {
    std::string title = "Groundwork";
    int width = 1280;   ///< pixels
    int height = 720;   ///< pixels
    bool fullscreen = false;
    bool vsync = true;  ///< off: swaps return at once (measuring the renderer's own rate)
};

/// The game's one SDL window with its OpenGL 3.3 core context, current on the calling
/// thread. Sizes are in drawable pixels, which differ from window units on high-DPI screens.
class Window {
public:
    /// Opens the window; on failure returns nullptr and a one-line reason (no display, no
    /// OpenGL 3.3 core).
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int pixelWidth() const { return mapping_.pixelWidth; }
    int pixelHeight() const { return mapping_.pixelHeight; }
    const ScreenMapping& mapping() const { return mapping_; }
    /// Re-reads the window and drawable sizes (after a resize).
    void RefreshSize();

    void Swap();
    /// Shows one frame of a plain colour at once: the window has a picture of the game's own
    /// while the renderer and the first scene load (a software renderer takes a few tenths of
    /// a second over them), instead of whatever the display left in it.
    void ShowOpeningFrame(float red, float green, float blue);
    /// True when buffer swaps wait for the display's refresh.
    bool vsync() const { return vsync_; }
    /// Refreshes per second of the display the window is on (60 when unknown).
    float refreshRate() const;
    /// "renderer (version, EGL or GLX)" of the OpenGL implementation, for the log.
    std::string glDescription() const;
    /// How the context was made: "EGL" or "GLX" on Linux.
    const char* contextApi() const;
    /// The context draws on the CPU (Mesa's llvmpipe, softpipe or swrast).
    bool softwareRenderer() const;
    SDL_Window* handle() const { return window_; }

private:
    Window() = default;
    bool CreateContext(bool vsync, std::string* error);
    /// The window and its context, with four samples per pixel where the driver draws them
    /// on a GPU; false (nothing left open) when the video driver gives none.
    bool MakeWindow(const WindowSettings& settings, int width, int height, uint32_t flags, std::string* error);
    /// Deletes the context and the window, if made.
    void Close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    ScreenMapping mapping_;
    bool vsync_ = false;
};

} // namespace gw
