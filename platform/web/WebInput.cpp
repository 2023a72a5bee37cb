/*
 * Turns the browser's touch, mouse, wheel, key and gamepad input into calls on an InputTranslator
 * or the World's Input. Events arrive through the callbacks that Hook registers with this object
 * as their user pointer, while PollGamepads samples the pads and reports what differs from the
 * last poll. Key names from the bindings and from events both pass through KeyCode, which makes
 * their codes agree. Typed text takes its own way, from the page's field through gw_web_type to
 * typingWorld.
 */
#include "platform/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/scene/World.h"
#include "platform/web/WebCanvas.h"

namespace gw {

namespace {

/// The key names the bindings may use on the web, by code (the index).
constexpr std::array<std::string_view, 16> kNamedKeys = {
    "Up", "Down", "Left", "Right", "Space", "Return", "Keypad Enter", "Escape", "Backspace", "Tab", "AC Back",
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Delete"};
// Codes follow on from the 16 named keys, which puts A at 16, 0 at 42 and F1 at 52. Adding a name
// shifts them all, so a code has a meaning only together with this table.
constexpr int kLetters = int(kNamedKeys.size());  ///< A..Z, then 0..9, then F1..F12
constexpr int kDigits = kLetters + 26;
constexpr int kFunctionKeys = kDigits + 10;
/// Gamepad buttons by the bindings' names; a button's code is its index here.
constexpr std::array<std::string_view, 15> kPadButtons = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};
/// The code of each button of the browser's standard gamepad mapping, by its index there
/// (-1: the triggers, which the bindings do not name).
constexpr std::array<int, 17> kStandardPad = {0, 1, 2, 3, 9, 10, -1, -1, 4, 6, 7, 8, 11, 12, 13, 14, 5};

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Names match without regard to case. The named keys are tried first, then single letters and
// digits, then F1 to F12, so a lone F is the letter. -1 means there is no such key.
int KeyCode(std::string_view name) {
    for (size_t i = 0; i < kNamedKeys.size(); ++i)
        if (SameName(name, kNamedKeys[i])) return int(i);
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return kLetters + (std::toupper(static_cast<unsigned char>(name[0])) - 'A');
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) return kDigits + (name[0] - '0');
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        // A character that is no digit sets n to 99, out of range: F5 gives 5 and the code 56,
        // while F1x gives 99 and no key.
        for (char c : name.substr(1)) n = std::isdigit(static_cast<unsigned char>(c)) ? n * 10 + (c - '0') : 99;
        if (n >= 1 && n <= 12) return kFunctionKeys + n - 1;
    }
    return -1;
}

/// A keyboard event's key as a code: the DOM's `key` names, with `code` telling the keypad's
/// Enter from the main one.
int CodeOfEvent(const EmscriptenKeyboardEvent& e) {
    std::string_view key = e.key;
    if (key == "ArrowUp") return KeyCode("Up");
    if (key == "ArrowDown") return KeyCode("Down");
    if (key == "ArrowLeft") return KeyCode("Left");
    if (key == "ArrowRight") return KeyCode("Right");
    if (key == " ") return KeyCode("Space");
    if (key == "Enter") return KeyCode(std::string_view(e.code) == "NumpadEnter" ? "Keypad Enter" : "Return");
    if (key == "BrowserBack" || key == "GoBack") return KeyCode("AC Back");
    if (key == "Shift" || key == "Control") {
        // The DOM gives both sides the same key name, so the location has to tell them apart.
        const bool right = e.location == DOM_KEY_LOCATION_RIGHT;
        return KeyCode(key == "Shift" ? (right ? "Right Shift" : "Left Shift") : (right ? "Right Ctrl" : "Left Ctrl"));
    }
    // The remaining DOM names, such as "Escape", "Tab" or "F5", are spelled like the bindings'
    // own, and a letter matches with or without Shift. Anything else gives -1.
    return KeyCode(key);
}

WebInput* Self(void* user) { return static_cast<WebInput*>(user); }
World* typingWorld = nullptr;  ///< where the page's text field types

} // namespace

} // namespace gw

// The page's text field (groundwork-page.js): focused while the game wants text, so that a
// phone shows its keyboard; what is typed into it arrives here.
extern "C" EMSCRIPTEN_KEEPALIVE void gw_web_type(const char* utf8) {
    if (gw::typingWorld && gw::typingWorld->input().textInputWanted()) gw::typingWorld->input().TypeText(utf8);
}

// clang-format off
EM_JS(void, gw_web_text_input, (int on), {
    if (Module.gwTextInput) Module.gwTextInput(!!on);
});
// clang-format on

namespace gw {

InputPlatform WebInput::Platform() {
    InputPlatform p;
    p.keyCode = [](const std::string& name) { return KeyCode(name); };
    // Unlike key names, button names must match exactly, lower case included.
    p.padButton = [](const std::string& name) {
        for (size_t i = 0; i < kPadButtons.size(); ++i)
            if (name == kPadButtons[i]) return int(i);
        return -1;
    };
    p.backspace = KeyCode("Backspace");
    p.back = KeyCode("AC Back");
    p.enter = KeyCode("Return");
    p.keypadEnter = KeyCode("Keypad Enter");
    // The flag lives in the closure and starts false, so the page hears only of changes and not of
    // each repeated request.
    p.textInput = [on = false](bool wanted) mutable {
        if (wanted == on) return;
        on = wanted;
        gw_web_text_input(on ? 1 : 0);
    };
    return p;
}

// The translator has to exist before Hook, because the callbacks call straight into it. The world
// and the canvas are kept as pointers and must outlive the returned object. Without a translator
// nothing is hooked and the result is nullptr.
std::unique_ptr<WebInput> WebInput::Install(World& world, const WebCanvas& canvas, const KeyBindings& bindings,
                                            std::string* error) {
    std::unique_ptr<WebInput> input(new WebInput());
    input->world_ = &world;
    input->canvas_ = &canvas;
    input->translator_ = InputTranslator::Create(world, canvas.mapping(), bindings, Platform(), error);
    if (!input->translator_) return nullptr;
    input->Hook();
    typingWorld = &world;
    return input;
}

WebInput::~WebInput() {
    // Another WebInput may have pointed the text field at its own world since; that one is left in
    // place.
    if (typingWorld == world_) typingWorld = nullptr;
    const char* c = WebCanvas::kSelector;
    // A null callback removes the one set before. Each target has to be the one used in Hook,
    // canvas or window, or the old callback would stay and be called with a pointer to a destroyed
    // object.
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

void WebInput::PollGamepads() {
    // The status calls below read the snapshot taken here, so it has to come first.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int pads = std::min<int>(emscripten_get_num_gamepads(), int(padButtons_.size()));
    float stick = 0;
    for (int i = 0; i < pads; ++i) {
        EmscriptenGamepadEvent pad;
        // The order of kStandardPad holds only for the browser's standard mapping; pads with
        // another one number their buttons differently and are skipped.
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected ||
            std::string_view(pad.mapping) != "standard")
            continue;
        uint32_t now = 0;
        for (int b = 0; b < std::min<int>(pad.numButtons, int(kStandardPad.size())); ++b)
            if (kStandardPad[size_t(b)] >= 0 && pad.digitalButton[b]) now |= 1u << kStandardPad[size_t(b)];
        // Exclusive or leaves a bit for each button that differs from the last poll. With a (bit
        // 0) held before and b (bit 1) held now, changed is binary 11: a is reported as up and b
        // as down.
        const uint32_t changed = now ^ padButtons_[size_t(i)];
        for (int code = 0; code < int(kPadButtons.size()); ++code)
            if (changed >> code & 1u) translator_->PadButtonChanged(code, (now >> code & 1u) != 0);
        padButtons_[size_t(i)] = now;
        // The stick pushed furthest wins, in either direction: -0.8 on one pad beats 0.5 on
        // another.
        if (pad.numAxes > 0 && std::abs(pad.axis[0]) > std::abs(stick)) stick = float(pad.axis[0]);
    }
    if (stick != padStick_) translator_->PadStick(stick);
    padStick_ = stick;
}

void WebInput::Hook() {
    const char* c = WebCanvas::kSelector;
    // The callbacks capture nothing, since the library takes plain function pointers; the object
    // comes back through user.
    auto touch = [](int type, const EmscriptenTouchEvent* e, void* user) -> EM_BOOL {
        WebInput& self = *Self(user);
        using Change = InputTranslator::FingerChange;
        const Change change = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Change::Down
                              : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Change::Motion
                              : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Change::Up
                                                                   : Change::Cancel;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // An event also lists fingers that are merely resting. Passing those on would end
            // every touch when one finger lifts.
            if (!t.isChanged) continue;
            Vector2 p = self.canvas_->mapping().FromWindow(float(t.targetX), float(t.targetY));
            self.translator_->ScreenFinger(0, t.identifier, change, p);
        }
        return EM_TRUE;  // no scroll, no zoom, no mouse events made up from the touch
    };
    emscripten_set_touchstart_callback(c, this, EM_TRUE, touch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, touch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, touch);

    auto mouse = [](int type, const EmscriptenMouseEvent* e, void* user) -> EM_BOOL {
        WebInput& self = *Self(user);
        Vector2 p = self.canvas_->mapping().FromWindow(float(e->targetX), float(e->targetY));
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            self.translator_->MouseMoved(p);
            return EM_FALSE;
        }
        // In the DOM 0 is the left button and 2 the right one; the middle and extra buttons are
        // left to the browser.
        if (e->button != 0 && e->button != 2) return EM_FALSE;
        self.translator_->MouseButton(e->button == 0, type == EMSCRIPTEN_EVENT_MOUSEDOWN, p);
        return EM_TRUE;
    };
    emscripten_set_mousedown_callback(c, this, EM_TRUE, mouse);
    // Ups and moves on the whole window: a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, mouse);
    emscripten_set_wheel_callback(c, this, EM_TRUE, [](int, const EmscriptenWheelEvent* e, void* user) -> EM_BOOL {
        // Only the sign counts, because the size of deltaY differs between browsers and devices:
        // 100 and 3 both become one notch of -1. Returning true keeps the page itself from
        // scrolling.
        if (e->deltaY != 0) Self(user)->world_->input().Scroll(e->deltaY < 0 ? 1.0f : -1.0f);
        return EM_TRUE;
    });

    auto key = [](int type, const EmscriptenKeyboardEvent* e, void* user) -> EM_BOOL {
        WebInput& self = *Self(user);
        const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        const int code = CodeOfEvent(*e);
        if (code < 0) return EM_FALSE;  // the browser's own keys (reload, developer tools) stay its own
        self.translator_->KeyChanged(code, down, e->repeat);
        // While the game wants text the keys go on to the page's text field, which types.
        return self.world_->input().textInputWanted() ? EM_FALSE : EM_TRUE;
    };
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, key);

    // As on the desktop when the window loses the focus: every finger canceled, keys let go.
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                 [](int, const EmscriptenFocusEvent*, void* user) -> EM_BOOL {
                                     // A key let go while another window has the focus sends no
                                     // event here, and without this it would stay held.
                                     Self(user)->translator_->CancelAll();
                                     return EM_FALSE;
                                 });
    emscripten_set_visibilitychange_callback(
        this, EM_TRUE, [](int, const EmscriptenVisibilityChangeEvent* e, void* user) -> EM_BOOL {
            WebInput& self = *Self(user);
            auto& handler = e->hidden ? self.onHidden : self.onShown;
            // Both handlers are optional.
            if (handler) handler();
            return EM_FALSE;
        });
}

} // namespace gw
