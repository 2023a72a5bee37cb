// The mini-map on a small scene built in code: a vehicle, the map camera above it drawing
// only the icon layer, three target slots (the last one the task's) and their pointers. The
// visibility events come from the real camera system at each frame end.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "world/MiniMap6.h"
#include "world/MiniMapTarget6.h"

namespace gw {
namespace {

// Drives the mini-map script in a real world and checks where its camera, viewport and pointers
// end up. The fixture builds the map inactive and wires the script to its camera, pointer holder
// and target slots. Starting a task attaches the holder to the vehicle, and showing the map lets
// it run. The camera's view then decides each pointer's state: detached and sitting on a visible
// target, or on its pivot 30 m from the vehicle toward a target out of view.
constexpr int kIconLayer = 10;
constexpr float kHalfView = 40;    ///< the map camera's orthographic size: 80 m across
constexpr float kItemsScale = 0.25f;  ///< pointers circle at 120 × 0.25 = 30 m
constexpr float kIcon = 4;         ///< icon squares, metres

class MiniMap : public ::testing::Test {
protected:
    MiniMap() {
        vehicle = &world.CreateObject("Vehicle").transform();
        // Created inactive so that the script added below does not initialise while its fields are
        // still empty; the first test depends on this.
        map = &world.CreateObject("MiniMap", nullptr, false);
        SceneObject& cam = world.CreateObject("MiniCam", &map->transform());
        cam.transform().SetPositionAndRotation({0, 50, 0}, Quaternion::Euler(90, 0, 0));
        camera = &cam.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = kHalfView;
        camera->cullingMask = 1u << kIconLayer;

        items = &world.CreateObject("InCarItems", nullptr, false).transform();
        items->setLocalScale(Vector3::one() * kItemsScale);
        Transform& pivots = world.CreateObject("Pivots", items).transform();
        targets = &world.CreateObject("Targets").transform();
        for (int i = 0; i < 3; ++i) {
            Transform& pivot = world.CreateObject("Pivot" + std::to_string(i), &pivots).transform();
            world.CreateObject("Pointer" + std::to_string(i), &pivot);
            // kTargetAt has two entries, so slot 2 takes the origin instead of reading past the
            // end.
            Icon("Target" + std::to_string(i), targets, i == 2 ? Vector3{0, 0, 0} : kTargetAt[i]);
        }
        targets->GetChild(2)->sceneObject().SetActive(false);  // the task's slot, empty
        task = &Icon("TaskTarget", nullptr, {-150, 0, 0});
        task->sceneObject().SetActive(false);

        script = &map->AddComponent<MiniMap6>();
        script->MiniCam = camera;
        script->InCarItemsObj = items;
        script->TargetIconsObj = targets;
        // The icons are built before the script exists, so their link to it is filled in here,
        // before any frame can raise a visibility event.
        for (int i = 0; i < 3; ++i) targets->GetChild(i)->sceneObject().GetComponent<MiniMapTarget6>()->MiniMapScript = script;
        task->sceneObject().GetComponent<MiniMapTarget6>()->MiniMapScript = script;
    }

    // Builds an icon the map camera can draw: its layer matches the culling mask, and its 4 m
    // renderer sets the extent that counts as in view.
    Transform& Icon(const std::string& name, Transform* parent, Vector3 at) {
        SceneObject& o = world.CreateObject(name, parent);
        o.setLayer(kIconLayer);
        o.transform().setPosition(at);
        o.AddComponent<Renderer>().size = {kIcon, 0.1f, kIcon};
        o.AddComponent<MiniMapTarget6>();
        return o.transform();
    }

    /// What the vehicle does when a task starts: the map's task, then the map shown.
    void StartTask() {
        // Comes first so that the script has its vehicle and target when the map appears.
        // Visibility is reported at a frame's end, so a second frame lets the script act on it.
        script->StartTheTask(vehicle, task);
        map->SetActive(true);
        Frame(2);
    }
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60);
    }
    // Goes through the script's array, not the pivot's children, because a pointer whose target is
    // on the map has no parent.
    Transform& Pointer(int i) { return *script->InCarIconChilds[size_t(i)]; }
    Vector3 PointerOffset(int i) { return Pointer(i).position() - vehicle->position(); }
    static bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-3f; }

    static constexpr Vector3 kTargetAt[2] = {{0, 0, 30}, {0, 0, 200}};
    World world;
    Transform* vehicle = nullptr;
    SceneObject* map = nullptr;
    Camera* camera = nullptr;
    Transform* items = nullptr;
    Transform* targets = nullptr;
    Transform* task = nullptr;
    MiniMap6* script = nullptr;
};

TEST_F(MiniMap, StartingBeforeTheMapWasEverCreatedInitialisesFirst) {
    ASSERT_FALSE(script->VariablesAreInitialized);
    script->StartTheTask(vehicle, task);
    EXPECT_TRUE(script->VariablesAreInitialized);
    EXPECT_EQ(script->TotalIcons, 3);
    EXPECT_EQ(script->ChangeableIconArrayIndex, 2);
    EXPECT_EQ(script->TargetIconsT[2], task) << "the last slot is the task's target";
    EXPECT_EQ(task->sceneObject().GetComponent<MiniMapTarget6>()->IndexNumber, 2);
    EXPECT_TRUE(task->sceneObject().activeSelf());
    EXPECT_EQ(items->parent(), vehicle);
    EXPECT_TRUE(items->sceneObject().activeSelf());
}

TEST_F(MiniMap, SquareViewportInTheTopRightCornerOnA16By9Screen) {
    StartTask();
    // Scaling the width by 9/16 keeps the map square: 0.333 × 9 / 16 ≈ 0.187, which puts x at
    // about 0.803. At 1920 × 1080 both sides would be about 359.6 pixels.
    const float w = 0.333f * 9 / 16;
    EXPECT_NEAR(camera->rect.width, w, 1e-6f);
    EXPECT_NEAR(camera->rect.x, 0.99f - w, 1e-6f);
    EXPECT_NEAR(camera->rect.y, 0.657f, 1e-6f);
    EXPECT_NEAR(camera->rect.height, 0.333f, 1e-6f);
    EXPECT_NEAR(camera->pixelRect().width, camera->pixelRect().height, 0.5f);
}

TEST_F(MiniMap, SeveralTargetsAtOnceOnAndOffTheMap) {
    StartTask();
    EXPECT_TRUE(script->CamCanSee[0]) << "30 m ahead: on the map";
    EXPECT_FALSE(script->CamCanSee[1]);
    EXPECT_FALSE(script->CamCanSee[2]);
    // On the map the pointer leaves the vehicle and sits on the target.
    EXPECT_EQ(Pointer(0).parent(), nullptr);
    // Position alone proves little here: target 0 is 30 m ahead, just where an off-map pointer
    // would also sit, so the missing parent is what tells the two states apart.
    EXPECT_TRUE(Near(Pointer(0).position(), kTargetAt[0]));
    // Off the map each pointer is 120 pivot units (30 m) from the vehicle, toward its target.
    EXPECT_TRUE(Near(PointerOffset(1), {0, 0, 30})) << PointerOffset(1).x << "," << PointerOffset(1).z;
    EXPECT_TRUE(Near(PointerOffset(2), {-30, 0, 0}));
}

TEST_F(MiniMap, TheCameraFollowsTheVehicleHeadingUpAndKeepsItsTilt) {
    StartTask();
    // Raising the vehicle to y = 1 shows that the camera follows x and z but keeps its height of
    // 50. The 30 degree yaw makes the heading about (0.5, 0, 0.87).
    vehicle->SetPositionAndRotation({10, 1, 5}, Quaternion::Euler(0, 30, 0));
    Frame();
    const Transform& cam = camera->transform();
    EXPECT_TRUE(Near(cam.position(), {10, 50, 5})) << "above the vehicle at the camera's own height";
    EXPECT_TRUE(Near(cam.forward(), Vector3::down()));
    EXPECT_TRUE(Near(cam.up(), vehicle->forward())) << "the top of the map is the vehicle's heading";
}

TEST_F(MiniMap, ATargetEnteringAndLeavingTheMapMovesItsPointer) {
    StartTask();
    ASSERT_TRUE(script->CamCanSee[0]);
    vehicle->setPosition({0, 0, -60});  // target 0 is now 90 m ahead: off the map
    Frame(2);
    EXPECT_FALSE(script->CamCanSee[0]);
    EXPECT_EQ(Pointer(0).parent(), script->InCarIconParents[0]);
    // 120 local units under the holder's 0.25 scale give the 30 m world offset checked next.
    EXPECT_TRUE(Near(Pointer(0).localPosition(), {0, 0, 120}));
    EXPECT_TRUE(Near(PointerOffset(0), {0, 0, 30}));
    vehicle->setPosition({0, 0, 0});
    Frame(2);
    EXPECT_TRUE(script->CamCanSee[0]);
    EXPECT_TRUE(Near(Pointer(0).position(), kTargetAt[0])) << "back on the stored target position";
}

TEST_F(MiniMap, ATargetAtTheMapsEdge) {
    struct Case {
        const char* what;
        float x;  ///< the icon's centre, metres east of the vehicle
        bool onMap;
    };
    // With a 4 m icon the limit is 40 + 2 = 42 m: centred at 41.95 it reaches back to 39.95,
    // inside the view, while at 42.05 it begins at 40.05.
    const Case cases[] = {
        {"centre on the edge: half the icon shows", kHalfView, true},
        {"just inside: its far side touches the edge", kHalfView + kIcon / 2 - 0.05f, true},
        {"just outside: its near side is past the edge", kHalfView + kIcon / 2 + 0.05f, false},
    };
    StartTask();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case then has to enter the view afresh and cannot pass on a flag left by the one
        // before.
        vehicle->setPosition({0, 0, -1000});  // everything off the map first
        Frame(2);
        targets->GetChild(1)->setPosition({c.x, 0, 0});
        // The script works from its stored target positions, so moving the transform alone would
        // change what the camera sees but not where the pointer goes.
        script->TargetIconsPos[1] = {c.x, 0, 0};
        vehicle->setPosition({0, 0, 0});
        Frame(2);
        EXPECT_EQ(script->CamCanSee[1], c.onMap);
        if (c.onMap)
            EXPECT_TRUE(Near(Pointer(1).position(), {c.x, 0, 0}));
        else
            EXPECT_TRUE(Near(PointerOffset(1), {30, 0, 0}));
    }
}

TEST_F(MiniMap, ATaskWithoutATargetHidesTheTaskPointer) {
    StartTask();
    script->TaskFinished();
    script->StartTheTask(vehicle, nullptr);
    map->SetActive(true);
    Frame(2);
    EXPECT_EQ(script->TargetIconsT[2], nullptr) << "not the previous task's target";
    EXPECT_FALSE(Pointer(2).sceneObject().activeSelf());
    EXPECT_TRUE(Pointer(1).sceneObject().activeSelf());
    script->TaskFinished();
    StartTask();
    EXPECT_TRUE(Pointer(2).sceneObject().activeSelf()) << "the next task with a target shows it again";
    EXPECT_TRUE(Near(PointerOffset(2), {-30, 0, 0}));
}

TEST_F(MiniMap, FinishingTheTaskPutsEverythingBack) {
    StartTask();
    // Makes sure pointer 0 is detached and on its target, so the loop below proves that it is
    // brought back.
    ASSERT_TRUE(script->CamCanSee[0]);
    script->TaskFinished();
    EXPECT_EQ(script->PlayerCar, nullptr);
    EXPECT_FALSE(items->sceneObject().activeSelf());
    EXPECT_EQ(items->parent(), nullptr) << "back under the map's own parent";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Pointer(i).parent(), script->InCarIconParents[size_t(i)]);
        // The vehicle stands at the origin, so zero means the pointer is back at the centre, not
        // 30 m out.
        EXPECT_TRUE(Near(Pointer(i).position(), Vector3::zero()));
        EXPECT_FALSE(script->CamCanSee[size_t(i)]);
    }
    EXPECT_FALSE(task->sceneObject().activeSelf()) << "the task's icon is hidden";
    EXPECT_FALSE(map->activeSelf());
    // Nothing follows a vehicle any more.
    const Vector3 cam = camera->transform().position();
    vehicle->setPosition({50, 0, 50});
    Frame(2);
    EXPECT_TRUE(Near(camera->transform().position(), cam));
}

} // namespace
} // namespace gw
