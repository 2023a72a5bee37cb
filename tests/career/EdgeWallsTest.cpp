// The edges of every level a vehicle drives in and of the free mode and the machine yard:
// from where each vehicle starts, every way out along the ground meets a solid wall before
// the ground ends, and a truck driven flat out into that wall is stopped by it, upright and
// on the ground.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "platform/math/Bounds.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/InputScript.h"
#include "vehicles/PlayerCar6.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

class EdgeWalls : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("gw-edges-" + std::to_string(::getpid()));
        fs::remove_all(data);
    }
    void TearDown() override {
        world.reset();
        fs::remove_all(data);
    }
    void Open(const char* scene) {
        world.reset();
        fs::remove_all(data);
        world = careertest::OpenGameWorld(data);
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow(scene, &error)) << error;
        world->Step(0.02f);
    }
    /// The ground's box: the collider on the object named "Ground".
    std::optional<Bounds> Ground() const {
        for (auto& o : world->objects())
            if (!o->destroyed() && o->name() == "Ground")
                if (Collider* c = o->GetComponent<Collider>()) return c->bounds();
        return std::nullopt;
    }
    /// Metres from `from` along the ground direction `d` to the ground's edge.
    static float ToEdge(const Bounds& ground, Vector3 from, Vector3 d) {
        float tx = d.x > 0 ? (ground.max().x - from.x) / d.x : d.x < 0 ? (ground.min().x - from.x) / d.x : INFINITY;
        float tz = d.z > 0 ? (ground.max().z - from.z) / d.z : d.z < 0 ? (ground.min().z - from.z) / d.z : INFINITY;
        return std::min(tx, tz);
    }
    /// Whether a solid collider stands between `from` and `distance` metres along `d`
    /// (triggers are looked through).
    bool Blocked(Vector3 from, Vector3 d, float distance) {
        auto& physics = *world->findSystem<PhysicsWorld>();
        while (distance > 0) {
            auto hit = physics.Raycast(from, d, distance);
            if (!hit) return false;
            if (!hit->collider->isTrigger) return true;
            from = hit->point + d * 0.01f;
            distance -= hit->distance + 0.01f;
        }
        return false;
    }

    fs::path data;
    std::unique_ptr<World> world;
};

TEST_F(EdgeWalls, FromEveryVehiclesStartEveryWayOutMeetsAWallBeforeTheGroundEnds) {
    for (const char* scene : {"Level1", "Level3", "Level4", "Level5", "Level6", "FreeMode", "MachineYard"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        std::optional<Bounds> ground = Ground();
        ASSERT_TRUE(ground);
        std::vector<Vector3> starts;  // the free mode's and the yard's vehicles wait switched off
        for (auto& o : world->objects())
            if (!o->destroyed() && o->GetComponent<PlayerCar6>()) starts.push_back(o->transform().position());
        ASSERT_FALSE(starts.empty());
        for (Vector3 start : starts) {
            std::string open;
            for (int degrees = 0; degrees < 360; degrees += 5) {
                float a = static_cast<float>(degrees) * kDeg2Rad;
                Vector3 d{std::sin(a), 0, std::cos(a)};
                // At a bumper's height, and over a low kerb's.
                for (float height : {0.6f, 1.5f}) {
                    Vector3 from = start + Vector3{0, height, 0};
                    if (!Blocked(from, d, ToEdge(*ground, from, d))) open += " " + std::to_string(degrees) + "°";
                }
            }
            EXPECT_TRUE(open.empty()) << "from (" << start.x << ", " << start.z << ") the ground's edge is open toward" << open;
        }
    }
}

TEST_F(EdgeWalls, ATruckDrivenFlatOutIntoTheEdgeIsStoppedUprightOnTheGround) {
    // Level6's recovery truck, started by its task, set 40 m short of the east wall facing
    // it, full gas for twelve seconds.
    Open("Level6");
    std::string error;
    auto script = InputScript::Parse("10 touch began 0 @PlayButton\n11 touch ended 0\n"
                                     "50 touch began 0 @CloseBriefing1\n51 touch ended 0\n", &error);
    ASSERT_TRUE(script) << error;
    while (world->time().frameCount < 100) {
        ASSERT_TRUE(script->Feed(*world, &error)) << error;
        world->Step(0.02f);
    }
    SceneObject* truck = world->Find("RecoveryTruckSDM");
    ASSERT_NE(truck, nullptr);
    PlayerCar6& car = *truck->GetComponent<PlayerCar6>();
    ASSERT_FALSE(car.StopOperating) << "the task runs the truck";
    std::optional<Bounds> ground = Ground();
    ASSERT_TRUE(ground);
    const float east = ground->max().x;
    truck->transform().SetPositionAndRotation({east - 45, 0.2f, 0}, Quaternion::Euler(0, 90, 0));
    car.Control.throttle = 1;
    float fastest = 0, lowestUp = 1, farthest = -INFINITY;
    for (int i = 0; i < 600; ++i) {
        world->Step(0.02f);
        fastest = std::max(fastest, car.CarSpeed);
        lowestUp = std::min(lowestUp, (truck->transform().rotation() * Vector3::up()).y);
        farthest = std::max(farthest, truck->transform().position().x);
    }
    EXPECT_GT(fastest, 12.0f) << "m/s: it hit the wall at speed";
    EXPECT_LT(farthest, east - 3) << "it stopped at the wall, short of the ground's edge";
    EXPECT_GT(lowestUp, 0.7f) << "and was not thrown over";
    EXPECT_GT(truck->transform().position().y, -0.5f) << "still on the ground";
}

} // namespace
} // namespace gw
