// The lifting levels played in the game's own world from input scripts that press the real
// buttons and hold the crane's real thumbs by object name, from a fresh data folder to the
// level completion menu.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "career/DualMachTask6.h"
#include "persist/LevelSaveFile.h"
#include "platform/render/Renderer.h"
#include "platform/scene/InputScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "vehicles/PlayerCar6.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 0.02f;

class LiftingLevel : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("gw-lifting-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
        fs::create_directories(data);
    }
    void TearDown() override {
        world.reset();
        fs::remove_all(data);
    }
    /// A new run of the game on the data folder, in `scene`, fed by a script of
    /// tests/career/playthrough.
    void Open(const std::string& scene, const std::string& scriptFile) {
        if (world) world->prefs().Save();
        world.reset();
        world = careertest::OpenGameWorld(data);
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow(scene, &error)) << error;
        script = InputScript::Load(fs::path(GW_SOURCE_DIR) / "tests/career/playthrough" / scriptFile, &error);
        ASSERT_TRUE(script) << error;
    }
    /// Runs frames fed by the script until it is done or `frames` have run.
    void Run(uint64_t frames) {
        std::string error;
        while (world->time().frameCount < frames) {
            ASSERT_TRUE(script->Feed(*world, &error)) << error;
            world->Step(kFrame);
        }
    }
    bool Shown(const char* name) const { return world->Find(name) != nullptr; }

    fs::path data;
    std::unique_ptr<World> world;
    std::optional<InputScript> script;
};

TEST_F(LiftingLevel, Level2WithTheTowerCraneFromAFreshStartToItsCompletionMenu) {
    Open("Level2", "level2.txt");
    Run(1400);
    EXPECT_EQ(world->prefs().GetInt("Level2", -1), 0) << "still the pipes";
    ASSERT_NE(world->Find("Pipe0"), nullptr);
    Vector3 bay = world->Find("Pipe0")->transform().position();
    EXPECT_NEAR(bay.x, 1.7365f, 1e-3f) << "set down exactly at its bay";
    EXPECT_NEAR(bay.y, 1.2f, 1e-3f);
    EXPECT_EQ(world->Find("Pipe0")->transform().parent(), nullptr) << "off the hook";
    EXPECT_TRUE(Shown("PipeBay1")) << "the second bay is highlighted";
    EXPECT_FALSE(Shown("PipeBay0"));
    Run(6000);
    ASSERT_TRUE(script->finished()) << "the script ran to its end";
    EXPECT_TRUE(Shown("LevelCompMenu"));
    EXPECT_TRUE(Shown("WallSection")) << "the block was swapped for the finished wall";
    EXPECT_FALSE(Shown("ConcreteBlock"));
    Preferences& prefs = world->prefs();
    EXPECT_EQ(prefs.GetInt("Money", -1), 1500 + 1800 + 2500) << "no pause menu: no starting balance";
    EXPECT_EQ(prefs.GetInt("Level2", -1), 99);
    EXPECT_EQ(prefs.GetInt("Level2DoneOnce", -1), 1);
    EXPECT_EQ(prefs.GetInt("SavedLevel", -1), 31);
    // Six loads saved with their poses, and the wall section and the block it replaced.
    EXPECT_EQ(fs::file_size(data / "Level2.dat"), 342u + 28 * 6 + 4 * 2);
    auto saved = persist::LevelSaveFile::Load(data / "Level2.dat");
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved.value().EnabDisabObjectsStatus, (std::vector<int32_t>{1, 0}));
}

// The tower crane as its work view shows it: from high beyond the hook, looking in at the
// mast, so the trolley's in and out run up and down the screen, and the slew words on the pad
// name the way the hook goes on the screen. From the start, LEFT once did nothing at all (the
// slew stopped at 0) and RIGHT swung the hook to the screen's left.
TEST_F(LiftingLevel, Level2sWorkViewLooksDownOnTheHookAndItsSlewWordsMatchTheScreen) {
    for (const char* toward : {"SlewTrolleyLeft", "SlewTrolleyRight"}) {
        SCOPED_TRACE(toward);
        world.reset();
        fs::remove_all(data);
        world = careertest::OpenGameWorld(data);
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow("Level2", &error)) << error;
        script = InputScript::Parse(std::string("10 touch began 0 @PlayButton\n11 touch ended 0\n"
                                                "40 touch began 0 @CloseBriefing1\n41 touch ended 0\n"
                                                "150 touch began 1 @SlewTrolleyThumb\n152 touch moved 1 @") +
                                        toward + "\n250 touch ended 1\n",
                                    &error);
        ASSERT_TRUE(script) << error;
        Run(150);
        const Transform& hook = world->Find("HookBlock")->transform();
        const Transform& camera = world->Find("MainCamera")->transform();
        EXPECT_GT(camera.position().y - hook.position().y, 10.0f) << "the view looks down on the hook";
        const Vector3 from = hook.position(), right = camera.right();
        Run(400);
        const float across = Vector3::Dot(hook.position() - from, right);
        if (std::string_view(toward) == "SlewTrolleyLeft")
            EXPECT_LT(across, -2.0f) << "the hook went to the screen's left";
        else
            EXPECT_GT(across, 2.0f) << "the hook went to the screen's right";
    }
}

/// Level3 runs on the crane truck; the debug moves in its scripts stand in for the drives
/// between sites (the truck, its hook stowed over the bed, and the rope laid out again).
class CraneTruckLevel : public LiftingLevel {
protected:
    Vector3 At(const char* name) const { return world->Find(name)->transform().position(); }
    /// Any object by name, switched off or not (a placement point is off once used).
    Vector3 AtAny(std::string_view name) const {
        for (const auto& o : world->objects())
            if (o->name() == name) return o->transform().position();
        ADD_FAILURE() << "no object " << name;
        return {};
    }
    DualMachTask6& Task(const char* name) const { return *world->Find(name)->GetComponent<DualMachTask6>(); }
};

// Each crane site's loads lie beside its white stand, clear of a truck driven onto it (its
// half-width and 0.4 m either way, the stand's lines), where they wait and where their pads
// set them down: a pipe or beam lying across the stand's edge once stopped the truck short
// of it, and one set down across it pinned the truck when it drove off.
TEST_F(CraneTruckLevel, Level3LoadsLieClearOfTheStandsTheTruckStopsOn) {
    world = careertest::OpenGameWorld(data);
    std::string error;
    ASSERT_TRUE(world->scenes().LoadSceneNow("Level3", &error)) << error;
    const SceneObject* truck = world->Find("CraneTruckMDM");
    ASSERT_NE(truck, nullptr);
    const float clear = truck->GetComponent<BoxCollider>()->size.x / 2 + 0.4f;
    // How far the load's solid box lies from the stand's line, with the load at `at` (its
    // own pose, or a pad's: a pad sets the load down on its own position and rotation).
    auto clearance = [](const Transform& stand, const Transform& load, const Transform& at) {
        float nearest = 1e9f;
        for (int c = 0; c < load.childCount(); ++c) {
            const BoxCollider* box = load.GetChild(c)->sceneObject().GetComponent<BoxCollider>();
            if (!box || box->isTrigger) continue;
            float lowest = 1e9f, highest = -1e9f;
            const Vector3 h = box->size / 2;
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 local = box->center + Vector3{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y,
                                                            corner & 4 ? h.z : -h.z};
                const Vector3 onLoad = load.InverseTransformPoint(box->transform().TransformPoint(local));
                const float across = stand.InverseTransformPoint(at.TransformPoint(onLoad)).x;
                nearest = std::min(nearest, std::abs(across));
                lowest = std::min(lowest, across);
                highest = std::max(highest, across);
            }
            if (lowest < 0 && highest > 0) return 0.0f;  // across the line
        }
        return nearest;
    };
    int sites = 0, loads = 0;
    for (const auto& object : world->objects()) {
        const DualMachTask6* task = object->GetComponent<DualMachTask6>();
        if (!task || !task->LiftObjectsHolder || !task->PlacementPointHolder) continue;
        const Transform* stand = nullptr;
        for (int i = 0; i < object->transform().childCount(); ++i)
            if (object->transform().GetChild(i)->sceneObject().name().rfind("CraneStand", 0) == 0)
                stand = object->transform().GetChild(i);
        ASSERT_NE(stand, nullptr) << object->name() << " has no stand";
        ++sites;
        const Transform& holder = *task->LiftObjectsHolder;
        const Transform& pads = *task->PlacementPointHolder;
        ASSERT_EQ(holder.childCount(), pads.childCount()) << object->name();
        for (int i = 0; i < holder.childCount(); ++i, ++loads) {
            const Transform& load = *holder.GetChild(i);
            const Transform& pad = *pads.GetChild(i);
            EXPECT_GE(clearance(*stand, load, load), clear) << load.sceneObject().name() << " waits on "
                                                            << stand->sceneObject().name();
            EXPECT_GE(clearance(*stand, load, pad), clear) << load.sceneObject().name() << " set down by "
                                                           << pad.sceneObject().name() << " reaches onto "
                                                           << stand->sceneObject().name();
        }
    }
    EXPECT_EQ(sites, 5);
    EXPECT_EQ(loads, 8);
}

// Where Level3's road crosses the river the asphalt is drawn over the water: the water's
// surface once stood above the road's, and the road looked flooded where the truck drove.
TEST_F(CraneTruckLevel, Level3RoadRunsOverTheRiverItCrosses) {
    world = careertest::OpenGameWorld(data);
    std::string error;
    ASSERT_TRUE(world->scenes().LoadSceneNow("Level3", &error)) << error;
    struct Slab {
        float minX, maxX, minZ, maxZ, top;
    };
    auto slab = [](const SceneObject& o) {
        const Renderer& r = *o.GetComponent<Renderer>();
        Slab s{1e9f, -1e9f, 1e9f, -1e9f, -1e9f};
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 h = r.size / 2;
            const Vector3 p = o.transform().TransformPoint(
                r.center + Vector3{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z});
            s = {std::min(s.minX, p.x), std::max(s.maxX, p.x), std::min(s.minZ, p.z), std::max(s.maxZ, p.z),
                 std::max(s.top, p.y)};
        }
        return s;
    };
    std::vector<Slab> roads, rivers;
    for (const auto& o : world->objects()) {
        if (!o->GetComponent<Renderer>()) continue;
        if (o->name() == "Road") roads.push_back(slab(*o));
        if (o->name() == "River") rivers.push_back(slab(*o));
    }
    ASSERT_FALSE(rivers.empty());
    int crossings = 0;
    for (const Slab& river : rivers)
        for (const Slab& road : roads) {
            if (river.maxX <= road.minX || road.maxX <= river.minX || river.maxZ <= road.minZ || road.maxZ <= river.minZ)
                continue;
            ++crossings;
            EXPECT_GT(road.top, river.top + 0.002f) << "the water is drawn over the road";
        }
    EXPECT_GE(crossings, 1) << "the last drive crosses the river";
}

TEST_F(CraneTruckLevel, Level3FromAFreshStartToItsCompletionMenu) {
    Open("Level3", "level3.txt");
    Run(1300);
    ASSERT_TRUE(Shown("HookTargetSymbol")) << "the pipe on the hook, on its way to the pad";
    Vector3 symbol = At("HookTargetSymbol"), hook = At("HookPoint");
    EXPECT_LT(symbol.y, 0.1f) << "the target symbol lies on the ground";
    EXPECT_NEAR(symbol.x, hook.x, 0.01f) << "under the hook";
    EXPECT_NEAR(symbol.z, hook.z, 0.01f);
    Run(1460);
    EXPECT_EQ(world->prefs().GetInt("Level3", -1), 2) << "the culvert task done: the level goes on with the next";
    ASSERT_TRUE(Shown("CulvertPipe"));
    EXPECT_LT((At("CulvertPipe") - AtAny("CulvertPad")).magnitude(), 1e-3f) << "set down exactly on its pad";
    // Driven on to the next site (task 3, done), the crane truck has folded its crane back to
    // its travel position: the boom lies back on its rest over the bed, turned straight.
    Run(1700);
    EXPECT_EQ(world->prefs().GetInt("Level3", -1), 3);
    EXPECT_LT(Quaternion::Angle(world->Find("BoomHolder")->transform().localRotation(), Quaternion::identity()), 1.0f)
        << "the boom is still raised on the drive to the next site";
    EXPECT_LT(Quaternion::Angle(world->Find("CraneBase")->transform().localRotation(), Quaternion::identity()), 1.0f)
        << "the crane is still turned on the drive to the next site";
    Run(8880);
    EXPECT_EQ(world->prefs().GetInt("Level3", -1), 10) << "the last task";
    // Task 10 of Level3 starts with the boom raised nearly upright.
    EXPECT_GT(At("BoomTip").y, At("BoomHolder").y + 4.0f);
    Run(11000);
    ASSERT_TRUE(script->finished()) << "the script ran to its end";
    EXPECT_TRUE(Shown("LevelCompMenu"));
    EXPECT_LT((At("SluiceBlock") - AtAny("SluicePad")).magnitude(), 1e-3f);
    Preferences& prefs = world->prefs();
    EXPECT_EQ(prefs.GetInt("Money", -1), 800 + 1500 + 900 + 2000 + 900 + 2200 + 1000 + 2200 + 1000 + 1100 + 3000);
    EXPECT_EQ(prefs.GetInt("Level3", -1), 99);
    EXPECT_EQ(prefs.GetInt("Level3DoneOnce", -1), 1);
    EXPECT_EQ(prefs.GetInt("SavedLevel", -1), 31);
    // The eight loads and the truck with their poses; nothing is swapped in this level.
    EXPECT_EQ(fs::file_size(data / "Level3.dat"), 342u + 28 * 9 + 4 * 0);
}

TEST_F(CraneTruckLevel, QuitWhileTheCraneWindsUpAndTheTaskCanBeFinishedWhenTakenUpAgain) {
    Open("Level3", "quit-in-level3.txt");
    Run(1180);
    Vector3 resting = world->Find("CulvertPipeGuideMark")->transform().position();
    EXPECT_TRUE(Task("Task2Culvert").WindingUp()) << "back to driving, the crane still folding";
    EXPECT_FALSE(Shown("SwitchMachineButton"));
    EXPECT_FALSE(Shown("HookPoint")) << "the pipe went back where it was taken";
    Run(1190);
    ASSERT_TRUE(script->finished());

    Open("Level3", "resume-level3.txt");
    Run(5);
    EXPECT_LT(Vector3::Distance(At("CraneTruckMDM"), AtAny("ParkingBay1")), 1.0f)
        << "the truck goes on from the bay where task 1 ended, not from the depot";
    EXPECT_EQ(world->prefs().GetInt("Level3", -1), 1) << "task 2 again";
    EXPECT_TRUE(Shown("TaskStartMenu2"));
    EXPECT_TRUE(Shown("SwitchMachineButton")) << "no switch left hidden by the wind-up";
    EXPECT_FALSE(Task("Task2Culvert").WindingUp());
    EXPECT_FALSE(world->Find("CraneTruckMDM")->GetComponent<PlayerCar6>()->StopOperating) << "the truck drives";
    EXPECT_LT((At("CulvertPipe") - resting).magnitude(), 1e-3f) << "the pipe waits where it lay";
    EXPECT_TRUE(Shown("CulvertPipeGuideMark"));
    Run(29);  // the script's debug move takes the truck on at frame 30
    const Vector3 hook = At("HookBlock"), tip = At("BoomTip");
    EXPECT_LT(Vector2::Distance({hook.x, hook.z}, {tip.x, tip.z}), 0.3f) << "its hook came along, under the tip";
    EXPECT_LT(world->Find("HookBlock")->GetComponent<RigidBody>()->velocity().magnitude(), 0.5f) << "hanging still";
    Run(1420);
    ASSERT_TRUE(script->finished());
    EXPECT_EQ(world->prefs().GetInt("Money", -1), 800 + 1500) << "the culvert task paid once it was finished";
    EXPECT_EQ(world->prefs().GetInt("Level3", -1), 2) << "and the level went on";
    EXPECT_LT((At("CulvertPipe") - AtAny("CulvertPad")).magnitude(), 1e-3f);
}

TEST_F(CraneTruckLevel, TakenUpAgainInTaskTenTheRaisedBoomWorksOnFromWhereItIs) {
    Open("Level3", "level3-task10.txt");
    world->prefs().SetInt("Level3", 10);
    Open("Level3", "level3-task10.txt");
    auto fromRaised = [&] {
        return Quaternion::Angle(world->Find("BoomHolder")->transform().localRotation(), Quaternion::Euler({-80, 0, 0}));
    };
    Run(90);
    EXPECT_LT(fromRaised(), 0.01f) << "the last task starts with the boom raised";
    Run(160);
    EXPECT_LT(fromRaised(), 0.01f) << "held UP: it stays at the top of its range";
    Run(260);
    EXPECT_NEAR(fromRaised(), 10, 0.5f) << "held DOWN for a second: 10 degrees lower";
}

TEST_F(CraneTruckLevel, TakenUpAgainInTaskTenTheHookHangsStillUnderTheRaisedBoom) {
    Open("Level3", "level3-task10.txt");
    world->prefs().SetInt("Level3", 10);
    Open("Level3", "level3-task10.txt");
    Run(1);
    const Vector3 first = At("HookBlock");
    float highest = first.y, fastest = 0;
    Vector3 last = first;
    while (world->time().frameCount < 100) {  // the crane is taken at frame 60
        Run(world->time().frameCount + 1);
        const Vector3 now = At("HookBlock");
        highest = std::max(highest, now.y);
        fastest = std::max(fastest, Vector3::Distance(now, last) / kFrame);
        last = now;
    }
    EXPECT_LT(highest - first.y, 0.05f) << "the raised boom does not yank the hook up";
    EXPECT_LT(fastest, 2.0f) << "m/s: the hook settles on its rope, it does not swing about";
    const Vector3 tip = At("BoomTip");
    EXPECT_LT(Vector2::Distance({last.x, last.z}, {tip.x, tip.z}), 0.3f) << "it hangs under the boom's tip";
    EXPECT_LT(last.y, tip.y);
}

} // namespace
} // namespace gw
