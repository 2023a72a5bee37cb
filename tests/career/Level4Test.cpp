// Level4 run in the test's own process from a fresh data folder with the player's touches:
// the excavator's bucket fills where it digs into the spoil heap and hands its level over to
// the dumper's body, which a level started again after the loading finds still loaded; a
// dumper that stops short of the pit pours its load beside it, and the pit stays empty.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "GameWorld.h"
#include "career/FillMaterialLand6.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

class Level4Run : public careertest::LevelRun {
protected:
    Level4Run() : LevelRun("level4") {}
    void SetUp() override {
        LevelRun::SetUp();
        Load("Level4");
    }

    /// Holds an arm thumb toward one of its words for `s` seconds, then lets it go.
    void Hold(const char* thumb, const char* word, float s) {
        world->input().TouchBegan(1, At(thumb));
        Seconds(0.05f);
        const Vector2 to = At(word);
        world->input().TouchMoved(1, to);
        Seconds(s);
        world->input().TouchEnded(1, to);
        Seconds(0.05f);
    }
    /// Task 1 as a player does it: into the arm, the stick pushed out into the spoil heap,
    /// the boom up, the stick back, a quarter turn to the dumper and the bucket curled over.
    void DigAndSwingOverTheDumper() {
        if (world->Find("PlayButton")) {
            Tap("PlayButton");
            Seconds(1);
        }
        Tap("CloseBriefing1");
        Seconds(0.5f);
        Tap("SwitchMachineButton");
        Seconds(0.5f);
        Hold("StickBucketThumb", "StickBucketRight", 1.5f);
        bucketAfterDigging = Object("BucketLoad").transform().localScale().z;
        noticeAfterDigging = world->Find("BucketFullNotice") != nullptr;
        Hold("SlewBoomThumb", "SlewBoomUp", 2);
        Hold("StickBucketThumb", "StickBucketLeft", 1.5f);
        Hold("SlewBoomThumb", "SlewBoomRight", 9);
        Hold("StickBucketThumb", "StickBucketDown", 8);
    }
    FillMaterialLand6& Task(const char* name) {
        auto* task = Object(name).GetComponent<FillMaterialLand6>();
        EXPECT_NE(task, nullptr) << name;
        return *task;
    }

    float bucketAfterDigging = 0;
    bool noticeAfterDigging = false;
};

TEST_F(Level4Run, TheExcavatorDigsTheHeapAndLoadsTheDumperThroughItsBucket) {
    Transform& load = Object("DumpLoad").transform();
    Tap("PlayButton");
    Seconds(1);
    EXPECT_EQ(load.localScale().z, 0) << "the dumper waits empty";
    EXPECT_EQ(Object("BucketLoad").transform().localScale().z, 0) << "standing clear of the heap, it digs nothing";
    DigAndSwingOverTheDumper();
    EXPECT_GE(bucketAfterDigging, 1) << "the bucket filled where it dug into the heap";
    EXPECT_TRUE(noticeAfterDigging) << "and said so as it dug on full";
    FillMaterialLand6& task = Task("Task1LoadDumper");
    EXPECT_GT(task.FillRate, 0) << "the curled-over bucket pours into the body";
    EXPECT_FALSE(task.ItsCompleted);
    Seconds(2);
    ASSERT_LT(Object("BucketLoad").transform().localScale().z, 1);
    ASSERT_NE(world->Find("StickBucketThumb"), nullptr) << "still in the arm, its controls shown";
    EXPECT_EQ(world->Find("BucketFullNotice"), nullptr) << "pouring, the bucket is no longer full";
    Seconds(23);
    EXPECT_TRUE(task.ItsCompleted) << "its pour landed in the body: " << task.FillRate;
    EXPECT_GE(load.localScale().z, 1) << "the load stays on board at its full level";
    EXPECT_TRUE(load.sceneObject().activeInHierarchy());
    EXPECT_LT(Object("BucketLoad").transform().localScale().z, 0.3f) << "what the body gained, the bucket lost";
    EXPECT_EQ(world->prefs().GetInt("Money", 0), 2000);
}

TEST_F(Level4Run, StartedAgainAfterTheLoadingTheDumperComesBackLoadedForThePit) {
    DigAndSwingOverTheDumper();
    Seconds(27);
    ASSERT_EQ(world->prefs().GetInt("Money", 0), 2000);
    std::string error;
    ASSERT_TRUE(world->scenes().LoadSceneNow("Level4", &error)) << error;
    Seconds(1);
    EXPECT_EQ(world->Find("LevelStartMenu"), nullptr) << "resuming";
    EXPECT_EQ(world->Find("Task1LoadDumper"), nullptr) << "the loading was done";
    EXPECT_NE(world->Find("Task2FillPit"), nullptr) << "the level goes on at the pit";
    EXPECT_EQ(Object("DumpLoad").transform().localScale().z, 1) << "with a load to tip";
}

TEST_F(Level4Run, APourThatMissesThePitFillsNothing) {
    DigAndSwingOverTheDumper();
    Seconds(27);
    ASSERT_EQ(world->prefs().GetInt("Money", 0), 2000) << "the dumper was loaded";
    Tap("CloseBriefing2");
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
    FillMaterialLand6& fill = Task("Task2FillPit");
    EXPECT_EQ(fill.FillRate, 0) << "no particle reached the pit";
    EXPECT_FALSE(fill.ItsCompleted);
    EXPECT_EQ(world->Find("TaskCompMenu"), nullptr);
    EXPECT_EQ(world->prefs().GetInt("Money", 0), 2000) << "only the loading was paid";
}

} // namespace
} // namespace gw
