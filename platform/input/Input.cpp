/*
 * Turns raw touch, mouse, key and tilt events into the state the game reads during a frame. A
 * source feeds events, the interface layer may move touches from touches_ to claimed_, the game
 * reads, and EndFrame() then ages both lists and clears what lasts one frame. Each feeding call
 * here tells the recorder first, if one is set, and then changes the state.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/input/InputRecorder.h"

namespace gw {

namespace {
// Finished touches must go before the phases are reset: once marked stationary, an ended touch
// could no longer be told from a held one and would stay in the list.
void Age(std::vector<Touch>& touches) {
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}
} // namespace

void Input::EndFrame() {
    Age(touches_);
    Age(claimed_);
    keysPressed_.fill(false);
    typed_.clear();
    pointerPressed_ = false;
    scroll_ = 0;
}

// Searches both lists, so a claimed touch keeps receiving its moves and its end. The pointer goes
// into a vector and holds only until that list next changes.
Touch* Input::Find(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    for (Touch& t : claimed_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

// The touch is copied with its current phase, so one claimed in its first frame still reads as
// began in claimed_. An unknown or already claimed finger changes nothing.
void Input::Claim(int finger) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == finger; });
    if (it == touches_.end()) return;
    claimed_.push_back(*it);
    touches_.erase(it);
}

void Input::UseUp(int finger) {
    if (Touch* t = Find(finger)) t->usedUp = true;
}

const Touch* Input::FindTouch(int finger) const { return const_cast<Input*>(this)->Find(finger); }

Input::Input() {
    touches_.reserve(10);
    claimed_.reserve(10);
}

void Input::TouchBegan(int finger, Vector2 position) {
    if (recorder_) recorder_->Touch(TouchPhase::Began, finger, position);
    Begin(finger, position);
}

// Does no recording itself, so a move that starts an unknown finger is recorded once, as a move.
void Input::Begin(int finger, Vector2 position) {
    // A new touch on a finger id starts unclaimed.
    std::erase_if(claimed_, [&](const Touch& c) { return c.fingerId == finger; });
    Touch* t = Find(finger);
    if (!t) {
        touches_.push_back({});
        t = &touches_.back();
    }
    *t = Touch{finger, position, {}, TouchPhase::Began};
    // The first finger down also acts as the primary pointer.
    if (touches_.size() == 1) {
        pointerPressed_ = true;
        pointerHeld_ = true;
    }
    pointerPosition_ = position;
}

void Input::TouchMoved(int finger, Vector2 position) {
    if (recorder_) recorder_->Touch(TouchPhase::Moved, finger, position);
    Touch* t = Find(finger);
    if (!t) return Begin(finger, position);
    // Adds up over the frame: moves from x 10 to 14 and then 20 give 4 + 6 = 10.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that began this frame stays "began" so that buttons still see the press.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    pointerPosition_ = position;
}

void Input::TouchStationary(int finger) {
    if (recorder_) recorder_->Touch(TouchPhase::Stationary, finger);
    if (Touch* t = Find(finger); t && t->phase != TouchPhase::Began) {
        t->phase = TouchPhase::Stationary;
        t->deltaPosition = {};
    }
}

void Input::TouchEnded(int finger, Vector2 position) {
    if (recorder_) recorder_->Touch(TouchPhase::Ended, finger, position);
    Touch* t = Find(finger);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
    // Only unclaimed touches keep the pointer held; the ended one stays listed until EndFrame().
    if (std::none_of(touches_.begin(), touches_.end(), [](const Touch& o) {
            return o.phase != TouchPhase::Ended && o.phase != TouchPhase::Canceled;
        }))
        pointerHeld_ = false;
}

void Input::TouchCanceled(int finger) {
    if (recorder_) recorder_->Touch(TouchPhase::Canceled, finger);
    if (Touch* t = Find(finger)) t->phase = TouchPhase::Canceled;
}

void Input::PointerDown(Vector2 position) {
    if (recorder_) recorder_->Pointer("down", position);
    pointerPressed_ = true;
    pointerHeld_ = true;
    pointerPosition_ = position;
}

void Input::PointerMove(Vector2 position) {
    if (recorder_) recorder_->Pointer("move", position);
    pointerPosition_ = position;
}

void Input::PointerUp(Vector2 position) {
    if (recorder_) recorder_->Pointer("up", position);
    pointerHeld_ = false;
    pointerPosition_ = position;
}

void Input::PressKey(Key key) {
    if (recorder_) recorder_->PressKey(key);
    keysPressed_[static_cast<size_t>(key)] = true;
}

void Input::Scroll(float notches) {
    if (recorder_) recorder_->Scroll(notches);
    scroll_ += notches;
}

void Input::SetAcceleration(Vector3 a) {
    if (recorder_) recorder_->Acceleration(a);
    acceleration_ = a;
}

// Touches vanish without an ended or canceled phase. Pointer position, acceleration and the
// recorder are kept.
void Input::Reset() {
    if (recorder_) recorder_->Reset();
    touches_.clear();
    claimed_.clear();
    scroll_ = 0;
    keysPressed_.fill(false);
    typed_.clear();
    pointerPressed_ = false;
    pointerHeld_ = false;
}

} // namespace gw
