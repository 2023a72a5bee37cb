// Level1 driven as a player drives it on the desktop: keys through the input translator
// press the pedals and the steering buttons. The run is recorded, and the recording replays
// headless to the very same end state. Built only with the desktop front end.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/StateDump.h"
#include "platform/desktop/InputTranslator.h"
#include "platform/input/InputRecorder.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

namespace fs = std::filesystem;

/// One leg of the drive: steer for a point on the ground at a speed, until the leg is done.
struct Leg {
    float x, z;
    float speed;             ///< m/s; 0: stop on the point
    const char* untilActive; ///< done once this object is active; nullptr: once the point is reached
};

/// The three tasks of Level1: park in the bay up the main street, roll the five road marks,
/// then turn into the cross street and park in its bay with the parcels on board.
const std::vector<Leg> kLevel1 = {
    {2.5f, 10, 0, "Task2Roll"},
    {0, 16, 3, nullptr}, {0, 20, 3, nullptr}, {0, 24, 3, nullptr}, {0, 28, 3, nullptr}, {0, 33, 3, nullptr},
    {-4, 41.5f, 2.5f, nullptr}, {-12, 42, 3, nullptr}, {-30, 42.5f, 0, "LevelCompMenu"},
};

/// A player at the keyboard: holds the gas, brake and steering keys the bindings name, from
/// what the truck does on screen each frame.
class KeyboardDriver {
public:
    KeyboardDriver(World& world, InputTranslator& input) : world_(world), input_(input) {}

    void Hold(SDL_Keycode key, bool down) {
        if (down == (held_.count(key) > 0)) return;
        down ? (void)held_.insert(key) : (void)held_.erase(key);
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        input_.Handle(e);
    }

    /// Before each frame: the keys for the current leg. Returns false when the drive is over.
    bool Drive(const std::vector<Leg>& legs) {
        if (leg_ >= legs.size()) return false;
        const Leg& leg = legs[leg_];
        GameObject* truck = world_.Find("Truck");
        if (!truck) return false;
        Vector3 p = truck->transform().position();
        Vector3 f = truck->transform().rotation() * Vector3{0, 0, 1};
        float speed = truck->GetComponent<Rigidbody>()->velocity().magnitude();
        float dx = leg.x - p.x, dz = leg.z - p.z;
        float distance = std::sqrt(dx * dx + dz * dz);
        float error = std::remainder(std::atan2(dx, dz) - std::atan2(f.x, f.z), 2 * float(M_PI)) * 180 / float(M_PI);
        bool arrived = distance < (leg.speed > 0 ? 2.0f : 1.0f);
        if (leg.untilActive ? world_.Find(leg.untilActive) != nullptr : arrived) {
            ++leg_;
            return true;
        }
        float want = arrived ? 0 : leg.speed > 0 ? leg.speed : std::min(4.0f, 0.6f * distance + 0.5f);
        // A key held while its pedal was hidden (a task menu) presses nothing: like a player,
        // let go and press again when the truck stands still.
        bool stuck = speed < 0.3f && world_.time().frameCount % 60 == 0;
        Hold(SDLK_UP, speed < want - 0.3f && !stuck);
        Hold(SDLK_DOWN, speed > want + 1.0f || (arrived && speed > 0.2f));
        // Letting go of a steering button lets the wheels run back straight; a button pressed
        // before they are straight fights that return, so wait for it as a player would.
        bool steer = distance > 1.5f;
        bool straight = WheelsStraight(*truck);
        Hold(SDLK_RIGHT, steer && error > 4 && (held_.count(SDLK_RIGHT) || straight));
        Hold(SDLK_LEFT, steer && error < -4 && (held_.count(SDLK_LEFT) || straight));
        return true;
    }
    size_t leg() const { return leg_; }

    /// The steering buttons' angle is back at zero (read from the control's fields).
    static bool WheelsStraight(GameObject& truck) {
        GameObject* rig = truck.transform().parent() ? &truck.transform().parent()->gameObject() : &truck;
        for (Component* c : rig->GetComponentsInChildren<Component>(true))
            if (const FieldInfo* f = c->typeInfo().name() == "SteerButtons6" ? c->typeInfo().FindField("SteerValue") : nullptr)
                return f->get(c).get<float>() == 0;
        return true;
    }

private:
    World& world_;
    InputTranslator& input_;
    std::set<SDL_Keycode> held_;
    size_t leg_ = 0;
};

class DesktopDrive : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gw-drive-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// A data folder where the player chose the steering buttons in the settings (the
    /// steering wheel, the default, is turned with the mouse, not keys).
    Options RunOptions(const std::string& data) const {
        fs::create_directories(dir / data);
        Preferences prefs(dir / data / Preferences::kFileName);
        prefs.SetInt("SteerID", 1);
        EXPECT_TRUE(prefs.Save());
        Options o;
        o.headless = true;
        o.contentDir = fs::path(GW_SOURCE_DIR) / "content";
        o.dataDir = dir / data;
        o.width = 1280;
        o.height = 720;
        o.digest = true;
        return o;
    }

    /// Plays Level1 with the keyboard driver at an uneven frame time, as a desktop does,
    /// writing the recording; returns the end state's digest line.
    std::string DriveAndRecord(const fs::path& recording, size_t& legsDone) {
        Options o = RunOptions("recorded");
        o.scene = "Level1";
        World world(WorldConfigFor(o));
        std::ostringstream err;
        EXPECT_TRUE(PrepareWorld(o, world, err) && LoadStartScene(o, world, err)) << err.str();
        std::string why;
        auto bindings = world.resources().Load<KeyBindings>(KeyBindings::kAsset, &why);
        EXPECT_TRUE(bindings) << why;
        auto input = InputTranslator::Create(world, {o.width, o.height, o.width, o.height}, *bindings, &why);
        auto recorder = InputRecorder::Open(recording, &why);
        EXPECT_TRUE(input && recorder) << why;
        world.input().SetRecorder(recorder.get());
        KeyboardDriver driver(world, *input);
        const float frameTimes[] = {1 / 60.0f, 1 / 58.0f, 1 / 61.0f, 1 / 45.0f, 1 / 60.0f, 1 / 75.0f};
        bool driving = true;
        for (uint64_t frame = 1; frame <= 60 * 120 && driving; ++frame) {
            if (frame == 10) driver.Hold(SDLK_RETURN, true);
            if (frame == 12) driver.Hold(SDLK_RETURN, false);
            if (frame > 30) driving = driver.Drive(kLevel1);
            float dt = frameTimes[frame % std::size(frameTimes)];
            recorder->FrameStarts(frame, dt, world.scenes().activeSceneName(), world.screenWidth(), world.screenHeight());
            world.Step(dt);
            input->AfterFrame();
        }
        // A few more seconds: the level completion menu writes the level's end.
        for (int i = 0; i < 180; ++i) {
            recorder->FrameStarts(world.time().frameCount + 1, 1 / 60.0f, world.scenes().activeSceneName(),
                                  world.screenWidth(), world.screenHeight());
            world.Step(1 / 60.0f);
            input->AfterFrame();
        }
        legsDone = driver.leg();
        world.input().SetRecorder(nullptr);
        world.OnSuspend();
        EXPECT_TRUE(recorder->Finish(world.time().frameCount, &why)) << why;
        return StateDump::DigestLine(world);
    }

    std::string Replay(const fs::path& recording, const std::string& data) {
        Options o = RunOptions(data);
        o.inputScript = recording;
        std::ostringstream out, err;
        EXPECT_EQ(HeadlessRunner::Run(o, out, err), 0) << err.str();
        std::string text = out.str();
        auto at = text.find("digest ");
        return at == std::string::npos ? text : text.substr(at, text.find('\n', at) - at);
    }

    fs::path dir;
};

TEST_F(DesktopDrive, KeyboardDriveOfLevel1ReplaysHeadlessToTheSameEndState) {
    const fs::path recording = dir / "level1-drive.txt";
    size_t legs = 0;
    std::string recorded = DriveAndRecord(recording, legs);
    EXPECT_EQ(legs, kLevel1.size()) << "the drive did not finish Level1";
    if (const char* keep = std::getenv("GW_KEEP_DRIVE")) fs::copy_file(recording, keep, fs::copy_options::overwrite_existing);

    std::string first = Replay(recording, "replay1");
    std::string second = Replay(recording, "replay2");
    EXPECT_EQ(first, recorded);
    EXPECT_EQ(second, recorded);
    Preferences prefs(dir / "replay1" / Preferences::kFileName);
    ASSERT_EQ(prefs.Load(), Preferences::LoadResult::Loaded);
    EXPECT_EQ(prefs.GetInt("Level1", -1), 99) << "the replay completes the level";
}

} // namespace

} // namespace gw
