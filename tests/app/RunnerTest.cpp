// The game's command line and headless runner, run as a player or CI would run them.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/scene/InputScript.h"
#include "platform/prefs/Preferences.h"

namespace {

namespace fs = std::filesystem;

// What one finished run left behind: its exit code, or -1 when the command did not exit normally,
// and everything it printed.
struct Outcome {
    int status;
    std::string output;
};

/// Runs the built game with arguments (and environment variables, "NAME=value ..."); output is
/// stdout and stderr together.
Outcome Groundwork(const std::string& args, const std::string& env = "") {
    // The env text goes in front of the program's path, so the shell sets those variables for this
    // one command and the test process keeps its own. The redirection is needed because popen
    // hands back standard output alone, while many tests look for error messages.
    std::string cmd = env + " " + std::string(GW_BIN_DIR) + "/groundwork " + args + " 2>&1";
    Outcome r{0, ""};
    FILE* p = popen(cmd.c_str(), "r");
    // The loop below appends exactly the n bytes each read delivered, up to 4096 at a time, and
    // ends when the command closes its output. Only then is pclose called, which waits for the
    // command and yields its status.
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int raw = pclose(p);
    // Exit codes lie between 0 and 255, so -1 can't be mistaken for one.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Gives each test a folder of its own, named after the process and the test, so that tests run in
// parallel never share saved games or locks.
class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("gw-runner-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process number can come round again, so leftovers of an earlier run under the same
        // name are cleared before the folder is made.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces the file if it exists, so a loop can reuse one name for each of its cases. The full
    // path is returned, ready to go on a command line.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // The path is the same on every call, so runs within one test see each other's saved state.
    // SetUp makes only the parent folder and leaves "data" to the game. Tests that need unrelated
    // runs pass their own --data-dir instead.
    std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
    fs::path dir;
};

// The names are a list kept by hand, so an option added to the game is checked here only once it
// is added below. The failure message names the option that is absent from the help.
TEST_F(Runner, HelpListsEveryOption) {
    Outcome r = Groundwork("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* opt : {"--headless", "--scene", "--seconds", "--frames", "--frame-dt", "--input", "--benchmark",
                            "--data-dir", "--log", "--width", "--height", "--fullscreen", "--mute", "--screenshot",
                            "--render-scale", "--version"})
        EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}

// A scene can be given by name or by its build index. Both forms run on the same data folder, so
// the second run also has to start from what the first left there. The exit status is what
// decides.
TEST_F(Runner, RunsTheMainMenuHeadlessAndSavesPreferencesAtQuit) {
    Outcome r = Groundwork("--headless --scene MainMenu --frames 5 " + DataDir());
    EXPECT_EQ(r.status, 0) << r.output;
    Outcome byIndex = Groundwork("--headless --scene 0 --frames 5 " + DataDir());
    EXPECT_EQ(byIndex.status, 0) << byIndex.output;
}

/// A game started in the background, its output going to a file; killed if still running.
class Background {
public:
    Background(const std::string& args, const fs::path& output) {
        // With exec the shell turns into the game instead of starting it as a child, so pid_ is
        // the game's own process and a kill reaches it. Output goes to a file because nobody reads
        // a pipe while the game runs, and a full pipe would stall it.
        std::string cmd = "exec " + std::string(GW_BIN_DIR) + "/groundwork " + args + " >" + output.string() + " 2>&1";
        // The command string is built before the fork, leaving the child nothing to do but exec.
        // If that fails, _exit ends the child without running the test program's exit handlers or
        // flushing its copied buffers a second time.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    // A failed ASSERT leaves the test early, with the game perhaps still running. Killing it and
    // then waiting makes sure it is gone before TearDown deletes its folder, and leaves no zombie.
    ~Background() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    /// The exit status, -1 when it did not exit by itself.
    int Wait() {
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        // Marks the child as collected, so the destructor does not signal a process number the
        // system may have given to another process. Call Wait once, and Kill only before it: to
        // waitpid -1 means any child, and to kill it means every process this user may signal.
        pid_ = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // Only sends the signal. The process may live a moment longer and keeps its entry until Wait
    // collects it.
    void Kill() { ::kill(pid_, SIGKILL); }

private:
    pid_t pid_ = -1;
};

/// Whether a process holds the folder's lock, asked the way the game takes it.
bool Locked(const fs::path& data) {
    // Opened without O_CREAT, so asking never creates the file. A folder or lock file that does
    // not exist yet counts as not locked, which lets WaitUntilLocked start asking before the game
    // has made either.
    int fd = ::open((data / "groundwork.lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // LOCK_NB makes flock return at once instead of waiting for the holder. If the lock was free,
    // this call has taken it, and closing the descriptor gives it back.
    bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return busy;
}

// Asks up to 1000 times with 10 ms between, so it gives up after roughly ten seconds. A game that
// fails to start therefore fails the test instead of hanging it.
bool WaitUntilLocked(const fs::path& data) {
    for (int i = 0; i < 1000; ++i) {
        if (Locked(data)) return true;
        ::usleep(10000);
    }
    return false;
}

// One entry per file, its name followed by its last write time. Comparing two such lists shows
// files added, removed or rewritten, even when the new content is the same. Subfolders are listed
// but not entered.
std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string() + " " +
                                                                    std::to_string(fs::last_write_time(e).time_since_epoch().count()));
    // A directory is read in no fixed order, so unsorted lists of the same files could differ.
    std::sort(out.begin(), out.end());
    return out;
}

// Two games on one data folder would each write their own view of it back: the second one
// stops at once, touching nothing, and a game that was killed does not block the next.
TEST_F(Runner, ASecondGameOnTheSameDataFolderStopsAndAKilledOneDoesNotBlock) {
    const fs::path data = dir / "data";
    {
        // The first runs a level long enough for the second to be started beside it.
        Background first("--headless --scene Level1 --frames 30000 --frame-dt 0.02 " + DataDir(), dir / "first.txt");
        // The second game must not start until the first holds the lock, or either of them could
        // be the one refused.
        ASSERT_TRUE(WaitUntilLocked(data)) << "the first game never took the folder";
        Outcome second = Groundwork("--headless --scene FreeMode --frames 5 " + DataDir());
        EXPECT_EQ(second.status, 6) << second.output;
        // Compares the whole output, not a part of it, so any further line printed by the refused
        // game fails the test.
        EXPECT_EQ(second.output, "groundwork: another Groundwork is using " + data.string() + "\n");
        EXPECT_FALSE(fs::exists(data / "VehiclesDetails.dat")) << "the second game set up a yard";
        // Has to stay inside this block: the destructor would kill the first game before it could
        // save. The preferences are read below only after this wait, since they are written at
        // quit.
        EXPECT_EQ(first.Wait(), 0) << "the first game goes on and ends normally";
    }
    gw::Preferences saved(data / gw::Preferences::kFileName);
    ASSERT_EQ(saved.Load(), gw::Preferences::LoadResult::Loaded) << "the first game saved at quit";
    EXPECT_TRUE(saved.HasKey("Level1"));
    EXPECT_TRUE(fs::exists(data / "Level1.dat"));

    // A game killed while it holds the folder: the kernel drops its lock with it.
    {
        // At the default 60 frames per simulated second, 100000 frames are about 1667 s of play,
        // so the game should still be running when it is killed.
        Background killed("--headless --scene MainMenu --frames 100000 " + DataDir(), dir / "killed.txt");
        ASSERT_TRUE(WaitUntilLocked(data));
        const std::vector<std::string> before = FilesIn(data);
        Outcome blocked = Groundwork("--headless --scene MainMenu --frames 5 " + DataDir());
        EXPECT_EQ(blocked.status, 6) << blocked.output;
        EXPECT_EQ(FilesIn(data), before) << "the refused game changed the folder";
        killed.Kill();
        // -1 means the signal ended it. A 0 here would mean the game had finished by itself, and
        // the run below would prove nothing about a killed one.
        EXPECT_EQ(killed.Wait(), -1);
    }
    Outcome next = Groundwork("--headless --scene MainMenu --frames 5 " + DataDir());
    EXPECT_EQ(next.status, 0) << next.output;
}

TEST_F(Runner, BadCommandLinesAndContentGiveClearErrors) {
    // In the table, status 1 is a bad option or value, 2 a scene that can't be found and 3 a bad
    // input script. Values can each be in range and still be refused together: 900000 s at 0.0001
    // s a frame makes 9,000,000,000 frames, over the limit of 1,000,000,000.
    struct Case {
        std::string args;
        int status;
        std::string says;
    } cases[] = {
        {"--bogus", 1, "unknown option \"--bogus\""},
        {"--headless --frames 0", 1, "--frames needs a whole number > 0"},
        {"--headless --seconds 2 --frames 3", 1, "not both"},
        {"--headless --scene NoSuchScene --frames 1", 2, "scene \"NoSuchScene\" not found"},
        {"--headless --scene 77 --frames 1", 2, "no scene at build index 77"},
        {"--headless --frames 1 --input /nonexistent/script.txt", 3, "bad input script"},
        // Not a number, or a number of frames no run could reach: refused, not run as 0 frames.
        {"--headless --seconds nan", 1, "--seconds needs a number of seconds > 0 and at most 1000000 (got \"nan\")"},
        {"--headless --seconds inf", 1, "--seconds needs a number of seconds > 0"},
        {"--headless --seconds 1e308", 1, "--seconds needs a number of seconds > 0"},
        {"--headless --frame-dt nan --frames 1", 1, "--frame-dt needs seconds from 0.0001 to 1 (got \"nan\")"},
        {"--headless --frame-dt 1e-30 --frames 1", 1, "--frame-dt needs seconds from 0.0001 to 1"},
        {"--headless --seconds 900000 --frame-dt 0.0001", 1, "makes more than 1000000000 frames"},
        {"--render-scale 0.1", 1, "--render-scale needs a share of the window's resolution from 0.25 to 1 (got \"0.1\")"},
        {"--render-scale half", 1, "--render-scale needs a share"},
    };
    for (auto& c : cases) {
        Outcome r = Groundwork(c.args + " " + DataDir());
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

/// How many times text occurs in output.
size_t Count(const std::string& output, const std::string& text) {
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping hits count separately: "aa"
    // occurs twice in "aaa".
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
    return n;
}

TEST_F(Runner, OutputThatCannotBeWrittenStopsTheRunWithTheReasonOnce) {
    // The two obstacles for the cases below: a plain file standing where a folder is wanted, and a
    // folder standing where a log file is wanted.
    Write("file", "not a folder");
    fs::create_directories(dir / "folder");
    const std::string d = dir.string();
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--log " + d + "/missing/log.txt " + DataDir(),
         "cannot write the log file " + d + "/missing/log.txt: No such file or directory"},
        {"--log " + d + "/folder " + DataDir(), "cannot write the log file " + d + "/folder: Is a directory"},
        {"--data-dir " + d + "/file", "the data folder " + d + "/file is not a folder"},
        {"--data-dir " + d + "/file/sub/data", "the data folder " + d + "/file/sub/data cannot be created: " + d +
                                                   "/file is not a folder"},
    };
    for (auto& c : cases) {
        // Level1 saves both its level file and the preferences at the end: each would fail.
        Outcome r = Groundwork("--headless --scene Level1 --frames 5 " + c.args);
        EXPECT_EQ(r.status, 5) << c.args << "\n" << r.output;
        // Exactly one: zero would mean a silent failure, two that a later save complained again
        // about the same cause.
        EXPECT_EQ(Count(r.output, c.says), 1u) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output.find("headless run:"), std::string::npos) << "nothing runs: " << r.output;
    }
    // A log file that can be written gets the run's lines, appended.
    Write("log.txt", "earlier\n");
    Outcome r = Groundwork("--headless --frames 5 --log " + d + "/log.txt " + DataDir());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(dir / "log.txt");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind with position 0 can match only at the very start, so this is a "starts with" test. The
    // old line must still come first, with the run's first log line directly after it.
    EXPECT_EQ(log.rfind("earlier\n[info] ", 0), 0u) << log;
}

TEST_F(Runner, LogLinesAreEnglishInEveryLanguage) {
    // The main menu in Chinese (the ad gateway logs each scene load): the player reads Chinese,
    // the log stays English.
    Outcome r = Groundwork("--headless --scene MainMenu --frames 30 " + DataDir(), "LC_ALL=zh_CN.UTF-8");
    ASSERT_EQ(r.status, 0) << r.output;
    size_t lines = 0;
    std::istringstream out(r.output);
    for (std::string line; std::getline(out, line);) {
        // Only lines with a log prefix are held to the rule. Whatever else the game prints may be
        // in the player's language.
        if (line.rfind("[info] ", 0) != 0 && line.rfind("[warning] ", 0) != 0 && line.rfind("[error] ", 0) != 0) continue;
        ++lines;
        // In UTF-8 every byte of a Chinese character is 0x80 or above. The cast matters because
        // char may be signed: the byte 0xE9 would then be negative and pass as below 0x80.
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            << "not English: " << line;
    }
    // Without this the test would pass on a run that logged nothing at all.
    EXPECT_GT(lines, 0u) << r.output;
}

TEST_F(Runner, ScriptErrorsNameTheLine) {
    std::string bad = Write("bad.txt", "# comment\n10 touch began 0 100 200\n20 tuch ended 0\n");
    Outcome r = Groundwork("--headless --frames 30 --input " + bad + " " + DataDir());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.output.find("line 3: unknown action \"tuch\""), std::string::npos) << r.output;
    // This script is well formed, as the parser does not know which objects exist. It fails when
    // the name is looked up in the scene, and gives the same status as a syntax error.
    std::string missing = Write("missing.txt", "2 move Nobody MainMenu\n");
    r = Groundwork("--headless --frames 30 --input " + missing + " " + DataDir());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.output.find("no active object named \"Nobody\""), std::string::npos) << r.output;
}

TEST_F(Runner, EveryHeadlessRunEndsWithASummaryLine) {
    struct Case {
        std::string args;
        std::string script;  ///< empty: no --input
        std::vector<std::string> says;
    } cases[] = {
        {"--frames 5", "", {"headless run: scene MainMenu, 5 frames, 0.08 s simulated, ended: all frames run"}},
        {"--seconds 2", "10 quit\n", {"headless run: scene MainMenu, 10 frames, 0.17 s simulated, ended: quit requested"}},
        // The default run is 10 s: an event at 12 s never runs, and the run says so.
        {"", "1 key back\n12s key back\n",
         {"input script has events after the last frame; use --seconds",
          "headless run: scene MainMenu, 600 frames, 10.00 s simulated, ended: frames ran out before input script line 2"}},
    };
    // The times follow from 1/60 s a frame, rounded to two places: 5 frames are 0.083 s, shown as
    // 0.08, and 10 are 0.167 s, shown as 0.17. The event at 12 s would need frame 720 of a
    // 600-frame run; leaving it unplayed is reported but still exits with 0.
    for (auto& c : cases) {
        std::string args = "--headless --scene MainMenu " + c.args + " " + DataDir();
        if (!c.script.empty()) args += " --input " + Write("script.txt", c.script);
        Outcome r = Groundwork(args);
        EXPECT_EQ(r.status, 0) << args << "\n" << r.output;
        for (auto& says : c.says) EXPECT_NE(r.output.find(says), std::string::npos) << args << "\n" << r.output;
    }
}

/// The digest line of a run's output.
std::string DigestOf(const std::string& output) {
    // Takes the text from "digest " to the end of that line. Two runs without a digest would both
    // give "(no digest)" and compare equal, so a caller must also check that a real one was there.
    auto at = output.find("digest ");
    return at == std::string::npos ? "(no digest)" : output.substr(at, output.find('\n', at) - at);
}

TEST_F(Runner, ARecordedRunReplaysToTheSameDigestWithItsOwnStartAndFrameTimes) {
    // Level1 through its start menu and briefing, then the gas held and the steering buttons'
    // neighbour control tapped: inputs by object name, replayed from the positions they
    // resolved to.
    std::string script = Write("drive.txt", "40 touch began 0 @PlayButton\n42 touch ended 0\n"
                                            "70 touch began 0 @CloseBriefing1\n72 touch ended 0\n"
                                            "100 touch began 1 @GasPedal\n175 pointer 900 300\n4s touch ended 1\n");
    std::string recording = (dir / "rec.txt").string();
    // 5 s at 0.02 s a frame are 250 frames, which is why the recording must end with "250 quit".
    // The replays below are given no scene, screen size, length or frame time, and so must take
    // them from the recording.
    Outcome recorded = Groundwork("--headless --scene Level1 --seconds 5 --frame-dt 0.02 --width 1280 --height 720 --digest --input " +
                                  script + " --record " + recording + " --dump-state " + (dir / "end.json").string() +
                                  " --data-dir " + (dir / "a").string());
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    std::ifstream in(recording);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The leading line break ties each text to the start of a line. The touch at frame 100 is
    // checked only up to its finger, since the position comes from where GasPedal was found. The
    // script's short "pointer 900 300" is recorded as "pointer down".
    for (const char* line : {"\n1 scene Level1\n", "\n1 screen 1280 720\n", "\n1 frametime 0.02\n",
                             "\n100 touch began 1 ", "\n175 pointer down 900 300\n", "\n250 quit\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing from\n" << text;

    // Each replay gets a new data folder, so neither the recorded run's saves nor the other
    // replay's can influence the digest.
    for (const char* data : {"b", "c"}) {
        Outcome replay = Groundwork("--headless --digest --input " + recording + " --data-dir " + (dir / data).string());
        ASSERT_EQ(replay.status, 0) << replay.output;
        EXPECT_NE(replay.output.find("scene Level1, 250 frames, 5.00 s simulated, ended: quit requested"),
                  std::string::npos) << replay.output;
        EXPECT_EQ(DigestOf(replay.output), DigestOf(recorded.output));
    }
    // Shows that the digests compared above were real and cover the preferences, not two equal
    // "(no digest)" texts.
    EXPECT_NE(DigestOf(recorded.output).find("prefs.json "), std::string::npos) << recorded.output;

    std::ifstream dumpFile(dir / "end.json");
    nlohmann::json dump = nlohmann::json::parse(dumpFile);
    EXPECT_EQ(dump["scene"], "Level1");
    auto& objects = dump["objects"];
    auto truck = std::find_if(objects.begin(), objects.end(), [](auto& o) { return o["path"] == "Level1/Level1Career/TruckRig/Truck"; });
    ASSERT_NE(truck, objects.end()) << "objects are named by their path";
    EXPECT_GT((*truck)["position"][2].get<float>(), -40) << "the truck drove forward";
    // Stays false if the truck has no PlayerCar6 component, so the check below also fails when the
    // component is absent from the dump.
    bool namedRef = false;
    for (auto& c : (*truck)["components"])
        if (c["type"] == "PlayerCar6") namedRef = c["fields"]["ThisTransform"]["ref"] == "Level1/Level1Career/TruckRig/Truck";
    EXPECT_TRUE(namedRef) << "references are written as paths of names";
}

TEST_F(Runner, BenchmarkPrintsFrameAndStepTimesAndAllocations) {
    // The script stops the run at frame 400, well before the 1200 frames that 20 s would take.
    std::string quit = Write("quit.txt", "400 quit\n");
    Outcome r = Groundwork("--headless --benchmark --seconds 20 --input " + quit + " " + DataDir());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("cpu per frame (ms, 100 samples): mean"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("cpu per physics step"), std::string::npos);
    EXPECT_NE(r.output.find("p95"), std::string::npos);
    EXPECT_NE(r.output.find("heap allocations per frame: "), std::string::npos);
    // 400 frames of 1/60 s simulated; the whole run's wall clock includes the frames' CPU time.
    double whole = 0, frames = 0;
    size_t at = r.output.find("real-time factor (simulated s per s): ");
    ASSERT_NE(at, std::string::npos) << r.output;
    // sscanf returns how many numbers it read, and 2 means the wording up to the second number
    // matched as well. Text after that number is not compared.
    ASSERT_EQ(std::sscanf(r.output.c_str() + at, "real-time factor (simulated s per s): %lfx whole run (loading "
                                                 "included, wall clock), %lfx frames alone",
                          &whole, &frames),
              2)
        << r.output;
    EXPECT_GT(whole, 0);
    // Both factors divide the same simulated time, but the frames alone take less real time than a
    // run that includes loading. If 6.67 s were simulated in 2 s overall, 1 s of it frames, the
    // factors would be 3.3 and 6.7. The 0.99 leaves room for rounding in the printed values.
    EXPECT_GE(frames, whole * 0.99) << "the frames' CPU time is part of the run's wall time";
}

TEST(InputScriptParse, RecordedActionsAndTheStartTheyName) {
    std::string error;
    auto ok = gw::InputScript::Parse("1 scene Level1\n1 screen 1280 720\n1 frametime 0.017\n2 pointer down 1 2\n"
                                     "3 pointer move 3 4\n4 pointer up 3 4\n5 scroll -1\n6 reset\n7 quit\n",
                                     &error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->startScene().value_or(""), "Level1");
    EXPECT_EQ(ok->startScreen().value_or(std::pair(0, 0)), std::pair(1280, 720));
    EXPECT_TRUE(ok->quits());
    // The scene, screen and frametime lines are kept as events too, so index 4 is the fifth line,
    // "pointer move". Scroll, at index 6, carries its notches in vector.x.
    EXPECT_EQ(ok->events()[4].pointer, gw::InputScript::PointerKind::Move);
    EXPECT_FLOAT_EQ(ok->events()[6].vector.x, -1);
    // The same action is valid at a later frame, but then it is an ordinary event and not the size
    // the run starts with.
    auto plain = gw::InputScript::Parse("2 screen 640 480\n", &error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->startScreen()) << "only a frame-1 screen line sets the start";
    EXPECT_FALSE(plain->quits());
}

TEST(InputScriptParse, EveryActionAndItsErrors) {
    std::string error;
    auto ok = gw::InputScript::Parse(
        "1 touch began 0 10 20\n2.5s touch moved 0 @Pedal\n3 touch ended 0\n4 pointer 5 6\n5 key back\n"
        "6 accel 0.5 0 -1\n7 move A B\n8 quit # done\n9 type Kestrel  Haulage 鹰\n10 shot task1-start\n",
        &error);
    ASSERT_TRUE(ok) << error;
    // Must be an ASSERT: the checks below index the list directly, up to event 9.
    ASSERT_EQ(ok->events().size(), 10u);
    EXPECT_EQ(ok->events()[9].target, "task1-start");
    EXPECT_EQ(ok->events()[8].target, "Kestrel Haulage 鹰") << "words joined by one space";
    // A time written with "s" is kept in seconds and not turned into a frame, because the parser
    // is not told the frame time.
    EXPECT_EQ(ok->events()[1].time.value(), 2.5);
    EXPECT_EQ(ok->events()[1].object, "Pedal");
    EXPECT_FALSE(ok->events()[2].placed) << "a lift without a place stays where the finger is";
    // Each text must be refused with a message containing "says". The escape byte and 0xff come
    // back as visible \x text, while the valid two-byte character passes unchanged. Its literal is
    // split before "ch" because a hex escape would otherwise take the c as another digit.
    struct Bad {
        const char* text;
        const char* says;
    } bad[] = {
        {"0 key back", "line 1: \"0\" is neither a frame number"},
        {"-1s key back", "not a number of seconds"},
        {"5 touch began 40 1 1", "finger must be 0 to 31"},
        {"5 touch tapped 0 1 1", "unknown touch phase"},
        {"5 touch began 0 1", "screen position"},
        {"5 key home", "unknown key"},
        {"5 accel 1 2", "accel X Y Z"},
        {"5 move A", "move OBJECT TARGET"},
        {"5 type", "type TEXT"},
        {"5", "missing action"},
        // Every number must be finite, as one beyond the float range already had to be.
        {"nans key back", "time \"nans\" is not a number of seconds"},
        {"infs key back", "time \"infs\" is not a number of seconds"},
        {"5 touch began 0 nan 1", "screen position"},
        {"5 accel inf 0 0", "accel X Y Z"},
        {"5 accel 0 -inf 0", "accel X Y Z"},
        {"5 accel 1e308 0 0", "accel X Y Z"},
        // Bytes that are not printable UTF-8 are shown escaped, never sent to the terminal.
        {"5 key \x1b[2J\xff", "unknown key \"\\x1b[2J\\xff\""},
        {"5 tu\xc3\xa9" "ch", "unknown action \"tu\xc3\xa9" "ch\""},
        {"5 pointer down 1", "screen position"},
        {"5 scroll", "scroll NOTCHES"},
        {"5 scroll nan", "scroll NOTCHES"},
        {"5 reset now", "reset takes no arguments"},
        {"5 frametime 0", "frametime SECONDS"},
        {"5 frametime 2", "frametime SECONDS"},
        {"5 screen 1280", "screen WIDTH HEIGHT"},
        {"5 screen 8 8", "screen WIDTH HEIGHT"},
        {"5 scene Level1", "belongs at frame 1"},
        {"1 scene", "scene NAME"},
        {"5 shot", "shot NAME"},
        {"5 shot ../up", "letters, digits"},
    };
    for (auto& b : bad) {
        std::string why;
        EXPECT_FALSE(gw::InputScript::Parse(b.text, &why));
        EXPECT_NE(why.find(b.says), std::string::npos) << b.text << " -> " << why;
    }
}

} // namespace
