/*
 * Reads a text script of timed input events and plays it into a World. Parse turns each line into
 * an Event and stops at the first bad one, so a script is accepted whole or not at all. startScene
 * and startScreen read settings from the leading frame 1 events. Feed then applies, in file order,
 * the events that have come due, keeping its place in next_ between calls. Apply sends each event
 * to the input system, the world or a handler, and a failure there carries the script's line
 * number.
 */
#include "platform/scene/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/input/InputRecorder.h"
#include "platform/io/PrintableText.h"
#include "platform/io/RegularFile.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

// Splits on whitespace and drops empty pieces, so runs of blanks collapse. Text rejoined from
// tokens has single spaces between words.
std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

/// A finite number: "nan" and "inf" are refused as firmly as a number beyond the float range.
bool ToFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole token must be used up, so "2.5x" is refused and not read as 2.5. An empty token
    // fails as well.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ToInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::optional<TouchPhase> PhaseOf(const std::string& s) {
    if (s == "began") return TouchPhase::Began;
    if (s == "moved") return TouchPhase::Moved;
    if (s == "stationary") return TouchPhase::Stationary;
    if (s == "ended") return TouchPhase::Ended;
    // Both spellings are accepted.
    if (s == "canceled" || s == "cancelled") return TouchPhase::Canceled;
    return std::nullopt;
}

/// Parses "X Y" or "@Object" starting at token i into the event.
bool ParsePlace(const std::vector<std::string>& t, size_t i, InputScript::Event& e, std::string& why) {
    // A lone "@" is not taken as a name. It falls through to the coordinates and is refused there.
    if (i < t.size() && t[i].size() > 1 && t[i][0] == '@') {
        // The comma form used throughout the parser stores the message in `why` and then returns
        // false.
        if (t.size() != i + 1) return why = "nothing may follow the object name", false;
        // Only the name is kept. Its screen position is looked up in Apply, when the event is due,
        // because the object may have moved by then.
        e.object = t[i].substr(1);
        return e.placed = true;
    }
    if (t.size() != i + 2 || !ToFloat(t[i], e.position.x) || !ToFloat(t[i + 1], e.position.y))
        return why = "expected a screen position X Y in pixels or @ObjectName", false;
    return e.placed = true;
}

bool ParseLine(const std::vector<std::string>& t, InputScript::Event& e, std::string& why) {
    // The caller must pass at least one token. Exactly one of e.time and e.frame gets set, and
    // Feed relies on that to choose its clock.
    const std::string& when = t[0];
    // A trailing "s" marks seconds: "2.5s" is a time, "120" is a frame. A bare "s" leaves an empty
    // number and is refused.
    if (!when.empty() && when.back() == 's') {
        float seconds = 0;
        if (!ToFloat(when.substr(0, when.size() - 1), seconds) || seconds < 0)
            return why = "time " + PrintableText::Quote(when) + " is not a number of seconds >= 0", false;
        e.time = seconds;
    } else {
        long long frame = 0;
        if (!ToInt(when, frame) || frame < 1)
            return why = PrintableText::Quote(when) + " is neither a frame number >= 1 nor a time like 2.5s", false;
        e.frame = static_cast<uint64_t>(frame);
    }
    if (t.size() < 2) return why = "missing action", false;
    const std::string& a = t[1];
    if (a == "touch") {
        e.action = InputScript::Action::Touch;
        if (t.size() < 4) return why = "expected: touch PHASE FINGER (X Y | @Object)", false;
        auto phase = PhaseOf(t[2]);
        if (!phase) return why = "unknown touch phase " + PrintableText::Quote(t[2]), false;
        e.phase = *phase;
        long long finger = 0;
        if (!ToInt(t[3], finger) || finger < 0 || finger > 31) return why = "finger must be 0 to 31", false;
        e.finger = static_cast<int>(finger);
        // These phases may leave the finger where it is.
        if (e.phase != TouchPhase::Began && e.phase != TouchPhase::Moved && t.size() == 4) return true;
        return ParsePlace(t, 4, e, why);
    }
    if (a == "pointer") {
        e.action = InputScript::Action::Pointer;
        if (t.size() > 2 && t[2] == "down") e.pointer = InputScript::PointerKind::Down;
        else if (t.size() > 2 && t[2] == "move") e.pointer = InputScript::PointerKind::Move;
        else if (t.size() > 2 && t[2] == "up") e.pointer = InputScript::PointerKind::Up;
        // Without a kind word the event stays a Press and the place starts at token 2, as in
        // "pointer 100 200". In "pointer down 100 200" it starts at token 3.
        return ParsePlace(t, e.pointer == InputScript::PointerKind::Press ? 2 : 3, e, why);
    }
    if (a == "scroll") {
        e.action = InputScript::Action::Scroll;
        if (t.size() != 3 || !ToFloat(t[2], e.vector.x)) return why = "expected: scroll NOTCHES", false;
        return true;
    }
    if (a == "reset") {
        e.action = InputScript::Action::Reset;
        if (t.size() != 2) return why = "reset takes no arguments", false;
        return true;
    }
    if (a == "frametime") {
        e.action = InputScript::Action::FrameTime;
        // ToFloat has already refused NaN, so these two comparisons settle the range.
        if (t.size() != 3 || !ToFloat(t[2], e.vector.x) || e.vector.x < 1e-4f || e.vector.x > 1)
            return why = "expected: frametime SECONDS, from 0.0001 to 1", false;
        return true;
    }
    if (a == "screen") {
        e.action = InputScript::Action::Screen;
        long long w = 0, h = 0;
        if (t.size() != 4 || !ToInt(t[2], w) || !ToInt(t[3], h) || w < 16 || h < 16 || w > 16384 || h > 16384)
            return why = "expected: screen WIDTH HEIGHT, pixels from 16 to 16384", false;
        // Whole numbers up to 16384 are exact in a float, so converting back to int later loses
        // nothing.
        e.vector = {float(w), float(h), 0};
        return true;
    }
    if (a == "scene") {
        e.action = InputScript::Action::Scene;
        if (t.size() != 3) return why = "expected: scene NAME", false;
        // A time does not count as frame 1: "0s scene NAME" has no frame set and is refused.
        if (e.frame != uint64_t{1}) return why = "a scene line names the start scene and belongs at frame 1", false;
        e.text = t[2];
        return true;
    }
    if (a == "key") {
        // Needs a name after the word. A plain "key down" goes on to the single-key form and fails
        // there as an unknown key.
        if (t.size() >= 4 && (t[2] == "down" || t[2] == "up")) {
            // A key of the front end's bindings, held from "down" to "up"; names may have spaces.
            e.action = InputScript::Action::KeyHold;
            e.phase = t[2] == "down" ? TouchPhase::Began : TouchPhase::Ended;
            e.object = t[3];
            // Joins the remaining tokens, so "key down Left Shift" holds the key named "Left
            // Shift".
            for (size_t i = 4; i < t.size(); ++i) e.object += " " + t[i];
            return true;
        }
        e.action = InputScript::Action::Key;
        if (t.size() != 3) return why = "expected: key back|escape|backspace|enter, or key down|up NAME", false;
        if (t[2] == "back") e.key = Key::Back;
        else if (t[2] == "escape") e.key = Key::Escape;
        else if (t[2] == "backspace") e.key = Key::Backspace;
        else if (t[2] == "enter") e.key = Key::Enter;
        else return why = "unknown key " + PrintableText::Quote(t[2]), false;
        return true;
    }
    if (a == "type") {
        e.action = InputScript::Action::Type;
        if (t.size() < 3) return why = "expected: type TEXT", false;
        // The tokens are joined without a leading space: "type hello big world" gives "hello big
        // world".
        for (size_t i = 2; i < t.size(); ++i) e.target += (i > 2 ? " " : "") + t[i];
        return true;
    }
    if (a == "accel") {
        e.action = InputScript::Action::Accel;
        if (t.size() != 5 || !ToFloat(t[2], e.vector.x) || !ToFloat(t[3], e.vector.y) || !ToFloat(t[4], e.vector.z))
            return why = "expected: accel X Y Z", false;
        return true;
    }
    if (a == "move") {
        e.action = InputScript::Action::Move;
        if (t.size() != 4) return why = "expected: move OBJECT TARGET", false;
        e.object = t[2];
        e.target = t[3];
        return true;
    }
    if (a == "message") {
        e.action = InputScript::Action::Message;
        if (t.size() < 4) return why = "expected: message OBJECT METHOD [TEXT]", false;
        e.object = t[2];
        e.target = t[3];
        for (size_t i = 4; i < t.size(); ++i) e.text += (i > 4 ? " " : "") + t[i];
        return true;
    }
    if (a == "shot") {
        e.action = InputScript::Action::Shot;
        if (t.size() != 3) return why = "expected: shot NAME", false;
        // The name becomes a file name: letters, digits, '-' and '_' only.
        for (char c : t[2])
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
                return why = "shot NAME: letters, digits, '-' and '_' only, not " + PrintableText::Quote(t[2]), false;
        e.target = t[2];
        return true;
    }
    if (a == "quit") {
        e.action = InputScript::Action::Quit;
        if (t.size() != 2) return why = "quit takes no arguments", false;
        return true;
    }
    return why = "unknown action " + PrintableText::Quote(a), false;
}

} // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string* error) {
    InputScript script;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines are counted too, so the number in an error matches the file.
        ++lineNo;
        // Everything from "#" on is dropped before the line is split, so typed text and message
        // text cannot contain that character.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto t = Tokens(line);
        // An empty script is valid and simply has no events.
        if (t.empty()) continue;
        Event e;
        e.line = lineNo;
        std::string why;
        if (!ParseLine(t, e, why)) {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        }
        script.events_.push_back(std::move(e));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string* error) {
    auto text = RegularFile::ReadText(file, error, kMaxFileBytes);
    if (!text) return std::nullopt;
    // Parse writes to a local string so that the file's name can be put in front of its message.
    std::string why;
    auto script = Parse(*text, &why);
    if (!script && error) *error = file.string() + ": " + why;
    return script;
}

template <class Pred> const InputScript::Event* InputScript::FirstAtStart(Pred pred) const {
    for (const Event& e : events_) {
        // Stops at the first event not given as frame 1, so a start setting must come before any
        // later or timed line.
        if (e.frame != uint64_t{1}) break;
        if (pred(e)) return &e;
    }
    return nullptr;
}

std::optional<std::string> InputScript::startScene() const {
    const Event* e = FirstAtStart([](const Event& e) { return e.action == Action::Scene; });
    return e ? std::optional(e->text) : std::nullopt;
}

std::optional<std::pair<int, int>> InputScript::startScreen() const {
    const Event* e = FirstAtStart([](const Event& e) { return e.action == Action::Screen; });
    return e ? std::optional(std::pair(int(e->vector.x), int(e->vector.y))) : std::nullopt;
}

bool InputScript::quits() const {
    return std::any_of(events_.begin(), events_.end(), [](const Event& e) { return e.action == Action::Quit; });
}

bool InputScript::Feed(World& world, std::string* error) {
    // Counts the frame about to run, so a script's frame 1 is due while frameCount is still 0.
    const uint64_t frame = world.time().frameCount + 1;
    const double now = world.time().unscaledTime;
    // Events are applied in file order; each waits until its own frame or time is due.
    while (next_ < events_.size()) {
        const Event& e = events_[next_];
        // Overdue events still run. The small margin lets an event at 0.1s fire when the summed
        // clock falls just short of 0.1 through rounding.
        bool due = e.frame ? *e.frame <= frame : *e.time <= now + 1e-9;
        // Later events wait behind this one even if their own time has come: after a line for
        // frame 100, one for 0.1s runs no sooner than frame 100.
        if (!due) break;
        // Moves on before applying, so an event that fails is not tried again at the next call.
        ++next_;
        if (!Apply(world, e, error)) return false;
    }
    return true;
}

bool InputScript::Apply(World& world, const Event& e, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "input script line " + std::to_string(e.line) + ": " + why;
        return false;
    };
    Vector2 pos = e.position;
    // Other actions also use e.object but need no screen position, so they skip this lookup.
    if (!e.object.empty() && (e.action == Action::Touch || e.action == Action::Pointer)) {
        SceneObject* o = world.Find(e.object);
        if (!o) return fail("no active object named " + PrintableText::Quote(e.object));
        // The hook may be unset, in which case the object counts as not seen.
        std::optional<Vector2> p = world.screenPointOf ? world.screenPointOf(*o) : std::nullopt;
        if (!p) return fail("object " + PrintableText::Quote(e.object) + " is not seen by any camera");
        pos = *p;
    }
    Input& in = world.input();
    switch (e.action) {
    case Action::Touch:
        switch (e.phase) {
        case TouchPhase::Began: in.TouchBegan(e.finger, pos); break;
        case TouchPhase::Moved: in.TouchMoved(e.finger, pos); break;
        case TouchPhase::Stationary: in.TouchStationary(e.finger); break;
        case TouchPhase::Ended: {
            const Touch* t = in.FindTouch(e.finger);
            // Lifts the finger where it last was if the line gave no place and the touch is still
            // known. Otherwise `pos` is used.
            in.TouchEnded(e.finger, !e.placed && t ? t->position : pos);
            break;
        }
        case TouchPhase::Canceled: in.TouchCanceled(e.finger); break;
        }
        break;
    case Action::Pointer:
        // A Press matches both this test and the one for PointerUp, so it goes down and up within
        // one call.
        if (e.pointer == PointerKind::Press || e.pointer == PointerKind::Down) in.PointerDown(pos);
        if (e.pointer == PointerKind::Move) in.PointerMove(pos);
        if (e.pointer == PointerKind::Press || e.pointer == PointerKind::Up) in.PointerUp(pos);
        break;
    case Action::Key: in.PressKey(e.key); break;
    case Action::Type: in.TypeText(e.target); break;
    case Action::KeyHold: {
        // Prepared for the case without a handler. A handler that refuses the key can replace it
        // through the pointer.
        std::string why = "no key bindings to press \"" + e.object + "\" with";
        if (!keyHandler_ || !keyHandler_(e.object, e.phase == TouchPhase::Began, &why)) {
            if (error) *error = "input script line " + std::to_string(e.line) + ": " + why;
            return false;
        }
        break;
    }
    case Action::Accel: in.SetAcceleration(e.vector); break;
    case Action::Scroll: in.Scroll(e.vector.x); break;
    case Action::Reset: in.Reset(); break;
    // Only stored here. The World is not told.
    case Action::FrameTime: frameTime_ = e.vector.x; break;
    case Action::Screen: world.SetScreenSize(int(e.vector.x), int(e.vector.y)); break;
    case Action::Scene: break;  // taken before the scene loads
    case Action::Move: {
        SceneObject* o = world.Find(e.object);
        if (!o) return fail("no active object named " + PrintableText::Quote(e.object));
        SceneObject* target = world.Find(e.target);
        if (!target) return fail("no active object named " + PrintableText::Quote(e.target));
        // The object takes both the position and the rotation of the target, and both must be
        // found before anything moves.
        o->transform().SetPositionAndRotation(target->transform().position(), target->transform().rotation());
        // Noted only after the move has succeeded, so the recording holds no failed steps.
        if (InputRecorder* r = in.recorder()) r->Debug("move " + e.object + " " + e.target);
        break;
    }
    case Action::Message: {
        SceneObject* o = world.Find(e.object);
        if (!o) return fail("no active object named \"" + e.object + "\"");
        // The text is passed as an argument only when there is one. A count of zero means that
        // nobody took the message, which ends the script with an error instead of passing
        // unnoticed.
        bool heard = e.text.empty() ? o->SendByName(e.target) > 0 : o->SendByName(e.target, e.text) > 0;
        if (!heard) return fail("no component of \"" + e.object + "\" has a method " + e.target);
        if (InputRecorder* r = in.recorder())
            r->Debug("message " + e.object + " " + e.target + (e.text.empty() ? "" : " " + e.text));
        break;
    }
    case Action::Shot:
        // Without a handler the shot is skipped and the script goes on, whereas a held key without
        // one is an error.
        if (shotHandler_) shotHandler_(e.target);
        break;
    case Action::Quit: world.RequestQuit(); break;
    }
    return true;
}

} // namespace gw
