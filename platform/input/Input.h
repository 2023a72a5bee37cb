#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Touch.h"
#include "platform/math/Vector3.h"

namespace gw {

class InputRecorder;

/// The input state the game reads each frame, fed by a source (the desktop window, an input
/// script, or a test) before the frame; the World ages it at the end of every frame.
///
/// A touch that ended or was canceled is reported for one frame and then removed; a touch
/// that received no move in a frame is reported as stationary with zero delta.
///
/// The interface layer claims the touches that begin on it (and the pointer press there):
/// a claimed touch leaves touches() for its whole life and is reported only through
/// claimedTouches(), so no 3D control under an interface button sees it.
class Input {
public:
    /// Room for ten fingers, so that a second or third finger down in play allocates nothing.
    Input();
    // Reading (game code).
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// The touch at index (0 <= index < touchCount()).
    const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    /// The primary pointer was pressed this frame (a mouse press or a new first touch).
    bool pointerPressedThisFrame() const { return pointerPressed_; }
    bool pointerHeld() const { return pointerHeld_; }
    Vector2 pointerPosition() const { return pointerPosition_; }
    /// Device acceleration in g; x is the tilt to the right.
    Vector3 acceleration() const { return acceleration_; }
    bool keyPressedThisFrame(Key key) const { return keysPressed_[static_cast<size_t>(key)]; }
    /// Mouse-wheel notches turned this frame at the pointer: positive away from the player.
    float scrollThisFrame() const { return scroll_; }
    /// The back key or Escape.
    bool backPressedThisFrame() const {
        return keyPressedThisFrame(Key::Back) || keyPressedThisFrame(Key::Escape);
    }

    /// UTF-8 text typed this frame (desktop text input, or an input script's "type" line).
    const std::string& typedText() const { return typed_; }
    /// A text field has the focus: the desktop turns its keyboard into text input (and its
    /// key bindings off) while this is set.
    bool textInputWanted() const { return textWanted_; }
    void SetTextInputWanted(bool wanted) { textWanted_ = wanted; }

    // Feeding (sources).
    /// Ages the state after a frame: removes ended touches, marks the rest stationary, clears
    /// the pressed-this-frame flags.
    void EndFrame();
    void TouchBegan(int finger, Vector2 position);
    void TouchMoved(int finger, Vector2 position);
    void TouchStationary(int finger);
    void TouchEnded(int finger, Vector2 position);
    void TouchCanceled(int finger);
    /// A press of the primary pointer that is not a touch (kept pressed until PointerUp).
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void PressKey(Key key);
    void Scroll(float notches);
    void TypeText(std::string_view utf8) { typed_.append(utf8); }
    void SetAcceleration(Vector3 a);
    /// Forgets every touch and key (the app lost focus).
    void Reset();

    const Touch* FindTouch(int finger) const;

    /// Pixels across a fingertip on this screen (the front end knows how large its pixels
    /// are): a touch that begins this close to a control presses it. 0: exact hits only (the
    /// default, as headless runs and tests have no screen to measure).
    float fingertipPixels() const { return fingertip_; }
    void SetFingertipPixels(float pixels) { fingertip_ = pixels > 0 ? pixels : 0; }
    /// Whether the controls show their keys beside their words: the front end clears it
    /// while the player plays by touch and sets it again when a key is pressed.
    bool keyHintsShown() const { return keyHints_; }
    void SetKeyHintsShown(bool shown) { keyHints_ = shown; }

    /// Every feeding call from now on is also told to the recorder (nullptr: none).
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    InputRecorder* recorder() const { return recorder_; }

    // Claiming (the interface layer, before the frame's callbacks).
    /// Moves the finger's touch out of touches() until it ends.
    void Claim(int finger);
    /// The touches the interface layer claimed.
    const std::vector<Touch>& claimedTouches() const { return claimed_; }
    /// Marks the finger's touch used up (Touch::usedUp) until it ends.
    void UseUp(int finger);
    /// Hides this frame's press of the primary pointer from the game.
    void ClaimPointerPress() { pointerPressed_ = false; }

private:
    Touch* Find(int finger);
    void Begin(int finger, Vector2 position);

    std::vector<Touch> touches_;
    std::vector<Touch> claimed_;
    std::array<bool, static_cast<size_t>(Key::Count)> keysPressed_{};
    bool pointerPressed_ = false;
    float scroll_ = 0;
    bool pointerHeld_ = false;
    bool textWanted_ = false;
    float fingertip_ = 0;
    bool keyHints_ = true;
    std::string typed_;
    Vector2 pointerPosition_;
    Vector3 acceleration_{0, 0, -1};
    InputRecorder* recorder_ = nullptr;
};

} // namespace gw
