/*
 * Turns input calls into lines of text and writes them to a script file. The input methods only
 * format an action and queue it in pending_, without a frame number; FrameStarts stamps the queue
 * with its frame, writes it after any changed settings and empties it. Finish comes last, since it
 * closes the stream that FrameStarts writes to.
 */
#include "platform/input/InputRecorder.h"

#include <charconv>
#include <cstring>

namespace gw {

namespace {

const char* PhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
    }
    return "stationary";
}

const char* KeyName(Key k) {
    switch (k) {
    case Key::Escape: return "escape";
    case Key::Backspace: return "backspace";
    case Key::Enter: return "enter";
    // Key::Back lands here, and so does any value without a case of its own, such as Key::Count.
    default: return "back";
    }
}

std::string Place(Vector2 p) { return InputRecorder::Number(p.x) + " " + InputRecorder::Number(p.y); }

} // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file, std::string* error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<InputRecorder> r(new InputRecorder(file));
    r->out_.open(file, std::ios::binary | std::ios::trunc);
    if (!r->out_) {
        if (error) *error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return r;
}

std::string InputRecorder::Number(float v) {
    char buf[32];
    // Without a format or precision, to_chars gives the shortest text that reads back exactly,
    // whatever the locale: 0.1f becomes "0.1".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? end : buf);
}

void InputRecorder::Add(std::string action) { pending_.push_back(std::move(action)); }

void InputRecorder::Touch(TouchPhase phase, int finger) {
    Add(std::string("touch ") + PhaseName(phase) + " " + std::to_string(finger));
}

void InputRecorder::Touch(TouchPhase phase, int finger, Vector2 position) {
    Add(std::string("touch ") + PhaseName(phase) + " " + std::to_string(finger) + " " + Place(position));
}

void InputRecorder::Pointer(const char* kind, Vector2 position) {
    Add(std::string("pointer ") + kind + " " + Place(position));
}

void InputRecorder::PressKey(Key key) { Add(std::string("key ") + KeyName(key)); }

void InputRecorder::Scroll(float notches) { Add("scroll " + Number(notches)); }

void InputRecorder::Acceleration(Vector3 a) {
    Add("accel " + Number(a.x) + " " + Number(a.y) + " " + Number(a.z));
}

void InputRecorder::Reset() { Add("reset"); }

void InputRecorder::Debug(const std::string& action) { Add(action); }

void InputRecorder::FrameStarts(uint64_t frame, float dt, const std::string& scene, int width, int height) {
    // Prefix of each line of this frame: "touch ended 0" queued before frame 12 is written as "12
    // touch ended 0".
    const std::string at = std::to_string(frame) + " ";
    if (!started_) {
        started_ = true;
        out_ << "# recorded input: replay with groundwork --headless --input FILE (docs/replay.md)\n"
             << at << "scene " << scene << "\n";
    }
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        out_ << at << "screen " << width << " " << height << "\n";
    }
    // dt_ starts at 0, so a first frame with a non-zero dt writes this line, and later frames
    // write it only when dt differs.
    if (dt != dt_) {
        dt_ = dt;
        out_ << at << "frametime " << Number(dt) << "\n";
    }
    for (const std::string& line : pending_) out_ << at << line << "\n";
    pending_.clear();
    out_.flush();
}

bool InputRecorder::Finish(uint64_t lastFrame, std::string* error) {
    pending_.clear();
    if (lastFrame > 0) out_ << lastFrame << " quit\n";
    out_.close();
    // The stream's fail state is sticky, so this one check also catches a write or flush that
    // failed in an earlier frame.
    if (out_.fail()) {
        if (error) *error = "the recording " + file_.string() + " could not be written completely";
        return false;
    }
    return true;
}

} // namespace gw
