// The chase camera: targets handed over by tasks, one-finger orbit, two-finger pinch with
// its clamp and its remembered finger distance, the follow motion, and touches ignored
// while a control is held, and walls that keep the camera from seeing through them.
#include "vehicles/MainCamera6.h"

#include <gtest/gtest.h>

#include "core/VariableHolder6.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

constexpr float kFrame = 0.02f;

class ChaseCamera : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& flags = world.CreateObject("InputFlags");
        holder = &flags.AddComponent<VariableHolder6>();
        vehicle = &world.CreateObject("Truck");
        vehicle->transform().setPosition({10, 0, 5});
        vehicle->transform().setEulerAngles({0, 30, 0});
        SceneObject& cam = world.CreateObject("MainCamera", nullptr, false);
        chase = &cam.AddComponent<MainCamera6>();
        chase->VariableHolderScript = holder;
        cam.SetActive(true);
        world.Step(kFrame);
    }
    Input& input() { return world.input(); }
    /// Two fingers `distance` pixels apart, held for one frame.
    void Pinch(float distance) {
        for (int f : {1, 2})
            if (!input().FindTouch(f)) input().TouchBegan(f, {0, 0});
        input().TouchMoved(1, {500, 500});
        input().TouchMoved(2, {500 + distance, 500});
        world.Step(kFrame);
    }
    void LiftAll() {
        for (int f : {1, 2})
            if (const Touch* t = input().FindTouch(f)) input().TouchEnded(f, t->position);
        world.Step(kFrame);
    }
    /// One finger dragged by `delta` pixels in one frame.
    void Drag(Vector2 delta) {
        if (!input().FindTouch(1)) {
            input().TouchBegan(1, {800, 400});
            world.Step(kFrame);
        }
        input().TouchMoved(1, input().FindTouch(1)->position + delta);
        world.Step(kFrame);
    }

    World world;
    VariableHolder6* holder = nullptr;
    SceneObject* vehicle = nullptr;
    MainCamera6* chase = nullptr;
};

TEST_F(ChaseCamera, ANewTargetSetsDistancePinchRangeAndAngles) {
    chase->ChangeTarget(&vehicle->transform(), 12, false);
    EXPECT_EQ(chase->x, 0.0f) << "a new target is first seen from straight behind";
    EXPECT_EQ(chase->y, 10.0f);
    EXPECT_EQ(chase->MinPinchZoomDist, 6.0f);
    EXPECT_EQ(chase->MaxPinchZoomDist, 22.0f);
    EXPECT_EQ(chase->DirVector, Vector3(0, 0, -12));
    world.Step(kFrame);
    // The orbit turns with the target: behind a truck turned 30 degrees, 12 back along it.
    EXPECT_EQ(chase->WantedRot, Quaternion::Euler(10, 30, 0));
    EXPECT_EQ(chase->WantedPos, Quaternion::Euler(10, 30, 0) * Vector3(0, 0, -12) + Vector3(10, 0, 5));
    const Vector3 back = -(vehicle->transform().forward());
    const Vector3 seen = (chase->WantedPos - vehicle->transform().position()).normalized();
    EXPECT_GT(Vector3::Dot(back, seen), 0.98f) << "behind the truck, whichever way it faces";
    // A dual-machine hand-over keeps the angles the player chose.
    chase->x = 75;
    chase->y = 40;
    chase->ChangeTarget(&vehicle->transform(), 8, true);
    EXPECT_EQ(chase->x, 75.0f);
    EXPECT_EQ(chase->y, 40.0f);
    EXPECT_EQ(chase->DirVector, Vector3(0, 0, -8));
}

TEST_F(ChaseCamera, FollowsWithALagAndAlwaysLooksAtTheTarget) {
    chase->ChangeTarget(&vehicle->transform(), 12, false);
    world.Step(kFrame);
    Transform& cam = chase->transform();
    Vector3 aim = (vehicle->transform().position() - cam.position()).normalized();
    EXPECT_EQ(cam.forward(), aim) << "looking at the target at every step";
    float first = Vector3::Distance(cam.position(), chase->WantedPos);
    EXPECT_GT(first, 1.0f) << "one step covers a tenth of the way";
    world.RunFrames(200, kFrame);
    EXPECT_LT(Vector3::Distance(cam.position(), chase->WantedPos), 1e-3f);
    // Cleared by a vehicle stop: the camera stands still and ignores drags.
    chase->Target = nullptr;
    Vector3 parked = cam.position();
    Drag({300, 200});
    world.RunFrames(5, kFrame);
    EXPECT_EQ(cam.position(), parked);
}

TEST_F(ChaseCamera, AWallBehindTheTargetKeepsTheCameraOnTheTargetsSide) {
    SceneObject& wall = world.CreateObject("Wall");
    auto& box = wall.AddComponent<BoxCollider>();
    box.size = {40, 20, 1};
    // Behind the truck along its yaw of 30 degrees, 6 units back: the chase distance is 12.
    wall.transform().setPosition(vehicle->transform().position() + Quaternion::Euler(0, 30, 0) * Vector3(0, 0, -6));
    wall.transform().setEulerAngles({0, 30, 0});
    SceneObject& trigger = world.CreateObject("Zone");
    auto& zone = trigger.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {40, 20, 1};
    trigger.transform().setPosition(vehicle->transform().position() + Quaternion::Euler(0, 30, 0) * Vector3(0, 0, -3));
    trigger.transform().setEulerAngles({0, 30, 0});
    chase->ChangeTarget(&vehicle->transform(), 12, false);  // straight behind
    world.RunFrames(300, kFrame);
    float back = Vector3::Distance(chase->transform().position(), vehicle->transform().position());
    EXPECT_LT(back, 6.0f) << "short of the wall, which a trigger in between does not stop";
    EXPECT_GT(back, 4.5f);
    wall.SetActive(false);
    world.RunFrames(300, kFrame);
    EXPECT_NEAR(Vector3::Distance(chase->transform().position(), vehicle->transform().position()), 12, 0.05f);
}

// A crane's load waiting right under the hook the camera follows (laid out as the lifting
// levels lay one out: its guide mark, tagged "LiftObject", first) does not pull the view in
// onto the hook; a plain block in the same place does.
TEST_F(ChaseCamera, ACraneLoadAtTheHookDoesNotPullTheViewIn) {
    auto blockBehind = [&](bool asLoad) {
        SceneObject& load = world.CreateObject(asLoad ? "Block" : "Crate");
        load.transform().setPosition(vehicle->transform().position() + Quaternion::Euler(0, 30, 0) * Vector3(0, 0, -1.5f));
        load.transform().setEulerAngles({0, 30, 0});
        SceneObject& mark = world.CreateObject("BlockGuideMark", &load.transform());
        if (asLoad) mark.setTag("LiftObject");
        auto& zone = mark.AddComponent<BoxCollider>();
        zone.isTrigger = true;
        zone.size = {2.2f, 3, 2.2f};
        world.CreateObject("BlockCollider", &load.transform()).AddComponent<BoxCollider>().size = {1.4f, 1, 1.4f};
        return &load;
    };
    chase->ChangeTarget(&vehicle->transform(), 12, false);  // straight behind, across the block
    SceneObject* load = blockBehind(true);
    world.RunFrames(300, kFrame);
    EXPECT_NEAR(Vector3::Distance(chase->transform().position(), vehicle->transform().position()), 12, 0.05f)
        << "the view looks past the load to the hook";
    load->SetActive(false);
    blockBehind(false);
    world.RunFrames(300, kFrame);
    EXPECT_LT(Vector3::Distance(chase->transform().position(), vehicle->transform().position()), 3.0f)
        << "a block that is no load stops the view short of it";
}

TEST_F(ChaseCamera, NeverInsideItsOwnVehicleTheLoadOnItOrAWallBehind) {
    // A kinematic truck 8 long (cab ahead, bed behind) with a crate on the bed, behind the
    // point looked at; the camera chases it from 6 back, 1 up, through the crate's place.
    auto& body = vehicle->AddComponent<RigidBody>();
    body.setKinematic(true);
    auto& hull = vehicle->AddComponent<BoxCollider>();
    hull.size = {2.5f, 2, 8};
    hull.center = {0, 1, 0};
    SceneObject& cab = world.CreateObject("Cab", &vehicle->transform());
    cab.transform().setLocalPosition({0, 2.5f, 2.5f});
    cab.AddComponent<BoxCollider>().size = {2.5f, 1.5f, 3};
    SceneObject& crate = world.CreateObject("Crate");
    crate.transform().setPosition(vehicle->transform().TransformPoint({0, 2.8f, -2.5f}));
    crate.transform().setEulerAngles({0, 30, 0});
    crate.AddComponent<RigidBody>().setKinematic(true);
    crate.AddComponent<BoxCollider>().size = {2, 1.6f, 2.5f};
    chase->TargetHeight = 2;
    chase->StartPitch = 5;
    chase->ChangeTarget(&vehicle->transform(), 6, false);
    auto& physics = *world.findSystem<PhysicsWorld>();
    auto insideSomething = [&] {
        for (Collider* c : physics.OverlapSphere(chase->transform().position(), 0.3f))
            if (!c->isTrigger) return c->sceneObject().name();
        return std::string();
    };
    for (int i = 0; i < 200; ++i) {
        world.Step(kFrame);
        ASSERT_EQ(insideSomething(), "") << "step " << i;
    }
    // Stopped short of the crate, the camera would stand in the truck's bed: it looks down
    // from above the truck instead.
    EXPECT_GT(chase->transform().position().y, 2.0f + 0.45f);
    // Backed against a wall: the camera is neither in the wall nor in the truck.
    SceneObject& wall = world.CreateObject("Wall");
    wall.AddComponent<BoxCollider>().size = {40, 3, 1};
    wall.transform().setPosition(vehicle->transform().TransformPoint({0, 1.5f, -4.6f}));
    wall.transform().setEulerAngles({0, 30, 0});
    crate.SetActive(false);
    for (int i = 0; i < 200; ++i) {
        world.Step(kFrame);
        ASSERT_EQ(insideSomething(), "") << "step " << i;
    }
    Vector3 aim = (vehicle->transform().position() + Vector3(0, 2, 0) - chase->transform().position()).normalized();
    EXPECT_NEAR(Vector3::Dot(chase->transform().forward(), aim), 1, 1e-4f) << "still looking at the truck";
}

TEST_F(ChaseCamera, OneFingerOrbitsWithinThePitchRange) {
    chase->ChangeTarget(&vehicle->transform(), 12, false);
    Drag({100, 0});
    EXPECT_NEAR(chase->x, 100 * 15 * kFrame, 1e-3f);
    Drag({0, 20});  // upward, camera behind: the pitch falls
    EXPECT_NEAR(chase->y, 10 - 20 * 15 * kFrame, 1e-3f);
    Drag({0, 200});
    EXPECT_EQ(chase->y, 0.0f) << "never below 0 behind the target";
    Drag({0, -1000});
    EXPECT_EQ(chase->y, 85.0f);
    // In front of the target (a negative distance) the pitch runs the other way, -85 to 0.
    LiftAll();
    chase->ChangeTarget(&vehicle->transform(), -6, false);
    Drag({0, -20});  // the touch-down frame already clamps the 10 of ChangeTarget to 0
    EXPECT_NEAR(chase->y, -20 * 15 * kFrame, 1e-3f) << "in front, a downward drag moves the pitch toward -85";
    Drag({0, -1000});
    EXPECT_EQ(chase->y, -85.0f);
}

TEST_F(ChaseCamera, PinchMovesAtAFixedRateAndReclampsWhileHeld) {
    chase->ChangeTarget(&vehicle->transform(), 12, false);
    Pinch(200);  // first pinch frame: 200 against the 0 of no earlier pinch: apart
    EXPECT_NEAR(chase->DirVector.z, -12 + 15 * kFrame, 1e-4f) << "spreading brings the camera closer";
    Pinch(260);
    EXPECT_NEAR(chase->DirVector.z, -12 + 2 * 15 * kFrame, 1e-4f) << "the speed of the fingers does not matter";
    Pinch(100);
    EXPECT_NEAR(chase->DirVector.z, -12 + 15 * kFrame, 1e-4f);
    // Held still, outside the range: nothing moves but the clamp brings it back.
    chase->DirVector.z = -30;
    Pinch(100);
    EXPECT_EQ(chase->DirVector.z, -22.0f);
    chase->DirVector.z = -1;
    Pinch(100);
    EXPECT_EQ(chase->DirVector.z, -6.0f);
    // A new pinch compares its first frame with the last distance of the previous one.
    LiftAll();
    Pinch(80);
    EXPECT_NEAR(chase->DirVector.z, -6 - 15 * kFrame, 1e-4f) << "80 after the earlier 100: together, farther";
    EXPECT_EQ(chase->prevDist, 80.0f);
}

TEST_F(ChaseCamera, InFrontOfTheTargetThePinchRunsTheOtherWayUnclamped) {
    chase->ChangeTarget(&vehicle->transform(), -6, false);
    EXPECT_EQ(chase->DirVector.z, 6.0f);
    Pinch(200);
    EXPECT_NEAR(chase->DirVector.z, 6 - 15 * kFrame, 1e-4f);
    chase->DirVector.z = 50;
    Pinch(200);
    EXPECT_EQ(chase->DirVector.z, 50.0f) << "no clamp in front";
}

TEST_F(ChaseCamera, TouchesAreIgnoredWhileAControlIsHeld) {
    chase->ChangeTarget(&vehicle->transform(), 12, false);
    holder->PedalsTouched = true;  // a pedal is held; the flag follows at the next recomputation
    world.Step(kFrame);
    Drag({200, 100});
    Pinch(300);
    EXPECT_EQ(chase->x, 0.0f);
    EXPECT_EQ(chase->y, 10.0f);
    EXPECT_EQ(chase->DirVector.z, -12.0f);
    holder->ResetAllTouches();
    LiftAll();
    world.Step(kFrame);
    Drag({100, 0});
    EXPECT_GT(chase->x, 0.0f) << "free again once the flags are clear";
}

TEST_F(ChaseCamera, AControlTakenInTheFrameBeforeItsDragDoesNotOrbitWhateverTheUpdateOrder) {
    // Flags stepped after the camera: a key's finger put down on a crane's thumb in one frame
    // and dragged 130 px along the bar in the next swung the view by a third of a turn.
    SceneObject& later = world.CreateObject("LaterInputFlags");
    VariableHolder6& flags = later.AddComponent<VariableHolder6>();
    chase->VariableHolderScript = &flags;
    chase->ChangeTarget(&vehicle->transform(), 12, false);
    input().TouchBegan(1, {800, 400});
    world.Step(kFrame);
    flags.ControlsTouched = true;  // the thumb took the finger at its touch-down
    Drag({130, 130});
    EXPECT_EQ(chase->x, 0.0f);
    EXPECT_EQ(chase->y, 10.0f);
}

} // namespace
} // namespace gw
