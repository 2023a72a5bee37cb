// Level4 run in the test's own process from a fresh data folder: a dumper that stops short of
// the pit pours its whole load beside it, and the pit stays empty; the excavator's bucket
// fills where it digs into the spoil heap.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "career/FillMaterialLand6.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

class Level4Run : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("gw-level4-" + std::to_string(::getpid()));
        fs::remove_all(data);
        WorldConfig config;
        config.contentDir = fs::path(GW_SOURCE_DIR) / "content";
        config.dataDir = data;
        world = std::make_unique<World>(config);
        world->prefs().Load();
        world->scenes().LoadBuildList();
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow("Level4", &error)) << error;
        Seconds(0.2f);
    }
    void TearDown() override {
        world.reset();
        fs::remove_all(data);
    }
    void Seconds(float s) { world->RunFrames(static_cast<int>(s * 60 + 0.5f), 1.0f / 60); }
    GameObject& Object(const char* name) {
        GameObject* o = world->Find(name);
        if (!o) ADD_FAILURE() << "no active object " << name;
        return *o;
    }
    Vector2 At(const char* name) {
        auto p = world->screenPointOf(Object(name));
        if (!p) ADD_FAILURE() << name << " is not on screen";
        return p.value_or(Vector2{});
    }
    void Tap(const char* name) {
        const Vector2 p = At(name);  // a button may close its menu as it is pressed
        world->input().TouchBegan(0, p);
        Seconds(0.05f);
        world->input().TouchEnded(0, p);
        Seconds(0.05f);
    }

    fs::path data;
    std::unique_ptr<World> world;
};

TEST_F(Level4Run, APourThatMissesThePitFillsNothing) {
    Tap("PlayButton");
    Seconds(1);
    Tap("CloseBriefing1");
    // Backed up 2.5 m short of the dump spot: the body is in the dumping zone, the stream
    // falls beyond the pit's edge.
    Transform& truck = Object("DumperTruckSDM").transform();
    Transform& spot = Object("DumpSpot").transform();
    truck.SetPositionAndRotation(spot.position() + Vector3(0, 0, 2.5f), spot.rotation());
    Seconds(1.5f);
    Tap("SwitchMachineButton");
    world->input().TouchBegan(1, At("DumperBodyThumb"));
    Seconds(0.1f);
    world->input().TouchMoved(1, At("DumperBodyHigh"));
    const Vector2 top = At("DumperBodyHigh");
    Seconds(20);
    world->input().TouchEnded(1, top);
    Seconds(0.1f);

    EXPECT_LT(Object("DumpLoad").transform().localScale().z, 0.5f) << "the load was tipped out";
    auto* fill = Object("Task1FillPit").GetComponent<FillMaterialLand6>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->FillRate, 0) << "no particle reached the pit";
    EXPECT_FALSE(fill->ItsCompleted);
    EXPECT_EQ(world->Find("TaskCompMenu"), nullptr);
    EXPECT_EQ(world->prefs().GetInt("Money", 0), 0);
}

TEST_F(Level4Run, TheExcavatorsBucketFillsWhereItDigsIntoTheSpoilHeap) {
    Transform& load = Object("BucketLoad").transform();
    ASSERT_EQ(load.localScale().z, 0) << "an empty bucket";
    Seconds(1);
    EXPECT_EQ(load.localScale().z, 0) << "standing clear of the heap, it digs nothing";
    // Slide the machine until its bucket's teeth are just inside the heap's front face.
    Transform& machine = Object("ExcavatorMDM").transform();
    Vector3 teeth = Object("Bucket").transform().TransformPoint({0, -0.6, 0.7});
    machine.setPosition(machine.position() + (Vector3(-24, 0.6, 12.8) - teeth));
    Seconds(0.2f);
    EXPECT_GT(load.localScale().z, 0.05f) << "the bucket's own collider met the Deform ground";
}

} // namespace
} // namespace gw
