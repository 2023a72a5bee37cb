// The SDL side of InputTranslator: SDL's events, key names and gamepads.
#include <SDL.h>

#include <cmath>

#include "platform/desktop/InputTranslator.h"
#include "platform/io/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/World.h"

namespace gw {

// Feeds SDL's events into the shared finger, key and tilt logic. Create resolves the bindings'
// names through the lookups filled in here; later Handle converts mouse and touch positions to
// game pixels and passes them on, while the wheel and typed text go straight to the world's input.
// Pads deliver events once EnableGamepads has started the subsystem and OnPadAdded has opened
// them.
InputPlatform InputPlatform::Sdl() {
    InputPlatform p;
    p.keyCode = [](const std::string& name) {
        SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
        // SDLK_UNKNOWN is 0, which Bind and HoldKey would accept as a valid code, so it becomes
        // -1.
        return k == SDLK_UNKNOWN ? -1 : int(k);
    };
    p.padButton = [](const std::string& name) {
        SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
        return b == SDL_CONTROLLER_BUTTON_INVALID ? -1 : int(b);
    };
    p.backspace = SDLK_BACKSPACE;
    p.back = SDLK_AC_BACK;
    p.enter = SDLK_RETURN;
    p.keypadEnter = SDLK_KP_ENTER;
    p.textInput = [](bool on) {
        // AfterFrame calls this every frame, so SDL is only touched when the wanted state differs
        // from the current one.
        if (on == (SDL_IsTextInputActive() == SDL_TRUE)) return;
        if (on) SDL_StartTextInput();
        else SDL_StopTextInput();
    };
    return p;
}

std::unique_ptr<InputTranslator> InputTranslator::Create(World& world, ScreenMapping screen,
                                                         const KeyBindings& bindings, std::string* error) {
    return Create(world, screen, bindings, InputPlatform::Sdl(), error);
}

void InputTranslator::EnableGamepads() {
    // A missing gamepad subsystem only costs the gamepad.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("gamepads unavailable: ") + SDL_GetError());
        return;
    }
    // A shared_ptr runs its deleter even for a null pointer, so this one serves purely to quit the
    // subsystem when released.
    gamepads_ = std::shared_ptr<void>(nullptr, [](void*) { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); });
}

void InputTranslator::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as mouse events; without this check one tap would press both a
        // mouse finger and a screen finger.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
        MouseButton(e.button.button == SDL_BUTTON_LEFT, e.type == SDL_MOUSEBUTTONDOWN,
                    screen_.FromWindow(float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) MouseMoved(screen_.FromWindow(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEWHEEL:
        world_.input().Scroll(float(e.wheel.y) * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = e.tfinger;
        FingerChange change = e.type == SDL_FINGERDOWN     ? FingerChange::Down
                              : e.type == SDL_FINGERMOTION ? FingerChange::Motion
                                                           : FingerChange::Up;
        ScreenFinger(f.touchId, f.fingerId, change, screen_.FromNormalized(f.x, f.y));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: KeyChanged(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
    case SDL_TEXTINPUT:
        if (world_.input().textInputWanted()) world_.input().TypeText(e.text.text);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: OnPadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN); break;
    case SDL_CONTROLLERAXISMOTION: OnPadAxis(e.caxis.axis, e.caxis.value); break;
    // For this event `which` is a device index, as SDL_GameControllerOpen expects, not an instance
    // id.
    case SDL_CONTROLLERDEVICEADDED: OnPadAdded(e.cdevice.which); break;
    default: break;
    }
}

void InputTranslator::OnPadAxis(int axis, int16_t value) {
    // The raw range is -32768 to 32767, so full left gives slightly below -1, which PadStick
    // clamps; 3276 gives about 0.1, inside the default dead zone of 0.15.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) PadStick(float(value) / 32767.0f);
}

void InputTranslator::OnPadAdded(int joystickIndex) {
    if (!SDL_IsGameController(joystickIndex)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(joystickIndex)) {
        pads_.emplace_back(pad, SDL_GameControllerClose);
        Log::Info(std::string("gamepad: ") + SDL_GameControllerName(pad));
    }
}

} // namespace gw
