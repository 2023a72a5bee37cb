#include "platform/desktop/InputTranslator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/io/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

// Actions below zero; zero and up index the holds.
constexpr int kTiltLeft = -1;
constexpr int kTiltRight = -2;
constexpr int kBack = -3;

// These are ids to start searching from, not fixed ones: AcquireFinger counts up past ids in use,
// so with eight screen touches on 2 to 9 a ninth gets 10, and a key finger after it 11.
constexpr int kLeftMouseFinger = 0;
constexpr int kRightMouseFinger = 1;
constexpr int kFirstScreenFinger = 2;
constexpr int kFirstKeyFinger = 10;
constexpr const char* kPadPrefix = "Pad:";

} // namespace

InputTranslator::InputTranslator(World& world, ScreenMapping screen, const KeyBindings& bindings,
                                 InputPlatform platform)
    : world_(world), screen_(screen), platform_(std::move(platform)), tilt_(bindings.tilt),
      deadZone_(bindings.padDeadZone) {}

InputTranslator::~InputTranslator() = default;

std::unique_ptr<InputTranslator> InputTranslator::Create(World& world, ScreenMapping screen,
                                                         const KeyBindings& bindings, InputPlatform platform,
                                                         std::string* error) {
    std::unique_ptr<InputTranslator> t(new InputTranslator(world, screen, bindings, std::move(platform)));
    for (const KeyHold& hold : bindings.holds) {
        int action = int(t->holds_.size());
        t->holds_.emplace_back().targets = hold.targets;
        for (const std::string& key : hold.keys)
            if (!t->Bind(key, action, error)) return nullptr;
    }
    for (auto& [keys, action] : {std::pair{&bindings.tiltLeft, kTiltLeft}, std::pair{&bindings.tiltRight, kTiltRight},
                                 std::pair{&bindings.back, kBack}})
        for (const std::string& key : *keys)
            if (!t->Bind(key, action, error)) return nullptr;
    return t;
}

int InputTranslator::CodeOf(const std::string& name, bool& pad) const {
    pad = name.rfind(kPadPrefix, 0) == 0;
    return pad ? platform_.padButton(name.substr(std::strlen(kPadPrefix))) : platform_.keyCode(name);
}

bool InputTranslator::Bind(const std::string& name, int action, std::string* error) {
    bool pad = false;
    if (int code = CodeOf(name, pad); code >= 0) {
        (pad ? padActions_ : keyActions_).emplace(code, action);
        return true;
    }
    if (error) *error = "unknown key or gamepad button \"" + name + "\"";
    return false;
}

bool InputTranslator::HoldKey(const std::string& name, bool down, std::string* error) {
    bool pad = false;
    if (int code = CodeOf(name, pad); code >= 0) {
        pad ? OnPadButton(code, down) : KeyChanged(code, down, false);
        return true;
    }
    if (error) *error = "unknown key or gamepad button \"" + name + "\"";
    return false;
}

// ---- fingers -------------------------------------------------------------------------

int InputTranslator::AcquireFinger(int preferred) {
    // Takes the lowest free id from preferred up: with 2 and 3 in use, a screen touch gets 4. Both
    // tables grow together, because Begin and End index them by the same id without a check.
    int id = preferred;
    while (size_t(id) < fingerUsed_.size() && fingerUsed_[size_t(id)]) ++id;
    if (size_t(id) >= fingerUsed_.size()) {
        fingerUsed_.resize(size_t(id) + 1, false);
        beganThisFrame_.resize(size_t(id) + 1, false);
    }
    fingerUsed_[size_t(id)] = true;
    return id;
}

void InputTranslator::Begin(int finger, Vector2 p) {
    beganThisFrame_[size_t(finger)] = true;
    world_.input().TouchBegan(finger, p);
}

void InputTranslator::Move(int finger, Vector2 p) { world_.input().TouchMoved(finger, p); }

void InputTranslator::End(int finger, Vector2 p) {
    // The id stays taken to the end of the frame, so no finger that comes down in this frame
    // reuses it: a key let go and another pressed in one frame (Up off, Down on) would
    // otherwise be one finger that ended and began at once, and the new press would be lost.
    // A finger that only began in this frame is lifted in the next one, so its tap counts.
    if (beganThisFrame_[size_t(finger)]) {
        pendingEnds_.push_back({finger, p});
        return;
    }
    world_.input().TouchEnded(finger, p);
    freedAfterFrame_.push_back(finger);
}

void InputTranslator::AfterFrame() {
    if (platform_.textInput) platform_.textInput(world_.input().textInputWanted());
    std::fill(beganThisFrame_.begin(), beganThisFrame_.end(), false);
    for (int finger : freedAfterFrame_) fingerUsed_[size_t(finger)] = false;
    freedAfterFrame_.clear();
    for (const Pending& p : pendingEnds_) {
        fingerUsed_[size_t(p.finger)] = false;
        world_.input().TouchEnded(p.finger, p.position);
    }
    pendingEnds_.clear();
    float dt = world_.time().unscaledDeltaTime;
    for (Hold& h : holds_) {
        if (h.finger < 0) continue;
        if (h.turn != 0) TurnHold(h, dt);
        if (!h.dragPending) continue;
        h.dragPending = false;
        h.at = h.dragTo;
        Move(h.finger, h.at);
    }
}

// Angle 0 is straight up and grows clockwise, hence sine for x and cosine for y: at 180 degrees
// per second, half a second leads from the top to 90 degrees, which is centre + (radius, 0).
void InputTranslator::TurnHold(Hold& h, float dt) {
    h.angle += h.turn * dt;
    float a = h.angle * kDeg2Rad;
    h.at = h.centre + Vector2{std::sin(a), std::cos(a)} * h.radius;
    Move(h.finger, h.at);
}

void InputTranslator::CancelAll() {
    for (size_t id = 0; id < fingerUsed_.size(); ++id)
        if (fingerUsed_[id]) world_.input().TouchCanceled(int(id));
    std::fill(fingerUsed_.begin(), fingerUsed_.end(), false);
    pendingEnds_.clear();
    freedAfterFrame_.clear();
    screenFingers_.clear();
    mouseFinger_[0] = mouseFinger_[1] = -1;
    for (Hold& h : holds_) {
        h.keysDown = 0;
        h.finger = -1;
        h.dragPending = false;
    }
    tiltKeys_[0] = tiltKeys_[1] = 0;
    UpdateTilt();
    if (world_.input().pointerHeld()) world_.input().PointerUp(world_.input().pointerPosition());
}

// ---- mouse and touch screen ----------------------------------------------------------

void InputTranslator::MouseButton(bool left, bool down, Vector2 p) {
    int& finger = mouseFinger_[left ? 0 : 1];
    if (down && finger < 0) {
        finger = AcquireFinger(left ? kLeftMouseFinger : kRightMouseFinger);
        Begin(finger, p);
        if (left) world_.input().PointerDown(p);
    } else if (!down && finger >= 0) {
        End(finger, p);
        finger = -1;
        if (left) world_.input().PointerUp(p);
    }
}

void InputTranslator::MouseMoved(Vector2 p) {
    world_.input().PointerMove(p);
    // With both buttons down only finger 0 follows, so the two fingers can pinch.
    int finger = mouseFinger_[0] >= 0 ? mouseFinger_[0] : mouseFinger_[1];
    if (finger >= 0) Move(finger, p);
}

void InputTranslator::ScreenFinger(int64_t device, int64_t finger, FingerChange change, Vector2 p) {
    auto key = std::pair<int64_t, int64_t>(device, finger);
    auto it = screenFingers_.find(key);
    if (change == FingerChange::Down) {
        if (it != screenFingers_.end()) return;
        // Played by touch: the controls' key hints go until a key is pressed.
        world_.input().SetKeyHintsShown(false);
        int id = AcquireFinger(kFirstScreenFinger);
        screenFingers_.emplace(key, id);
        Begin(id, p);
        return;
    }
    if (it == screenFingers_.end()) return;
    if (change == FingerChange::Motion) return Move(it->second, p);
    if (change == FingerChange::Cancel) {
        // The system took the touch (a gesture of the browser, a call): no lift, no tap.
        freedAfterFrame_.push_back(it->second);
        world_.input().TouchCanceled(it->second);
        screenFingers_.erase(it);
        return;
    }
    End(it->second, p);
    screenFingers_.erase(it);
}

// ---- keys and gamepad ----------------------------------------------------------------

void InputTranslator::KeyChanged(int keycode, bool down, bool repeat) {
    const bool typing = world_.input().textInputWanted();
    // A key pressed: the controls show their keys again (but not for typing a name).
    if (down && !typing) world_.input().SetKeyHintsShown(true);
    // While a text field has the focus, keys type, Backspace erases (held, it repeats) and
    // Enter confirms: it goes to the field, not to the controls Enter presses otherwise.
    if (typing && down && keycode == platform_.backspace) return world_.input().PressKey(Key::Backspace);
    if (typing && down && !repeat && keycode >= 0 && (keycode == platform_.enter || keycode == platform_.keypadEnter))
        return world_.input().PressKey(Key::Enter);
    if (repeat || typing) return;
    auto [first, last] = keyActions_.equal_range(keycode);
    if (first != last) {
        for (auto it = first; it != last; ++it) Act(it->second, down);
        return;
    }
    // The platform's own names for the back key, whatever the bindings say.
    if (!down) return;
    if (keycode == platform_.back) world_.input().PressKey(Key::Back);
    else if (keycode == platform_.backspace) world_.input().PressKey(Key::Backspace);
}

void InputTranslator::OnPadButton(int button, bool down) {
    auto [first, last] = padActions_.equal_range(button);
    for (auto it = first; it != last; ++it) Act(it->second, down);
}

void InputTranslator::PadStick(float x) {
    stickTilt_ = std::abs(x) < deadZone_ ? 0.0f : MathUtil::Clamp(x, -1.0f, 1.0f);
    UpdateTilt();
}

// A hold or tilt direction counts its keys, so with two keys down the first release changes
// nothing. The counts stop at 0 because a release can arrive after CancelAll has reset them.
void InputTranslator::Act(int action, bool down) {
    if (action == kBack) {
        if (down) world_.input().PressKey(Key::Escape);
        return;
    }
    if (action == kTiltLeft || action == kTiltRight) {
        int& count = tiltKeys_[action == kTiltLeft ? 0 : 1];
        count = std::max(0, count + (down ? 1 : -1));
        return UpdateTilt();
    }
    Hold& h = holds_[size_t(action)];
    h.keysDown = std::max(0, h.keysDown + (down ? 1 : -1));
    if (h.keysDown > 0 && h.finger < 0) PressHold(h);
    else if (h.keysDown == 0 && h.finger >= 0) ReleaseHold(h);
}

void InputTranslator::PressHold(Hold& h) {
    if (!world_.screenPointOf) return;
    for (const KeyTarget& t : h.targets) {
        SceneObject* o = world_.Find(t.object);
        std::optional<Vector2> p = o ? world_.screenPointOf(*o) : std::nullopt;
        if (!p) continue;
        // The controls camera shows a fixed height, so the controls grow with the screen's
        // height: the bindings' pixels are a 1080-pixel-high screen's, scaled to this one, so
        // a key moves a thumb by the same fraction of its bar on every screen.
        const float scale = float(world_.screenHeight()) / KeyTarget::kReferenceHeight;
        h.finger = AcquireFinger(kFirstKeyFinger);
        h.at = *p;
        h.dragTo = *p + t.drag * scale;
        h.dragPending = t.drag.sqrMagnitude() > 0;
        h.turn = t.turn;
        if (h.turn != 0) {
            h.centre = *p;
            h.radius = t.radius * scale;
            h.angle = 0;
            h.at = *p + Vector2{0, h.radius};
        }
        Begin(h.finger, h.at);
        return;
    }
}

// If the key is let go before AfterFrame has made the drag, the finger is lifted at the drag's
// end, so a quick tap still covers the distance.
void InputTranslator::ReleaseHold(Hold& h) {
    End(h.finger, h.dragPending ? h.dragTo : h.at);
    h.finger = -1;
    h.dragPending = false;
}

void InputTranslator::UpdateTilt() {
    // Right minus left, so both directions together cancel out. The stick is added before the
    // clamp: a right key with the stick at 0.5 gives 1.5, cut to 1 and then multiplied by tilt_.
    float keys = float(tiltKeys_[1] > 0) - float(tiltKeys_[0] > 0);
    float x = MathUtil::Clamp(keys + stickTilt_, -1.0f, 1.0f) * tilt_;
    // Only x belongs to the tilt; y and z are written back as read.
    Vector3 a = world_.input().acceleration();
    world_.input().SetAcceleration({x, a.y, a.z});
}

} // namespace gw
