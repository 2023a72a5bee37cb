// Real cargo in the shipped Level1: the parcels ride loose on the load bed, a hard turn at
// speed throws them off, each one is counted as it leaves, and losing all of them fails the
// level and reloads it at the cargo task.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "career/DropCargoCount6.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/InputScript.h"
#include "platform/io/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "vehicles/PlayerCar6.h"
#include "world/AICarRoute6.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;

class Level1Cargo : public ::testing::Test {
protected:
    void SetUp() override {
        config.contentDir = fs::path(GW_SOURCE_DIR) / "content";
        config.dataDir = fs::temp_directory_path() / ("gw-cargo-" + std::to_string(::getpid()));
        fs::remove_all(config.dataDir);
        Log::SetQuiet(true);
        world = std::make_unique<World>(config);
        ASSERT_TRUE(world->scenes().LoadBuildList());
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow("Level1", &error)) << error;
    }
    void TearDown() override {
        world.reset();
        Log::SetQuiet(false);
        fs::remove_all(config.dataDir);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) world->Step(kFrame);
    }
    /// Plays the first two tasks with debug moves, up to the cargo task's briefing.
    void ReachTheCargoTask() {
        std::string error;
        auto script = InputScript::Parse("10 touch began 0 @PlayButton\n11 touch ended 0\n"
                                         "2.0s move Truck ParkingSpot1\n5.0s move Truck RoadMark0\n"
                                         "5.3s move Truck RoadMark1\n5.6s move Truck RoadMark2\n"
                                         "5.9s move Truck RoadMark3\n6.2s move Truck RoadMark4\n"
                                         "9.0s touch began 0 @CloseBriefing3\n9.1s touch ended 0\n",
                                         &error);
        ASSERT_TRUE(script) << error;
        while (!script->finished()) {
            ASSERT_TRUE(script->Feed(*world, &error)) << error;
            world->Step(kFrame);
        }
        Seconds(0.5f);
    }
    SceneObject& Object(const std::string& name) {
        SceneObject* o = world->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    int PiecesOnTheBed() {
        int on = 0;
        for (int i = 0; i < 6; ++i)
            if (Object("Parcel" + std::to_string(i)).transform().position().y > 1.5f) ++on;
        return on;
    }
    /// Parcels whose centre is outside the load bed's trigger box: those must have left it.
    int PiecesOutOfTheTrigger() {
        const Transform& bed = Object("LoadBed").transform();
        const Vector3 half = Object("LoadBed").GetComponent<BoxCollider>()->size * 0.5f;
        int out = 0;
        for (int i = 0; i < 6; ++i) {
            Vector3 p = bed.InverseTransformPoint(Object("Parcel" + std::to_string(i)).transform().position());
            if (std::abs(p.x) > half.x || std::abs(p.y) > half.y || std::abs(p.z) > half.z) ++out;
        }
        return out;
    }
    /// A finger turns the steering wheel `degrees` (negative: to the left) over `seconds`.
    void TurnTheWheel(float degrees, float seconds) {
        Vector2 centre = world->screenPointOf(Object("SteeringWheelControl")).value_or(Vector2{});
        constexpr float kRadius = 60;
        world->input().TouchBegan(5, centre + Vector2{0, kRadius});
        world->Step(kFrame);
        int steps = static_cast<int>(seconds / kFrame);
        for (int i = 1; i <= steps; ++i) {
            float a = degrees * static_cast<float>(i) / static_cast<float>(steps) * kDeg2Rad;
            world->input().TouchMoved(5, centre + Vector2{std::sin(a), std::cos(a)} * kRadius);
            world->Step(kFrame);
        }
    }

    /// From the cargo task's start: straight up the street at `speed` (m/s, held by the
    /// throttle alone), then the wheel at full lock to the left for a quarter turn at that
    /// speed, straight again and a stop (`hardStop`: the brake pedal to the floor). Returns
    /// the parcels still on the bed.
    int KeptThroughAQuarterTurn(float speed, float* reached, bool hardStop) {
        PlayerCar6& truck = *Object("Truck").GetComponent<PlayerCar6>();
        Transform& body = Object("Truck").transform();
        auto heading = [&] { return std::atan2(body.forward().x, body.forward().z) * kRad2Deg; };
        auto cruise = [&] {
            truck.Control.throttle = truck.CarSpeed < speed ? 1.0f : 0.0f;
            truck.Control.brake = truck.CarSpeed > speed + 0.5f ? 0.3f : 0.0f;
        };
        for (int i = 0; i < 600 && truck.CarSpeed < speed - 0.2f; ++i) {
            cruise();
            world->Step(kFrame);
        }
        if (reached) *reached = truck.CarSpeed;
        const float start = heading();
        Vector2 centre = world->screenPointOf(Object("SteeringWheelControl")).value_or(Vector2{});
        constexpr float kRadius = 60;
        world->input().TouchBegan(5, centre + Vector2{0, kRadius});
        cruise();
        world->Step(kFrame);
        // The wheel turned to full lock over 0.3 s, as a hand turns it.
        const float full = -330 * kDeg2Rad;
        for (int i = 1; i <= 18; ++i) {
            const float a = full * float(i) / 18;
            world->input().TouchMoved(5, centre + Vector2{std::sin(a), std::cos(a)} * kRadius);
            cruise();
            world->Step(kFrame);
        }
        for (int i = 0; i < 600; ++i) {
            cruise();
            world->Step(kFrame);
            float turned = std::fabs(MathUtil::DeltaAngle(start, heading()));
            if (turned > 85) break;
        }
        world->input().TouchEnded(5, centre + Vector2{std::sin(full), std::cos(full)} * kRadius);
        truck.Control.throttle = 0;
        truck.Control.brake = hardStop ? 1.0f : 0.3f;
        // Counted before a lost load reloads the level.
        auto* counter = world->FindComponent<DropCargoCount6>();
        for (int i = 0; i < 150 && counter && counter->CurrCargoCount > 0; ++i) world->Step(kFrame);
        return counter ? counter->CurrCargoCount : -1;
    }

    WorldConfig config;
    std::unique_ptr<World> world;
};

// The briefing's speed is one the parcels survive: driven at it, the wheel at full lock
// through a quarter turn at the lights and a hard stop after it keep all six on the bed
// (measured: they stay on to about 17 km/h, half of them fall at 19). The cars are taken
// off the road so that only the truck's own motion is tried.
TEST_F(Level1Cargo, TheBriefingsSpeedKeepsTheParcelsOnThroughAFullLockTurn) {
    ReachTheCargoTask();
    const TextMesh* briefing = nullptr;  // read in the pause menu, where the closed briefing went
    for (const auto& o : world->objects())
        if (o->name() == "TaskInfo3") briefing = o->GetComponent<TextMesh>();
    ASSERT_NE(briefing, nullptr);
    std::smatch quoted;
    const std::regex speed("([0-9]+) km/h");
    ASSERT_TRUE(std::regex_search(briefing->text, quoted, speed)) << "the briefing names no speed: " << briefing->text;
    const float kmh = std::stof(quoted[1].str());
    for (const auto& o : world->objects())
        if (o->GetComponent<AICarRoute6>()) o->SetActive(false);
    float reached = 0;
    EXPECT_EQ(KeptThroughAQuarterTurn(kmh / 3.6f, &reached, /*hardStop=*/true), 6) << "at " << kmh << " km/h";
    EXPECT_GT(reached * 3.6f, kmh - 1.5f) << "the truck reached the briefing's speed before the turn";
}

TEST_F(Level1Cargo, AHardTurnThrowsTheParcelsOffAndLosingAllFailsTheLevel) {
    ReachTheCargoTask();
    auto* counter = world->FindComponent<DropCargoCount6>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->CurrCargoCount, 6);
    EXPECT_EQ(PiecesOnTheBed(), 6) << "the parcels rest on the load bed";
    EXPECT_NE(world->Find("CargoCount"), nullptr) << "the counter shows during the cargo task";
    PlayerCar6& truck = *Object("Truck").GetComponent<PlayerCar6>();
    ASSERT_FALSE(truck.StopOperating);
    // A bot drives: full throttle through the record, then the wheel thrown to the left.
    truck.Control.throttle = 1;
    Seconds(2.5f);
    TurnTheWheel(-330, 0.3f);
    // Each parcel is counted as it leaves (two thrown off together go in one frame), never
    // while its centre is in the bed's box (one that falls back in counts again), and the
    // counter shows it. (The lock narrows with speed, so the bend throws some, not all.)
    int lastCount = 6;
    auto watch = [&] {
        if (counter->CurrCargoCount == lastCount) return;
        EXPECT_LE(6 - counter->CurrCargoCount, PiecesOutOfTheTrigger()) << "a parcel counted twice or too early";
        lastCount = counter->CurrCargoCount;
        EXPECT_EQ(counter->CargoCountText->text, std::to_string(lastCount) + "/6");
    };
    for (int i = 0; i < 240; ++i) {
        world->Step(kFrame);
        watch();
    }
    EXPECT_LT(counter->CurrCargoCount, 6) << "the bend threw none off";
    EXPECT_EQ(counter->CurrCargoCount, PiecesOnTheBed()) << "each parcel counted once, as it left";
    // The rest thrown off the bed beside the truck, as a crash would: each is counted too.
    const Transform& body = Object("Truck").transform();
    Vector3 beside = body.position() + body.rotation() * Vector3{4, 1, 0};
    for (int i = 0; i < 6; ++i) {
        SceneObject& parcel = Object("Parcel" + std::to_string(i));
        if (parcel.transform().position().y <= 1.5f) continue;
        parcel.GetComponent<RigidBody>()->Teleport(beside + body.rotation() * Vector3{0, 0, 1.0f * static_cast<float>(i)},
                                                   parcel.transform().rotation());
        for (int f = 0; f < 10; ++f) {
            world->Step(kFrame);
            watch();
        }
    }
    ASSERT_EQ(counter->CurrCargoCount, 0) << "the parcels still on the bed: " << PiecesOnTheBed();
    Seconds(1);
    EXPECT_EQ(PiecesOnTheBed(), 0);
    EXPECT_TRUE(truck.StopOperating) << "losing the cargo stops the truck";
    EXPECT_TRUE(Object("LevelFailedMenu").activeInHierarchy());
    Seconds(3.5f);
    // The scene was loaded again and resumes at the cargo task with a full load.
    auto* fresh = world->FindComponent<DropCargoCount6>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, counter);
    EXPECT_EQ(fresh->CurrCargoCount, 6);
}

TEST_F(Level1Cargo, AParcelThrownUpThatFallsBackOntoTheBedIsOnBoardAgain) {
    ReachTheCargoTask();
    auto* counter = world->FindComponent<DropCargoCount6>();
    ASSERT_NE(counter, nullptr);
    ASSERT_FALSE(Object("Truck").GetComponent<PlayerCar6>()->StopOperating);
    // Tossed straight up out of the bed's volume, as a bump throws it, then falling back in.
    SceneObject& parcel = Object("Parcel2");
    Vector3 at = parcel.transform().position();
    parcel.GetComponent<RigidBody>()->Teleport(at + Vector3{0, 2.5f, 0}, parcel.transform().rotation());
    int least = 6;
    for (int i = 0; i < 120; ++i) {
        world->Step(kFrame);
        least = std::min(least, counter->CurrCargoCount);
    }
    EXPECT_EQ(least, 5) << "counted as lost while out of the bed";
    EXPECT_EQ(counter->CurrCargoCount, 6) << "and on board again once it fell back";
    EXPECT_EQ(counter->CargoCountText->text, "6/6");
    EXPECT_EQ(PiecesOnTheBed(), 6);
}

TEST_F(Level1Cargo, CargoLeftBehindAfterTheTaskEndsIsNotALoss) {
    ReachTheCargoTask();
    auto* counter = world->FindComponent<DropCargoCount6>();
    ASSERT_NE(counter, nullptr);
    PlayerCar6& truck = *Object("Truck").GetComponent<PlayerCar6>();
    truck.StopTheTask();  // as the task's completion does, with its hard stop
    Object("Truck").transform().setPosition({0, 0, -40});
    Seconds(1);
    EXPECT_EQ(PiecesOnTheBed(), 0) << "the parcels fell where the truck was";
    EXPECT_EQ(counter->CurrCargoCount, 6);
    EXPECT_EQ(world->Find("CargoCount"), nullptr) << "and is gone once the task is over";
    ASSERT_NE(counter->LevelFailedMenu, nullptr);
    EXPECT_FALSE(counter->LevelFailedMenu->activeInHierarchy());
}

} // namespace
} // namespace gw
