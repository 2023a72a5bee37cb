// A wheel loader's physics steers its front wheels as a car's; its drawn front frame bends
// at the joint instead, by the angle that makes the same turn, carrying its arms, bucket,
// lift rams and front wheels round the upright pin while the body and its colliders stay.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "machines/FrameArticulation.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "tests/LevelDataScene.h"
#include "vehicles/PlayerCar6.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

/// Where the line through `a` along `da` meets the line through `b` along `db` (on the
/// ground plane, x and z).
Vector3 Meet(Vector3 a, Vector3 da, Vector3 b, Vector3 db) {
    const float den = da.x * db.z - da.z * db.x;
    const float t = ((b.x - a.x) * db.z - (b.z - a.z) * db.x) / den;
    return {a.x + da.x * t, 0, a.z + da.z * t};
}

TEST(FrameArticulation, TheBentFrameTurnsAboutTheSamePointAsTheSteeredWheels) {
    // Pins at several places between the axles; the axle lines meet where the steered
    // wheels' lines would, wheelbase / tan(steer) beside the rear axle.
    const struct {
        float front, rear;
    } frames[] = {{1.25f, 1.75f}, {1.5f, 1.5f}, {2.0f, 1.0f}};
    for (const auto& f : frames)
        for (float steer : {5.0f, 20.0f, 35.0f, -35.0f}) {
            const float g = FrameArticulation::ArticulationAngle(steer, f.front, f.rear);
            EXPECT_EQ(std::signbit(g), std::signbit(steer));
            const float gr = g * kDeg2Rad;
            const Vector3 pin{0, 0, f.rear}, rearAxle{0, 0, 0};
            const Vector3 ahead{std::sin(gr), 0, std::cos(gr)};
            const Vector3 frontAxle = pin + ahead * f.front;
            const Vector3 centre = Meet(rearAxle, {1, 0, 0}, frontAxle, {ahead.z, 0, -ahead.x});
            const float radius = (f.front + f.rear) / std::tan(steer * kDeg2Rad);
            EXPECT_NEAR(centre.x, radius, 1e-3f * std::fabs(radius)) << f.front << "/" << f.rear << " at " << steer << "°";
            EXPECT_NEAR(centre.z, 0, 1e-3f);
        }
    EXPECT_EQ(FrameArticulation::ArticulationAngle(0, 1.25f, 1.75f), 0.0f);
    // Past what bending can turn, the sharpest bend, never a number that is not one.
    const float sharpest = FrameArticulation::ArticulationAngle(89.5f, 2.0f, 1.0f);
    EXPECT_TRUE(std::isfinite(sharpest));
    EXPECT_GT(sharpest, 90.0f);
}

class FrameArticulationLevelData : public LevelDataScene {};

TEST_F(FrameArticulationLevelData, AJointWithoutItsWheelsIsRefusedNamingTheField) {
    // Two wheels and a joint carrying the given fields.
    auto joint = [](const std::string& fields) {
        return R"({"id": 1, "name": "Body", "components": [{"type": "RigidBody", "fields": {"mass": 500}}]},
            {"id": 2, "name": "Front", "parent": 1, "position": [0, 0, 1.5], "components": [{"type": "WheelCollider"}]},
            {"id": 3, "name": "Rear", "parent": 1, "position": [0, 0, -1.5], "components": [{"type": "WheelCollider"}]},
            {"id": 4, "name": "Pin", "parent": 1, "components": [{"type": "FrameArticulation", "fields": {)" + fields + "}}]}";
    };
    EXPECT_EQ(Load(joint(R"("SteeredWheels": [{"ref": 2}], "RearWheel": {"ref": 3})")), "");
    const struct {
        std::string fields;
        std::vector<std::string> mentions;
    } cases[] = {
        {R"("RearWheel": {"ref": 3})", {"\"Pin\"", "SteeredWheels"}},
        {R"("SteeredWheels": [{"ref": 2}])", {"\"Pin\"", "RearWheel"}},
    };
    for (const auto& c : cases) {
        const std::string error = Load(joint(c.fields));
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error << "\nwants: " << m;
    }
}

class LoaderArticulation : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("gw-articulation-" + std::to_string(::getpid()));
        fs::remove_all(data);
        WorldConfig config;
        config.contentDir = fs::path(GW_SOURCE_DIR) / "content";
        config.dataDir = data;
        world = std::make_unique<World>(config);
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow("MachineYard", &error)) << error;
        SceneObject* rig = world->Find("WheelLoaderRig");
        ASSERT_NE(rig, nullptr);
        loader = rig->GetComponentInChildren<PlayerCar6>();
        ASSERT_NE(loader, nullptr);
        world->Step(0.02f);
    }
    void TearDown() override {
        world.reset();
        fs::remove_all(data);
    }
    static Transform* Search(Transform& t, const std::string& name) {
        if (t.sceneObject().name() == name) return &t;
        for (int i = 0; i < t.childCount(); ++i)
            if (Transform* found = Search(*t.GetChild(i), name)) return found;
        return nullptr;
    }
    Transform& Part(const std::string& name) {
        Transform* t = Search(loader->transform(), name);
        if (!t) ADD_FAILURE() << "no " << name;
        return t ? *t : loader->transform();
    }
    /// Steers the physics wheels and runs two frames (a physics step each).
    void Steer(float degrees) {
        for (int i = 0; i < 2; ++i) {
            for (WheelCollider* w : loader->WheelsForSteer) w->steerAngle = degrees;
            world->Step(0.02f);
        }
    }
    /// Degrees the named part's heading is turned from the vehicle's, about up.
    float Heading(const std::string& name) {
        return Vector3::SignedAngle(loader->transform().forward(), Part(name).forward(), loader->transform().up());
    }
    fs::path data;
    std::unique_ptr<World> world;
    PlayerCar6* loader = nullptr;
};

TEST_F(LoaderArticulation, AtFullLockTheFrontFrameIsDrawnTurnedAndStraightAheadItIsNot) {
    // The loader's pin is 1.25 m behind the front axle and 1.75 m ahead of the rear one.
    const float full = FrameArticulation::ArticulationAngle(35, 1.25f, 1.75f);
    EXPECT_GT(full, 35.0f) << "bending at the middle takes more angle than steering the front wheels";
    // What the front frame carries, where it stands on the frame straight ahead.
    const char* carried[] = {"ArmBeams", "BucketShell", "RamBarrel", "RamRodChrome", "SteerRamRod"};
    std::vector<Vector3> rest;
    for (const char* part : carried) rest.push_back(Part("FrontFrame").InverseTransformPoint(Part(part).position()));
    const struct {
        float steer, frame;
    } cases[] = {{0, 0}, {35, full}, {-35, -full}, {20, FrameArticulation::ArticulationAngle(20, 1.25f, 1.75f)}, {0, 0}};
    for (const auto& c : cases) {
        Steer(c.steer);
        EXPECT_NEAR(Heading("FrontFrame"), c.frame, 0.05f) << c.steer << "°";
        EXPECT_NEAR(Heading("RearFrame"), 0, 1e-3f) << c.steer << "°: the rear frame is the body";
        for (size_t i = 0; i < std::size(carried); ++i)
            EXPECT_LT((Part("FrontFrame").InverseTransformPoint(Part(carried[i]).position()) - rest[i]).magnitude(), 1e-3f)
                << carried[i] << " rides on the front frame at " << c.steer << "°";
        // The front wheels stay on the front frame's axle ends, facing its way.
        for (int i = 0; i < 2; ++i) {
            Transform* wheel = loader->transform().GetChild(1)->GetChild(i);
            Vector3 onFrame = Part("FrontFrame").InverseTransformPoint(wheel->position());
            EXPECT_NEAR(onFrame.z, 1.5f, 0.01f) << "wheel " << i << " at " << c.steer << "°";
            EXPECT_NEAR(std::fabs(onFrame.x), 1.2f, 0.01f) << "wheel " << i << " at " << c.steer << "°";
            EXPECT_NEAR(Vector3::Dot(wheel->right(), Part("FrontFrame").right()), 1, 1e-3f) << "its axle across the frame";
        }
        // Each steering ram spans the joint: its barrel on the rear frame aims at its rod.
        Transform& barrel = Part("SteerRamCylinder");
        Vector3 toRod = (Part("SteerRamRod").position() - barrel.position()).normalized();
        EXPECT_NEAR(Vector3::Dot(barrel.forward(), toRod), 1, 1e-4f) << c.steer << "°";
        // Physics is left as it is: the wheels keep their steer.
        EXPECT_EQ(loader->WheelsForSteer[0]->steerAngle, c.steer);
    }
}

} // namespace
} // namespace gw
