#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Touch.h"
#include "platform/math/Vector3.h"

namespace gw {

class World;

/// A scripted input source: timed touches, pointer presses, keys, tilt and debug moves,
/// read from the text format of docs/input-script.md.
class InputScript {
public:
    enum class Action { Touch, Pointer, Key, KeyHold, Type, Accel, Scroll, Reset, Move, Message, FrameTime, Screen, Scene, Shot, Quit };
    /// What a pointer line does: a press and release (written by hand), or one half of it
    /// or a move (recorded).
    enum class PointerKind { Press, Down, Move, Up };
    struct Event {
        int line = 0;
        std::optional<uint64_t> frame;  ///< at this frame number (1 = first frame)...
        std::optional<double> time;     ///< ...or at the first frame whose unscaled time reaches this
        Action action = Action::Touch;
        TouchPhase phase = TouchPhase::Began;
        int finger = 0;
        Vector2 position;
        bool placed = false;            ///< a position or object was given
        std::string object;             ///< touch/pointer on this object, the object to move, or a key name
        std::string target;             ///< move: the object whose world pose is taken; message: the method
        std::string text;               ///< message: the argument (empty: none)
        Key key = Key::Back;
        PointerKind pointer = PointerKind::Press;
        Vector3 vector;                 ///< accel; x: scroll notches or frame seconds; x, y: screen size
    };

    /// Far above any script written by hand or recorded; a bigger file is refused unread.
    static constexpr uintmax_t kMaxFileBytes = 16u << 20;

    /// Parses script text; on error returns nullopt and names the line and the problem.
    static std::optional<InputScript> Parse(const std::string& text, std::string* error);
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string* error);

    /// Feeds the events due before the next frame (frame number world.time().frameCount + 1).
    /// Returns false with an error for an event that cannot be carried out (unknown object).
    bool Feed(World& world, std::string* error);
    bool finished() const { return next_ >= events_.size(); }
    /// The script line of the next event not yet fed (0 when finished).
    int nextLine() const { return finished() ? 0 : events_[next_].line; }
    /// Where `key down NAME` / `key up NAME` lines go: the front end's key bindings, which
    /// press on-screen controls as fingers exactly as the keyboard does. Returns false with
    /// an error for a key it does not know.
    using KeyHandler = std::function<bool(const std::string& key, bool down, std::string* error)>;
    void SetKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
    /// Where `shot NAME` lines go: a front end that draws pictures keeps the frame that line
    /// is fed in under NAME; without a handler (headless) the line does nothing.
    using ShotHandler = std::function<void(const std::string& name)>;
    void SetShotHandler(ShotHandler handler) { shotHandler_ = std::move(handler); }
    const std::vector<Event>& events() const { return events_; }
    /// The frame time the script asks for, from its last `frametime` line fed (a recording).
    std::optional<float> frameTime() const { return frameTime_; }
    /// The scene and screen size a recording starts in (its frame-1 `scene` and `screen`
    /// lines), applied before the scene loads.
    std::optional<std::string> startScene() const;
    std::optional<std::pair<int, int>> startScreen() const;
    /// The script ends the run itself (it has a quit line).
    bool quits() const;

private:
    bool Apply(World& world, const Event& e, std::string* error);
    template <class Pred> const Event* FirstAtStart(Pred pred) const;
    std::vector<Event> events_;
    size_t next_ = 0;
    std::optional<float> frameTime_;
    KeyHandler keyHandler_;
    ShotHandler shotHandler_;
};

} // namespace gw
