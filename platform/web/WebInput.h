#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/desktop/InputTranslator.h"

namespace gw {

class WebCanvas;
class World;

/// The page's events into the game, through the desktop's input translator, so that the
/// browser plays as the desktop does (docs/controls.md): every touch of the canvas as a
/// finger with its own id and all its phases, the mouse's left and right buttons as fingers
/// 0 and 1, the wheel, and the keys of the key bindings by the DOM's key names. While the
/// game wants text (a name to type) the page's text field takes the typing, which brings up a
/// phone's keyboard; Backspace erases as on the desktop. The touches
/// and keys the game takes are kept from the browser (no scrolling, no pinch zoom, no
/// emulated mouse events).
class WebInput {
public:
    /// Hooks the page's events; fails with the bindings' bad key name.
    static std::unique_ptr<WebInput> Install(World& world, const WebCanvas& canvas, const KeyBindings& bindings,
                                             std::string* error);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    InputTranslator& translator() { return *translator_; }
    /// Reads the gamepads once per frame (the browser has no gamepad events for buttons):
    /// the buttons of a pad with the browser's standard mapping and its left stick, as the
    /// desktop reads a game controller.
    void PollGamepads();
    /// Called when the page is hidden (another tab, the phone's home screen) and shown again.
    std::function<void()> onHidden, onShown;

    /// The key names of the DOM as the bindings spell them (SDL's names: "Up", "Return").
    static InputPlatform Platform();

private:
    WebInput() = default;
    void Hook();

    const WebCanvas* canvas_ = nullptr;
    World* world_ = nullptr;
    std::unique_ptr<InputTranslator> translator_;
    std::array<uint32_t, 4> padButtons_{};  ///< each pad's buttons last frame, a bit per code
    float padStick_ = 0;
};

} // namespace gw
