/*
 * Turns the command line into an Options value and derives the frame count and default data folder
 * from it and the environment. Parse walks the arguments once, stops at the first bad one, and
 * lets a repeated option overwrite the earlier value. Checks that involve two options wait until
 * the walk is over, because options may come in any order. FrameCount relies on the limits that
 * Parse enforces.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "platform/io/PrintableText.h"

namespace gw {

namespace {

/// The whole text as a number; for floating types a finite one ("nan" and "inf" parse, but
/// no comparison can bound them).
template <class T> bool ParseNumber(const std::string& s, T& out) {
    // The end pointer must reach the end of the text, so "1/60" is refused at the slash, as are a
    // leading space or plus sign. A failed parse leaves out as it was, so callers must set it
    // first: the finite test reads it before the error code is looked at.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(out)) return false;
    return ec == std::errc() && p == s.data() + s.size();
}

std::string Quoted(const std::string& value) { return " (got " + PrintableText::Quote(value) + ")"; }

} // namespace

// Flags such as --help only set a field and the walk goes on, so a bad option after them still
// fails the parse. The error pointer may be null.
std::optional<Options> Options::Parse(int argc, char** argv, std::string* error) {
    Options o;
    auto fail = [&](const std::string& why) -> std::optional<Options> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like and moves the loop's index past it. That
        // is how "--seconds -5" reaches the range check instead of being read as an unknown option
        // "-5".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--benchmark") o.benchmark = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--mute") o.mute = true;
        else if (a == "--digest") o.digest = true;
        else if (a == "--check-content") o.checkContent = true;
        else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name or build index");
        } else if (a == "--seconds") {
            double s = 0;
            // The tests run left to right, so the range is checked only on a number that parsed.
            // The limit is cast to long for the message, which would otherwise show six decimals.
            if (!value(v) || !ParseNumber(v, s) || s <= 0 || s > kMaxSeconds)
                return fail("--seconds needs a number of seconds > 0 and at most " + std::to_string(long(kMaxSeconds)) + Quoted(v));
            o.seconds = s;
        } else if (a == "--frames") {
            long long n = 0;
            // Parsed as an integer, so "1.5" and "1e3" are both refused at the first character
            // that is not a digit.
            if (!value(v) || !ParseNumber(v, n) || n <= 0 || n > kMaxFrames)
                return fail("--frames needs a whole number > 0 and at most " + std::to_string(kMaxFrames) + Quoted(v));
            o.frames = n;
        } else if (a == "--frame-dt") {
            float dt = 0;
            // The lower limit is a float like dt, so that "0.0001" parses to exactly the limit and
            // passes. Against a double 0.0001 it would be refused, as the nearest float lies
            // slightly below it.
            if (!value(v) || !ParseNumber(v, dt) || dt < kMinFrameDt || dt > 1)
                return fail("--frame-dt needs seconds from 0.0001 to 1" + Quoted(v));
            o.frameDt = dt;
        } else if (a == "--render-scale") {
            float scale = 0;
            if (!value(v) || !ParseNumber(v, scale) || scale < 0.25f || scale > 1)
                return fail("--render-scale needs a share of the window's resolution from 0.25 to 1" + Quoted(v));
            o.renderScale = scale;
        } else if (a == "--width" || a == "--height") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 16 || n > 16384) return fail(a + " needs pixels from 16 to 16384");
            (a == "--width" ? o.width : o.height) = n;
        } else if (a == "--data-dir" || a == "--content-dir" || a == "--input" || a == "--log" || a == "--screenshot" ||
                   a == "--record" || a == "--dump-state") {
            // An empty path is refused because the empty field stands for "not given": an unset
            // shell variable after --content-dir would otherwise select the built-in folder
            // without a word.
            if (!value(v) || v.empty()) return fail(a + " needs a path");
            // The last branch takes what is left, so a new path option added to the condition
            // above needs its own branch here, or its value lands in screenshot.
            if (a == "--data-dir") o.dataDir = v;
            else if (a == "--content-dir") o.contentDir = v;
            else if (a == "--input") o.inputScript = v;
            else if (a == "--log") o.logFile = v;
            else if (a == "--record") o.record = v;
            else if (a == "--dump-state") o.dumpState = v;
            else o.screenshot = v;
        } else {
            // The "--name=value" form ends here too, since names are compared whole and values
            // come as separate arguments.
            return fail("unknown option \"" + a + "\" (see --help)");
        }
    }
    if (o.seconds && o.frames) return fail("give --seconds or --frames, not both");
    // Must follow the loop, as --frame-dt may come after --seconds. 1000000 s at 1/60 makes 60
    // million frames and passes; at 0.0001 it makes 10 billion and is refused. The default 10 s
    // makes at most 100000 and needs no check.
    if (o.seconds && *o.seconds / o.frameDt > static_cast<double>(kMaxFrames))
        return fail("--seconds at this --frame-dt makes more than " + std::to_string(kMaxFrames) + " frames");
    return o;
}

// Rounds rather than truncates, because the float 1/60 is slightly too large: 10 s divided by it
// gives just under 600, which truncation would turn into 599. A time shorter than half a frame
// rounds to 0 and is raised to 1.
long long Options::FrameCount() const {
    if (frames) return *frames;
    // Parse() bounds both, so the count fits and is at least one frame.
    return std::max(1LL, std::llround(seconds.value_or(kDefaultSeconds) / frameDt));
}

// The defaults and limits in this text are typed by hand, so a change to the Options fields, to
// Parse's ranges or to the benchmark's warm-up has to be made here as well.
std::string Options::Help() {
    return R"(Usage: groundwork [options]

Groundwork: drive trucks and machines through a small city and finish construction jobs.

Options:
  --headless            run without a window at a fixed frame time (tests, scripted play)
  --scene NAME|INDEX    start in this scene (default: MainMenu)
  --seconds S           headless: stop after S seconds of frames (default 10)
  --frames N            stop after N frames (with --screenshot: frames to run first)
  --frame-dt S          headless, --screenshot and desktop --benchmark: seconds
                        per frame (default 1/60)
  --input FILE          feed this input script (docs/input-script.md); a recording
                        replays with its own scene, screen size and frame times
  --record FILE         write every input the game is fed, per frame, as an input script
                        that replays the run (docs/replay.md)
  --dump-state FILE     at the end, write every object and its components' fields as JSON
  --digest              at the end, print a hash of that state, the preferences and saves
  --benchmark           headless: print CPU time per frame and per physics step, heap
                        allocations per frame after the first 300 frames and the
                        real-time factor (simulated seconds per second); desktop: show
                        frames per second in the title and print them at exit
  --data-dir DIR        where preferences and saves live
                        (default: $XDG_DATA_HOME/groundwork or ~/.local/share/groundwork)
  --content-dir DIR     where scenes, templates and resources are read from
  --log FILE            append the debug log to FILE
  --width W, --height H screen size in pixels (default 1920 x 1080)
  --fullscreen          desktop: start full screen
  --mute                desktop: no sound
  --screenshot FILE     desktop: run --frames frames (default 30) as headless, draw the
                        last, write it as a PNG, exit
  --render-scale S      desktop: draw the world at S (0.25 to 1) of the window's resolution,
                        as a slow device does, instead of following the renderer's speed;
                        the controls and menus stay at the window's resolution
  --check-content       load every scene of the build list without running it, print each
                        problem the content has (file, object, field); exit 1 if any
  --version             print the version
  --help                print this help
)";
}

// A variable that is set but empty counts as unset, since it would otherwise give a path relative
// to the current folder. With neither variable usable, the data goes into a folder under the
// current one.
std::filesystem::path Options::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "groundwork";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "groundwork";
    return std::filesystem::current_path() / "groundwork-data";
}

} // namespace gw
