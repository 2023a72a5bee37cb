#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/desktop/KeyBindings.h"
#include "platform/desktop/ScreenMapping.h"
#include "platform/math/Vector2.h"

union SDL_Event;
struct _SDL_GameController;

namespace gw {

class World;

/// What the translator needs to know of the platform under it: the codes its key and
/// gamepad-button events carry for the bindings' names (-1: no such key), the codes of the
/// keys it handles itself, and how to switch the platform's text input on and off. SDL's
/// (InputTranslatorSdl.cpp) is the default; the web front end has its own (platform/web).
struct InputPlatform {
    std::function<int(const std::string& name)> keyCode;
    std::function<int(const std::string& name)> padButton;  ///< the name without "Pad:"
    int backspace = -1;
    int back = -1;  ///< the system's back key (Android's), always the game's back key
    int enter = -1;        ///< Return: confirms a text field while it has the focus
    int keypadEnter = -1;  ///< the keypad's Enter, the same
    std::function<void(bool on)> textInput;

    static InputPlatform Sdl();
};

/// Turns SDL's mouse, touch, keyboard and gamepad events into the game's input.
///
/// - The left mouse button is finger 0 and the primary pointer; the right button is
///   finger 1, a second finger for pinching and for holding a pedal while steering. While
///   the left button is down, moving the mouse moves finger 0 only, so finger 1 stays put.
/// - Touch-screen fingers are fingers at the positions the screen reports.
/// - Bound keys press and hold on-screen controls as fingers at their screen positions; tilt
///   keys and the left stick set the device acceleration; back keys press the back key.
///
/// A finger lifted in the same frame as it touched down is lifted in the next frame, so that
/// a quick click is seen as a press.
///
/// The SDL events arrive through Handle; another platform's events through the calls below
/// it, which Handle uses as well.
class InputTranslator {
public:
    /// Fails with a message naming the unknown key or button of the bindings.
    static std::unique_ptr<InputTranslator> Create(World& world, ScreenMapping screen, const KeyBindings& bindings,
                                                   std::string* error);
    static std::unique_ptr<InputTranslator> Create(World& world, ScreenMapping screen, const KeyBindings& bindings,
                                                   InputPlatform platform, std::string* error);
    ~InputTranslator();

    /// Opens gamepads as they are plugged in (their events then arrive through Handle).
    void EnableGamepads();
    void Handle(const SDL_Event& event);

    enum class FingerChange { Down, Motion, Up, Cancel };
    /// A mouse button (left or right) at a point in the game's screen pixels.
    void MouseButton(bool left, bool down, Vector2 p);
    void MouseMoved(Vector2 p);
    /// A touch-screen finger, known by its device and its id there.
    void ScreenFinger(int64_t device, int64_t finger, FingerChange change, Vector2 p);
    /// A key by the platform's code (InputPlatform::keyCode).
    void KeyChanged(int code, bool down, bool repeat);
    /// A key or gamepad button by its bindings name ("Up", "Pad:a") goes down or up as if
    /// pressed on the device: how input scripts type. False with an error for an unknown name.
    bool HoldKey(const std::string& name, bool down, std::string* error);
    /// A gamepad button by the platform's code (InputPlatform::padButton) and the left stick's
    /// sideways travel (-1 to 1), for a front end that reads its gamepads itself (the web).
    void PadButtonChanged(int button, bool down) { OnPadButton(button, down); }
    void PadStick(float x);
    /// The window was resized.
    void SetScreen(ScreenMapping screen) { screen_ = screen; }
    /// After each World::Step: lifts the fingers held back from the frame just run and
    /// moves freshly pressed key fingers by their drag.
    void AfterFrame();
    /// The window lost focus: every finger is canceled and every key let go.
    void CancelAll();

private:
    struct Hold {
        std::vector<KeyTarget> targets;
        int keysDown = 0;
        int finger = -1;
        Vector2 at;       ///< where the finger is
        Vector2 dragTo;   ///< where it moves after its first frame
        bool dragPending = false;
        Vector2 centre;   ///< a circling finger's centre
        float turn = 0;   ///< a circling finger's degrees per second, clockwise
        float radius = 0;
        float angle = 0;  ///< degrees clockwise from the top
    };
    struct Pending {
        int finger;
        Vector2 position;
    };

    InputTranslator(World& world, ScreenMapping screen, const KeyBindings& bindings, InputPlatform platform);
    /// The platform's code of a bindings name; `pad` tells a gamepad button.
    int CodeOf(const std::string& name, bool& pad) const;
    bool Bind(const std::string& name, int action, std::string* error);
    void OnPadButton(int button, bool down);
    void OnPadAxis(int axis, int16_t value);
    void OnPadAdded(int joystickIndex);
    void Act(int action, bool down);
    void PressHold(Hold& hold);
    void ReleaseHold(Hold& hold);
    void TurnHold(Hold& hold, float dt);
    void UpdateTilt();

    int AcquireFinger(int preferred);
    void Begin(int finger, Vector2 p);
    void End(int finger, Vector2 p);
    void Move(int finger, Vector2 p);

    World& world_;
    ScreenMapping screen_;
    InputPlatform platform_;
    std::vector<Hold> holds_;
    float tilt_;
    float deadZone_;
    // A key may do several things: Left both holds the steering controls and tilts the device,
    // so it steers whichever control is chosen.
    std::unordered_multimap<int, int> keyActions_;  ///< key code -> actions
    std::unordered_multimap<int, int> padActions_;  ///< controller button -> actions
    std::vector<bool> fingerUsed_;
    std::vector<bool> beganThisFrame_;
    std::vector<Pending> pendingEnds_;
    std::vector<int> freedAfterFrame_;  ///< lifted this frame: free for a new finger after it
    std::map<std::pair<int64_t, int64_t>, int> screenFingers_;  ///< (device, finger) -> game finger
    int mouseFinger_[2] = {-1, -1};  ///< left, right
    int tiltKeys_[2] = {0, 0};       ///< left, right keys down
    float stickTilt_ = 0;
    /// The gamepad subsystem and the open gamepads, each closed by its own deleter (the
    /// pads first: members go in reverse order).
    std::shared_ptr<void> gamepads_;
    std::vector<std::shared_ptr<_SDL_GameController>> pads_;
};

} // namespace gw
