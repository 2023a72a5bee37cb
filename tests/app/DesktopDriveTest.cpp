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
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/StateDump.h"
#include "platform/desktop/InputTranslator.h"
#include "platform/input/InputRecorder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/PlayerCar6.h"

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
    {-4, 41.5f, 2.5f, nullptr}, {-12, 42, 3, nullptr}, {-42, 42.5f, 0, "LevelCompMenu"},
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
        SceneObject* truck = world_.Find("Truck");
        if (!truck) return false;
        Vector3 p = truck->transform().position();
        Vector3 f = truck->transform().rotation() * Vector3{0, 0, 1};
        float speed = truck->GetComponent<RigidBody>()->velocity().magnitude();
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
    static bool WheelsStraight(SceneObject& truck) {
        SceneObject* rig = truck.transform().parent() ? &truck.transform().parent()->sceneObject() : &truck;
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
    Options RunOptions(const std::string& data, int steerId = 1) const {
        fs::create_directories(dir / data);
        Preferences prefs(dir / data / Preferences::kFileName);
        prefs.SetInt("SteerID", steerId);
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

/// Level1 played at the keyboard, without a recording, at 60 frames per second.
struct KeyboardSession {
    explicit KeyboardSession(Options o) : options(WithLevel1(std::move(o))), world(WorldConfigFor(options)) {
        std::ostringstream err;
        if (!PrepareWorld(options, world, err) || !LoadStartScene(options, world, err)) {
            why = err.str();
            return;
        }
        auto bindings = world.resources().Load<KeyBindings>(KeyBindings::kAsset, &why);
        if (bindings)
            input = InputTranslator::Create(world, {options.width, options.height, options.width, options.height},
                                            *bindings, &why);
        if (input) driver = std::make_unique<KeyboardDriver>(world, *input);
    }
    static Options WithLevel1(Options o) {
        o.scene = "Level1";
        return o;
    }
    void Step() {
        world.Step(1 / 60.0f);
        input->AfterFrame();
    }
    /// Frame `frame` of the drive: the level's PLAY by Return, then the legs. False once done.
    bool Frame(uint64_t frame, const std::vector<Leg>& legs) {
        if (frame == 10) driver->Hold(SDLK_RETURN, true);
        if (frame == 12) driver->Hold(SDLK_RETURN, false);
        bool driving = frame <= 30 || driver->Drive(legs);
        Step();
        return driving;
    }

    Options options;
    World world;
    std::string why;
    std::unique_ptr<InputTranslator> input;
    std::unique_ptr<KeyboardDriver> driver;
};

/// Level1's cargo route driven as a hurried newcomer drives it: full throttle up the main
/// street, a hard stop before the lights, the left turn at the lights at full lock with the
/// parcels on the bed, and a hard stop in the bay.
const std::vector<Leg> kHurriedLevel1 = {
    {2.5f, 10, 0, "Task2Roll"},
    {0, 16, 3, nullptr}, {0, 20, 3, nullptr}, {0, 24, 3, nullptr}, {0, 28, 3, nullptr}, {0, 33, 3, nullptr},
    {0, 36, 0, nullptr},
    {-4, 41.5f, 4.2f, nullptr}, {-12, 42, 5, nullptr}, {-42, 42.5f, 0, "LevelCompMenu"},
};

/// Where the camera, the collider it is in and the truck are, for a failure message.
std::string DebugWhere(World& world, Collider& c, SceneObject& cam) {
    auto str = [](Vector3 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")"; };
    std::string s = ": camera at " + str(cam.transform().position()) + ", collider's object at " + str(c.transform().position());
    if (SceneObject* t = world.Find("Truck")) s += ", truck at " + str(t->transform().position());
    return s;
}

TEST_F(DesktopDrive, OnTheCargoRouteTheChaseCameraIsNeverInsideAColliderAndTheLoadedTruckStaysUpright) {
    // The default steering: the drawn wheel, turned by the arrow keys.
    KeyboardSession run(RunOptions("camera", 0));
    ASSERT_TRUE(run.input) << run.why;
    World& world = run.world;
    KeyboardDriver& driver = *run.driver;
    auto& physics = *world.findSystem<PhysicsWorld>();
    SceneObject* camera = world.Find("MainCamera");
    ASSERT_TRUE(camera);
    float lowestUp = 1;
    int inside = 0;
    std::string firstInside;
    bool driving = true;
    for (uint64_t frame = 1; frame <= 60 * 120 && driving; ++frame) {
        driving = run.Frame(frame, kHurriedLevel1);
        // The near plane sits 0.3 ahead of the camera: a point of it inside a solid collider
        // is a view from inside that collider.
        camera = world.Find("MainCamera");
        ASSERT_TRUE(camera && world.scenes().activeSceneName() == "Level1") << "Level1 left at frame " << frame;
        for (Collider* c : physics.OverlapSphere(camera->transform().position(), 0.3f))
            if (!c->isTrigger && inside++ == 0)
                firstInside = c->sceneObject().name() + " at frame " + std::to_string(frame) + DebugWhere(world, *c, *camera);
        if (SceneObject* truck = world.Find("Truck"))
            lowestUp = std::min(lowestUp, (truck->transform().rotation() * Vector3::up()).y);
    }
    EXPECT_EQ(driver.leg(), kHurriedLevel1.size()) << "the hurried drive did not finish Level1";
    EXPECT_EQ(inside, 0) << "the camera was inside a collider in " << inside << " frames, first " << firstInside;
    EXPECT_GT(lowestUp, 0.9f) << "the truck rolled more than 25 degrees";
}

TEST_F(DesktopDrive, TheLoadedTruckHeldAtFullLockWithTheGasDownStaysUpright) {
    // The worst a newcomer does at the lights: the parcels on board, gas and full left lock
    // held together for a whole circle and more.
    KeyboardSession run(RunOptions("roll", 0));
    ASSERT_TRUE(run.input) << run.why;
    World& world = run.world;
    KeyboardDriver& driver = *run.driver;
    const std::vector<Leg> toTheLights(kHurriedLevel1.begin(), kHurriedLevel1.begin() + 7);
    for (uint64_t frame = 1; frame <= 60 * 60 && run.Frame(frame, toTheLights); ++frame) {
    }
    ASSERT_EQ(driver.leg(), toTheLights.size()) << "the truck did not reach the lights";
    SceneObject* parcels = world.Find("Parcels");
    ASSERT_TRUE(parcels && parcels->activeInHierarchy()) << "the parcels are on board";
    driver.Hold(SDLK_RETURN, true);  // the third briefing's OK
    run.Step();
    driver.Hold(SDLK_RETURN, false);
    for (int i = 0; i < 30; ++i) run.Step();
    driver.Hold(SDLK_LEFT, true);
    driver.Hold(SDLK_UP, true);
    float lowestUp = 1, fastest = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        run.Step();
        SceneObject* truck = world.Find("Truck");
        ASSERT_TRUE(truck);
        lowestUp = std::min(lowestUp, (truck->transform().rotation() * Vector3::up()).y);
        fastest = std::max(fastest, truck->GetComponent<RigidBody>()->velocity().magnitude());
    }
    EXPECT_GT(lowestUp, 0.9f) << "rolled more than 25 degrees at up to " << fastest << " m/s";
}

TEST_F(DesktopDrive, SteeringKeysTapHoldAndLetGoAsAPlayerExpects) {
    // The truck standing at Level1's start, steered by keys with each keyboard-driven control:
    // a 0.2 s tap turns the wheels a measurable amount, a key held turns them to full lock
    // within a second and keeps them there, and letting go brings them straight without
    // swinging past the centre. Taps in quick succession (left, right, left) each turn the
    // wheels the way pressed rather than being eaten by the return of the one before.
    struct Case { int steerId; const char* control; };
    for (const Case& c : {Case{0, "steering wheel"}, Case{1, "steering buttons"}}) {
        SCOPED_TRACE(c.control);
        KeyboardSession run(RunOptions(std::string("keys") + std::to_string(c.steerId), c.steerId));
        ASSERT_TRUE(run.input) << run.why;
        for (uint64_t frame = 1; frame <= 60; ++frame) run.Frame(frame, {});
        SceneObject* truck = run.world.Find("Truck");
        ASSERT_TRUE(truck);
        auto* car = truck->GetComponentInParent<PlayerCar6>();
        ASSERT_TRUE(car && car->WheelsForSteer.size() >= 2);
        auto angle = [&] { return car->WheelsForSteer[0]->steerAngle; };
        auto hold = [&](SDL_Keycode key, int frames) {
            run.driver->Hold(key, true);
            for (int i = 0; i < frames; ++i) run.Step();
            run.driver->Hold(key, false);
        };
        ASSERT_EQ(angle(), 0.0f);
        hold(SDLK_RIGHT, 12);
        float tapped = angle();
        EXPECT_GT(std::abs(tapped), 5.0f) << "a 0.2 s tap turned the wheels " << tapped << " degrees";
        for (int i = 0; i < 60; ++i) run.Step();
        EXPECT_EQ(angle(), 0.0f) << "a second after the tap the wheels are straight";

        // Quick corrections: each tap turns the way pressed, though the last one's return is
        // still running.
        for (SDL_Keycode key : {SDLK_LEFT, SDLK_RIGHT, SDLK_LEFT}) {
            float before = angle();
            hold(key, 12);
            float turned = angle() - before;
            EXPECT_GT(key == SDLK_RIGHT ? turned : -turned, 5.0f)
                << "a tap turned the wheels " << turned << " degrees from " << before;
        }
        for (int i = 0; i < 90; ++i) run.Step();

        // Held: full lock within a second, kept while held.
        run.driver->Hold(SDLK_LEFT, true);
        float full = 0;
        int framesToFull = -1;
        for (int i = 0; i < 120; ++i) {
            run.Step();
            full = std::max(full, std::abs(angle()));
            if (framesToFull < 0 && std::abs(angle()) >= 34.9f) framesToFull = i + 1;
        }
        EXPECT_GE(framesToFull, 0) << "held two seconds, the lock reached only " << full;
        EXPECT_LE(framesToFull, 60) << "full lock took " << framesToFull << " frames";
        EXPECT_GE(std::abs(angle()), 34.9f) << "the lock is kept while the key is held";
        float sideHeld = angle() > 0 ? 1.0f : -1.0f;
        run.driver->Hold(SDLK_LEFT, false);
        float worstPast = 0;
        for (int i = 0; i < 90; ++i) {
            run.Step();
            worstPast = std::max(worstPast, -angle() * sideHeld);
        }
        EXPECT_EQ(worstPast, 0.0f) << "the wheels swung past the centre after the release";
        EXPECT_EQ(angle(), 0.0f) << "a second and a half after the release the wheels are straight";
    }
}

TEST_F(DesktopDrive, WithNoPedalDownTheLevelsVehiclesSlowAsATruckDoes) {
    // Each level's driven road vehicle brought to 10 m/s with the gas key from its start, then
    // left to roll with no pedal: engine braking and rolling resistance take a few metres per
    // second off in a few seconds, so it stops within a few lengths of its bay rather than
    // rolling on through it, yet rolls on clearly, not halting as if braked.
    struct Row {
        const char* level;
        const char* vehicle;
    } rows[] = {{"Level1", "Truck"}, {"Level3", "CraneTruckMDM"}, {"Level5", "CementMixer"}, {"Level6", "RecoveryTruckSDM"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        Options o = RunOptions(std::string("coast-") + r.level, 0);
        o.scene = r.level;
        World world(WorldConfigFor(o));
        std::ostringstream err;
        ASSERT_TRUE(PrepareWorld(o, world, err) && LoadStartScene(o, world, err)) << err.str();
        std::string why;
        auto bindings = world.resources().Load<KeyBindings>(KeyBindings::kAsset, &why);
        ASSERT_TRUE(bindings) << why;
        auto input = InputTranslator::Create(world, {o.width, o.height, o.width, o.height}, *bindings, &why);
        ASSERT_TRUE(input) << why;
        KeyboardDriver driver(world, *input);
        auto step = [&] {
            world.Step(1 / 60.0f);
            input->AfterFrame();
        };
        // PLAY, then the briefings, each closed by Return.
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < 30; ++i) step();
            driver.Hold(SDLK_RETURN, true);
            step();
            step();
            driver.Hold(SDLK_RETURN, false);
        }
        for (int i = 0; i < 60; ++i) step();
        SceneObject* object = world.Find(r.vehicle);
        PlayerCar6* car = object ? object->GetComponent<PlayerCar6>() : nullptr;
        ASSERT_TRUE(car && car->ThisRigidBody && !car->StopOperating) << r.vehicle << " is not being driven";
        RigidBody* body = car->ThisRigidBody;
        driver.Hold(SDLK_UP, true);
        for (int i = 0; i < 60 * 30 && body->velocity().magnitude() < 10; ++i) step();
        driver.Hold(SDLK_UP, false);
        ASSERT_GE(body->velocity().magnitude(), 10.0f);
        Vector3 start = body->position();
        int frames = 0;
        for (; frames < 60 * 40 && body->velocity().magnitude() > 0.3f; ++frames) {
            step();
            if (frames == 60 * 3 - 1) {
                EXPECT_LT(body->velocity().magnitude(), 7.0f) << "lost less than 3 m/s in the first 3 s";
            }
        }
        float distance = (body->position() - start).magnitude();
        EXPECT_LT(frames, 60 * 40) << "still rolling after 40 s";
        EXPECT_LE(distance, 40.0f) << "coasted " << distance << " m from 10 m/s";
        EXPECT_GE(distance, 10.0f) << "stopped within " << distance << " m as if braked";
    }
}

} // namespace

} // namespace gw
