// Level6 played in the test's own process from a fresh data folder with its play-through
// script, looked at through the world camera while the winch is held: the player must see
// their own truck and the car it tows, neither hidden behind the other.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "GameWorld.h"
#include "platform/scene/InputScript.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

class Level6Run : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("gw-level6-" + std::to_string(::getpid()));
        fs::remove_all(data);
        world = careertest::OpenGameWorld(data);
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow("Level6", &error)) << error;
        script = InputScript::Load(fs::path(GW_SOURCE_DIR) / "tests/career/playthrough/level6.txt", &error);
        ASSERT_TRUE(script) << error;
    }
    void TearDown() override {
        world.reset();
        fs::remove_all(data);
    }
    /// Runs the script at 60 frames per second until `seconds` of play have passed.
    void RunTo(float seconds) {
        std::string error;
        while (static_cast<float>(world->time().frameCount) < seconds * 60) {
            ASSERT_TRUE(script->Feed(*world, &error)) << error;
            world->Step(1.0f / 60);
        }
    }
    Transform& Of(const char* name) {
        SceneObject* o = world->Find(name);
        if (!o) ADD_FAILURE() << "no active object " << name;
        return o->transform();
    }
    static bool Within(const Transform& t, const Transform& root) {
        for (const Transform* p = &t; p; p = p->parent())
            if (p == &root) return true;
        return false;
    }
    Camera& MainCamera() { return *Of("MainCamera").sceneObject().GetComponent<Camera>(); }
    /// `point` (of the object `root`) is inside the world camera's picture and the first
    /// solid thing between the camera and it is `root` itself; returns its viewport point.
    Vector3 ExpectSeen(const char* what, Vector3 point, const Transform& root) {
        const Vector3 v = MainCamera().WorldToViewportPoint(point);
        EXPECT_GT(v.z, 0) << what << " is behind the camera";
        EXPECT_TRUE(v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f)
            << what << " is out of the picture at " << v.x << ", " << v.y;
        auto& physics = *world->findSystem<PhysicsWorld>();
        physics.SyncTransforms();
        const Vector3 from = MainCamera().transform().position();
        const Vector3 dir = (point - from).normalized();
        float at = 0;
        for (int i = 0; i < 8; ++i) {
            auto hit = physics.Raycast(from + dir * at, dir, Vector3::Distance(from, point) + 2 - at);
            if (!hit || !hit->collider) {
                ADD_FAILURE() << what << ": the camera's line of sight meets nothing";
                break;
            }
            if (!hit->collider->isTrigger) {
                EXPECT_TRUE(Within(hit->collider->transform(), root))
                    << what << " is hidden behind " << hit->collider->sceneObject().name();
                break;
            }
            at += hit->distance + 0.01f;
        }
        return v;
    }
    /// While the winch is held, the truck's cab and the towed car are both in sight, side
    /// by side rather than one behind the other (the colliders are lower than the bodies, so
    /// a line of sight alone would miss a cab peeping over a car roof).
    void ExpectTheTowInSight(const char* car) {
        ASSERT_NE(world->Find("PullPushButton"), nullptr) << "winching";
        Transform& truck = Of("RecoveryTruckSDM");
        Transform& towed = Of(car);
        const Vector3 cab = ExpectSeen("the truck's cab", truck.TransformPoint({0, 2, 2.2f}), truck);
        const Vector3 body = ExpectSeen("the towed car", towed.TransformPoint({0, 0.8f, 0}), towed);
        EXPECT_GT(std::abs(cab.x - body.x), 0.25f) << "the truck and the car overlap in the picture";
    }

    fs::path data;
    std::unique_ptr<World> world;
    std::optional<InputScript> script;
};

TEST_F(Level6Run, TheWinchRopeStaysOnTheCarsTowPointThroughTheWholeTow) {
    float worst = 0;
    int winching = 0;
    std::string error;
    while (world->time().frameCount < 30 * 60) {
        ASSERT_TRUE(script->Feed(*world, &error)) << error;
        world->Step(1.0f / 60);
        for (int task : {1, 2}) {
            const std::string n = std::to_string(task);
            SceneObject* recover = world->Find("Task" + n + "Recover");
            SceneObject* car = world->Find("BrokenCar" + n);
            // While the task runs: its winch button is up (the rope stays where it was left after).
            if (!recover || !car || !world->Find("PullPushButton")) continue;
            Transform* rope = recover->transform().Find("WinchRope");
            Transform* tow = car->transform().Find("TowPoint");
            ASSERT_TRUE(rope && tow);
            const Vector3 end = rope->position() + rope->forward() * rope->lossyScale().z;
            worst = std::max(worst, Vector3::Distance(end, tow->position()));
            ++winching;
        }
    }
    ASSERT_GT(winching, 60) << "the script winched";
    EXPECT_LT(worst, 0.05f) << "the rope's end left the car's tow point";
}

// During the drive to the car only the truck's own bay is marked: the car's drop-off bay lies
// between the car and it, so shown then it is the first bay a driver reaches, and the winch
// never comes up there. It is marked once the winch is up, to show where the car goes.
TEST_F(Level6Run, OnlyTheTrucksBayIsMarkedUntilTheWinchStarts) {
    RunTo(1.5f);
    EXPECT_NE(world->Find("RecoveryBay1"), nullptr) << "the truck's bay is marked for the drive";
    EXPECT_EQ(world->Find("DropOffBay1"), nullptr) << "the car's drop-off bay is marked during the drive";
    EXPECT_EQ(world->Find("PullPushButton"), nullptr) << "the winch button is up before the truck arrived";
    RunTo(2.5f);
    ASSERT_NE(world->Find("PullPushButton"), nullptr) << "the truck at its place brings the winch up";
    EXPECT_EQ(world->Find("RecoveryBay1"), nullptr);
    EXPECT_NE(world->Find("DropOffBay1"), nullptr) << "the drop-off bay is marked while winching";
}

// A car shoved into its drop-off during the drive (the truck brushing past it) completes the
// tow; the truck stopping at its place afterwards must not bring the winch up again.
TEST_F(Level6Run, ACarInItsDropOffBeforeTheTruckArrivedEndsTheDriveForGood) {
    RunTo(1.5f);
    SceneObject* car = world->Find("BrokenCar1");
    SceneObject* dropOff = world->Find("DropOffZone1");
    ASSERT_TRUE(car && dropOff);
    car->GetComponent<RigidBody>()->Teleport(dropOff->transform().position() + Vector3{0, 0.05f, 0},
                                             car->transform().rotation());
    for (int i = 0; i < 30; ++i) world->Step(1.0f / 60);
    EXPECT_EQ(world->Find("RecoveryBay1"), nullptr) << "the truck's bay stays marked after the tow was paid";
    SceneObject* truck = world->Find("RecoveryTruckSDM");
    SceneObject* spot = world->Find("RecoverySpot1");
    ASSERT_TRUE(truck && spot);
    truck->GetComponent<RigidBody>()->Teleport(spot->transform().position(), spot->transform().rotation());
    for (int i = 0; i < 60; ++i) {
        world->Step(1.0f / 60);
        ASSERT_EQ(world->Find("PullPushButton"), nullptr) << "the winch came up over the paid tow, step " << i;
    }
}

// The truck arrives when it stands still with its centre on its marked bay (3.2 by 7.4), at
// either end of it included; beside the bay it does not.
TEST_F(Level6Run, TheTruckArrivesAnywhereOnItsBayAndNotBesideIt) {
    struct Case { float aside, ahead; bool arrives; };
    const Case cases[] = {{0, 0, true}, {0, 3.6f, true}, {0, -3.6f, true}, {1.5f, 3.0f, true},
                          {2.6f, 0, false}, {0, 5.5f, false}};
    for (const Case& c : cases) {
        world.reset();  // a fresh level for each place
        SetUp();
        RunTo(1.5f);
        SceneObject* truck = world->Find("RecoveryTruckSDM");
        SceneObject* spot = world->Find("RecoverySpot1");
        ASSERT_TRUE(truck && spot);
        const Transform& at = spot->transform();
        const Vector3 p = at.position() + at.right() * c.aside + at.forward() * c.ahead;
        truck->GetComponent<RigidBody>()->Teleport(p + Vector3{0, 0.3f, 0}, at.rotation());
        for (int i = 0; i < 30; ++i) world->Step(1.0f / 60);
        EXPECT_EQ(world->Find("PullPushButton") != nullptr, c.arrives)
            << "truck " << c.aside << " aside and " << c.ahead << " ahead of its place";
    }
}

TEST_F(Level6Run, WhileWinchingTheCameraShowsTheTruckAndTheCarItTows) {
    RunTo(6);
    SCOPED_TRACE("the first car");
    ExpectTheTowInSight("BrokenCar1");
    RunTo(18);
    SCOPED_TRACE("the second car");
    ExpectTheTowInSight("BrokenCar2");
}

} // namespace
} // namespace gw
