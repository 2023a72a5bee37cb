// Hooks on long ropes, Level2's tower crane and the crane truck in the machine yard: after
// the jib slews or the trolley runs and stops, the hook swings back under the point it hangs
// from and settles, and the rope hangs nearly straight meanwhile instead of whipping into
// bends.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "GameWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Rope.h"
#include "platform/scene/InputScript.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 0.02f;

class HookSwing : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("gw-hookswing-" + std::to_string(::getpid()));
        fs::remove_all(data);
    }
    void TearDown() override {
        world.reset();
        fs::remove_all(data);
    }
    /// Metres of the widest bend: the farthest a link's centre is from the straight line
    /// between the trolley's sheave and the hook.
    float Bend() const {
        Vector3 s = sheave->transform().position(), d = hook->transform().position() - s;
        float bend = 0;
        for (int k = 0; k < rope->linkCount(); ++k) {
            Vector3 p = rope->link(k).transform().position() - s;
            bend = std::max(bend, (p - d * (Vector3::Dot(p, d) / d.sqrMagnitude())).magnitude());
        }
        return bend;
    }
    /// Metres the hook hangs aside of the sheave, measured along `along` (a unit ground
    /// direction) and in all.
    Vector2 Aside(Vector3 along) const {
        Vector3 off = hook->transform().position() - sheave->transform().position();
        off.y = 0;
        return {Vector3::Dot(off, along), off.magnitude()};
    }

    fs::path data;
    std::unique_ptr<World> world;
    SceneObject* hook = nullptr;
    SceneObject* sheave = nullptr;
    Rope* rope = nullptr;
};

TEST_F(HookSwing, ALongRopesHookSettlesUnderTheTrolleyAfterItStopsAndTheRopeHangsStraight) {
    // The crane's four-way thumb held toward a word for three seconds, then let go: the tower
    // crane's jib slewing at 10°/s (1.75 m/s at the trolley) and its trolley running out along
    // the jib; the hook lowered for a second first (about 12 m of rope, the hook in the air).
    // The crane truck in the machine yard: the boom raised for 6 s and telescoped out for 4,
    // the rope paid out for 5.4 s (over 5 m, the hook in the air), then the slew held.
    const std::string towerSetUp = "10 touch began 0 @PlayButton\n11 touch ended 0\n40 touch began 0 @CloseBriefing1\n41 touch ended 0\n"
                                   "60 touch began 2 @TowerHoistThumb\n62 touch moved 2 @TowerHoistLow\n110 touch ended 2\n";
    const std::string truckSetUp = "10 touch began 0 @NextMachineButton\n12 touch ended 0\n15 touch began 0 @NextMachineButton\n17 touch ended 0\n"
                                   "30 touch began 1 @CraneSlewLuffThumb\n32 touch moved 1 @CraneSlewLuffUp\n332 touch ended 1\n"
                                   "340 touch began 2 @CraneTelescopeThumb\n342 touch moved 2 @CraneTelescopeHigh\n542 touch ended 2\n"
                                   "550 touch began 3 @CraneHoistThumb\n552 touch moved 3 @CraneHoistLow\n822 touch ended 3\n";
    struct Row {
        const char* scene;
        const std::string* setUp;
        uint64_t from;          ///< the frame the thumb is held from, for 150 frames
        const char* thumb;
        const char* toward;
        const char* reelPoint;  ///< what the rope hangs from
        float longerThan;       ///< m of rope
    } rows[] = {
        {"Level2", &towerSetUp, 200, "SlewTrolleyThumb", "SlewTrolleyRight", "TrolleySheave", 11},
        {"Level2", &towerSetUp, 200, "SlewTrolleyThumb", "SlewTrolleyUp", "TrolleySheave", 11},
        {"MachineYard", &truckSetUp, 900, "CraneSlewLuffThumb", "CraneSlewLuffRight", "BoomTip", 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.scene) + " " + r.toward);
        fs::remove_all(data);
        world = careertest::OpenGameWorld(data);
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow(r.scene, &error)) << error;
        const uint64_t from = r.from, stop = r.from + 150;
        auto script = InputScript::Parse(*r.setUp + std::to_string(from) + " touch began 5 @" + r.thumb + "\n" +
                                             std::to_string(from + 2) + " touch moved 5 @" + r.toward + "\n" +
                                             std::to_string(stop) + " touch ended 5\n",
                                         &error);
        ASSERT_TRUE(script) << error;
        rope = world->Find("Hoist")->GetComponent<Rope>();
        hook = world->Find("HookBlock");
        sheave = world->Find(r.reelPoint);
        Vector3 sheaveAt;
        float widestBend = 0, backSwing = 0;
        Vector3 along;
        float settledAfter = -1;
        for (uint64_t frame = 1; frame <= stop + 500; ++frame) {
            ASSERT_TRUE(script->Feed(*world, &error)) << error;
            world->Step(kFrame);
            if (frame < from) continue;
            if (frame == from) {
                sheaveAt = sheave->transform().position();
                EXPECT_GT(rope->length(), r.longerThan) << "a long rope";
                EXPECT_GT(hook->transform().position().y, 2.0f) << "the hook in the air";
            }
            widestBend = std::max(widestBend, Bend());
            if (frame == stop) {
                // The way the trolley went: the hook trails it, then swings back.
                along = sheave->transform().position() - sheaveAt;
                along.y = 0;
                ASSERT_GT(along.magnitude(), 1.0f) << "the trolley moved";
                along = along.normalized();
            }
            if (frame <= stop) continue;
            Vector2 aside = Aside(along);
            backSwing = std::max(backSwing, aside.x);  // past the sheave, ahead of it
            bool still = aside.y < 0.15f && hook->GetComponent<RigidBody>()->velocity().magnitude() < 0.1f;
            if (still && settledAfter < 0) settledAfter = static_cast<float>(frame - stop) * kFrame;
            if (!still) settledAfter = -1;
        }
        EXPECT_GE(settledAfter, 0.0f) << "still swinging 10 s after the stop";
        EXPECT_LT(settledAfter, 5.0f) << "s after the stop before the hook hangs still under the trolley";
        EXPECT_LT(backSwing, 0.5f) << "m the hook swung on past the trolley once it stopped";
        EXPECT_LT(widestBend, 0.8f) << "m the rope bent aside of the line from the sheave to the hook";
        EXPECT_LT(Bend(), 0.2f) << "m of bend left in the rope once the hook hangs still";
    }
}

} // namespace
} // namespace gw
