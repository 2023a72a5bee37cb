#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Touch.h"
#include "platform/math/Vector3.h"

namespace gw {

/// Writes every input the game is fed, frame by frame, as an input script
/// (docs/input-script.md, docs/replay.md) that replays the run: the start scene and screen
/// size, each frame's time when it changes, and each feeding call in the order it was made.
///
/// Calls arrive from `Input` between frames and are kept until `FrameStarts` names the
/// frame they were fed before; each frame's lines reach the file at once, so a run that
/// crashes leaves a recording up to its last frame.
class InputRecorder {
public:
    /// Opens (truncates) the file; nullptr with a message when it cannot be written.
    static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& file, std::string* error);

    void Touch(TouchPhase phase, int finger);
    void Touch(TouchPhase phase, int finger, Vector2 position);
    /// kind: "down", "move" or "up".
    void Pointer(const char* kind, Vector2 position);
    void PressKey(Key key);
    void Scroll(float notches);
    void Acceleration(Vector3 a);
    void Reset();
    /// A debug action of a script being replayed (move, message), passed through as written.
    void Debug(const std::string& action);

    /// Before frame `frame` runs with `dt` seconds: writes what was fed for it. The first
    /// call also writes the start scene and the screen size.
    void FrameStarts(uint64_t frame, float dt, const std::string& scene, int width, int height);
    /// After the last frame: ends the script with a quit at that frame. Input fed after it
    /// never reached the game and is dropped. False with a message when the file could not
    /// be written completely.
    bool Finish(uint64_t lastFrame, std::string* error);

    /// The shortest text that reads back as exactly this float.
    static std::string Number(float v);

private:
    explicit InputRecorder(std::filesystem::path file) : file_(std::move(file)) {}
    void Add(std::string action);

    std::filesystem::path file_;
    std::ofstream out_;
    std::vector<std::string> pending_;
    bool started_ = false;
    float dt_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace gw
