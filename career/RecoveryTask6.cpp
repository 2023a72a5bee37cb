#include "career/RecoveryTask6.h"

#include <algorithm>
#include <cmath>

#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "core/MenuKit.h"
#include "core/SettingsMenuBase.h"
#include "core/VariableHolder6.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "vehicles/MainCamera6.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(RecoveryTask6) {
    type.Base<CareerTask>()
        .Field("NowPlay", &RecoveryTask6::NowPlay)
        .Field("MainCamScript", &RecoveryTask6::MainCamScript)
        .Field("VariableHolderScript", &RecoveryTask6::VariableHolderScript)
        .Field("PullPushButton", &RecoveryTask6::PullPushButton)
        .Field("PullPushButtonT", &RecoveryTask6::PullPushButtonT)
        .Field("PullPushButtonColl", &RecoveryTask6::PullPushButtonColl)
        .Field("RopeSpeed", &RecoveryTask6::RopeSpeed)
        .Field("ConnVehicleSpeed", &RecoveryTask6::ConnVehicleSpeed)
        .Field("RopeToVehicle", &RecoveryTask6::RopeToVehicle)
        .Field("ConnVehicleT", &RecoveryTask6::ConnVehicleT)
        .Field("ConnVehicleRB", &RecoveryTask6::ConnVehicleRB)
        .Field("ColliderWheels", &RecoveryTask6::ColliderWheels)
        .Field("VisualWheels", &RecoveryTask6::VisualWheels)
        .Field("RotationToFollow", &RecoveryTask6::RotationToFollow)
        .Field("Loading", &RecoveryTask6::Loading)
        .Field("Unloading", &RecoveryTask6::Unloading)
        .Field("PlayerVehicleRB", &RecoveryTask6::PlayerVehicleRB)
        .Field("PlayerVehicleSpot", &RecoveryTask6::PlayerVehicleSpot)
        .Field("PlayerCarScript", &RecoveryTask6::PlayerCarScript)
        .Field("PlayerVehicleSpotMarker", &RecoveryTask6::PlayerVehicleSpotMarker)
        .Field("DropOffMarker", &RecoveryTask6::DropOffMarker)
        .Field("MiniMapTargetIcon", &RecoveryTask6::MiniMapTargetIcon)
        .Method("JobDone", &RecoveryTask6::JobDone);
}

void RecoveryTask6::ValidateLevelData() const {
    // OnStart pairs the two lists by index and would cut the longer one short without a word, so
    // unequal lengths are rejected here.
    if (VisualWheels.size() != ColliderWheels.size())
        throw DataError("VisualWheels: " + std::to_string(VisualWheels.size()) + " visible wheels for " +
                        std::to_string(ColliderWheels.size()) + " ColliderWheels; each wheel collider needs its mesh");
    if (!PullPushButtonColl) throw DataError("PullPushButtonColl: the task needs the pull/push button's collider");
    if (!RopeToVehicle) throw DataError("RopeToVehicle: the task needs the rope");
    // Negating both pointers turns them into set-or-unset flags, so this throws when exactly one
    // is set, and the message names the missing one.
    if (!PlayerVehicleRB != !PlayerVehicleSpot)
        throw DataError(PlayerVehicleRB ? "PlayerVehicleSpot: the truck has no place to stand set"
                                        : "PlayerVehicleRB: a place to stand is set but no truck to put there");
}

void RecoveryTask6::OnStart() {
    if (ConnVehicleRB) {
        Vector3 com = ConnVehicleRB->centerOfMass();
        ConnVehicleRB->setCenterOfMass({com.x, kCentreOfMassY, com.z});
    }
    WheelsLength = static_cast<int>(std::min(ColliderWheels.size(), VisualWheels.size()));
    for (WheelCollider* wheel : ColliderWheels)
        if (wheel) wheel->brakeTorque = kWheelBrake;
    if (DrivesThere()) {
        // The player drives the truck to the car first: its place is marked, the mini-map
        // points at it, and the winch waits until the truck stands there (Arrived).
        AnnounceStart(true);
        arriving_ = true;
        MenuKit::Show(PlayerVehicleSpotMarker, true);
        // The rope hangs from the truck's winch once it stands there.
        MenuKit::Show(RopeToVehicle ? &RopeToVehicle->sceneObject() : nullptr, false);
        PlayerCarScript->StartTheTask(MiniMapTargetIcon, false);
        return;
    }
    // Without a drive the truck stands at its winching place before the fade lifts.
    PlaceTruck();
    AnnounceStart(false);
    BeginWinching();
}

bool RecoveryTask6::DrivesThere() const { return PlayerCarScript && PlayerVehicleRB && PlayerVehicleSpot; }

void RecoveryTask6::PlaceTruck() {
    if (!PlayerVehicleRB || !PlayerVehicleSpot) return;
    PlayerVehicleRB->Teleport(PlayerVehicleSpot->position(), PlayerVehicleSpot->rotation());
    PlayerVehicleRB->setVelocity(Vector3::zero());
    PlayerVehicleRB->setAngularVelocity(Vector3::zero());
}

void RecoveryTask6::BeginWinching() {
    // The rope's start is the truck's winch and its heading the tow's: a camera chasing the
    // towed vehicle would stand behind it and hide the truck behind it.
    if (MainCamScript) MainCamScript->ViewTarget(RopeToVehicle, kCameraDistance, kCameraYaw, kCameraPitch);
    MenuKit::Show(PullPushButton, true);
    MenuKit::Show(RopeToVehicle ? &RopeToVehicle->sceneObject() : nullptr, true);
    MenuKit::Show(DropOffMarker, true);
    StopOperating = false;
}

bool RecoveryTask6::AtTheCar() const {
    const Transform& truck = PlayerVehicleRB->transform();
    Vector3 off = truck.position() - PlayerVehicleSpot->position();
    off.y = 0;
    const Vector3 a = truck.forward(), b = PlayerVehicleSpot->forward();
    const float turn = std::abs(std::remainder(std::atan2(a.x, a.z) - std::atan2(b.x, b.z), 2 * kPi)) * kRad2Deg;
    const Vector3 along = PlayerVehicleSpot->forward();
    const float ahead = off.x * along.x + off.z * along.z;
    const float aside = off.x * along.z - off.z * along.x;
    return std::abs(aside) < kArriveAcross && std::abs(ahead) < kArriveAlong && turn < kArriveAngle &&
           PlayerVehicleRB->velocity().magnitude() < kArriveSpeed;
}

void RecoveryTask6::Arrive() {
    arriving_ = false;
    PlayerCarScript->StopTheTask();
    // Close is enough: the truck is set square on its place, the winch in line with the car.
    PlaceTruck();
    MenuKit::Show(PlayerVehicleSpotMarker, false);
    if (SettingsMenuScript) SettingsMenuScript->UsingCarNow = false;
    BeginWinching();
}

void RecoveryTask6::OnUpdate() {
    if (StopOperating) return;
    HoldRopeOnTheCar();  // again after the step moved the car, for the frame drawn
    const Input& input = world().input();
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& touch = input.GetTouch(i);
        // A finger that presses the button takes it over, even from a finger still holding
        // it: the button then follows the newer finger, and only its lift releases it.
        if (HeldControl::IsPress(touch) && PullPushButtonColl && ControlHitTest::Hit(ControlsCam, touch) == PullPushButtonColl)
            Press(touch.fingerId);
        else if (HeldControl::Releases(FingerId, touch))
            Release();
    }
}

void RecoveryTask6::Press(int finger) {
    if (VariableHolderScript) VariableHolderScript->PedalsTouched = true;
    FingerId = finger;
    if (PullPushButtonT) PullPushButtonT->setLocalScale(Vector3::one() * kPressedScale);
    if (NowPlay && !NowPlay->isPlaying()) NowPlay->Play();
}

void RecoveryTask6::Release() {
    if (PullPushButtonT) PullPushButtonT->setLocalScale(Vector3::one());
    if (NowPlay) NowPlay->Stop();
    // The flag is shared through VariableHolderScript and is cleared only if this button was held.
    // Release also runs on pause and completion with no finger down, and must not then undo a
    // touch recorded elsewhere. FingerId is therefore reset after this test.
    if (FingerId != HeldControl::kFree && VariableHolderScript) VariableHolderScript->PedalsTouched = false;
    FingerId = HeldControl::kFree;
}

// Loading wins if both flags are set. With neither, the 0 makes OnPhysicsStep leave the rope
// length, the body and the wheel turn alone.
int RecoveryTask6::Direction() const {
    if (Loading) return 1;
    return Unloading ? -1 : 0;
}

void RecoveryTask6::OnPhysicsStep() {
    if (arriving_) {
        if (!paused_ && AtTheCar()) Arrive();
        return;
    }
    if (StopOperating) return;
    HoldRopeOnTheCar();
    if (FingerId == HeldControl::kFree) return;
    FollowWheelColliders();
    const int dir = Direction();
    if (dir == 0 || !RopeToVehicle) return;
    const float dt = world().time().fixedDeltaTime;
    if (ConnVehicleRB && ConnVehicleT)
        ConnVehicleRB->setVelocity(ConnVehicleT->forward() * (static_cast<float>(dir) * dt * ConnVehicleSpeed));
    for (int i = 0; i < WheelsLength; ++i)
        if (Transform* wheel = VisualWheels[static_cast<size_t>(i)])
            wheel->Rotate(Vector3::right() * (static_cast<float>(dir) * dt * kWheelTurn));
}

void RecoveryTask6::HoldRopeOnTheCar() {
    if (!RopeToVehicle || !RotationToFollow) return;
    RopeToVehicle->LookAt(*RotationToFollow);
    // The rope reaches the car's tow point whatever the car did this step (pulled, rolled,
    // slid): shortened by a fixed speed instead, it came off the car and hung in the air.
    const Transform* parent = RopeToVehicle->parent();
    const float unit = parent ? parent->lossyScale().z : 1.0f;
    Vector3 scale = RopeToVehicle->localScale();
    scale.z = Vector3::Distance(RopeToVehicle->position(), RotationToFollow->position()) / (unit != 0 ? unit : 1.0f);
    RopeToVehicle->setLocalScale(scale);
}

void RecoveryTask6::FollowWheelColliders() {
    for (int i = 0; i < WheelsLength; ++i) {
        WheelCollider* collider = ColliderWheels[static_cast<size_t>(i)];
        Transform* visual = VisualWheels[static_cast<size_t>(i)];
        if (!collider || !visual) continue;
        collider->GetWorldPose(VisualWheelsPos, VisualWheelsRot);
        // Only the position is applied. The meshes get their turn from Rotate in OnPhysicsStep,
        // and writing the collider's rotation here would wipe out what has built up.
        visual->setPosition(VisualWheelsPos);
    }
}

void RecoveryTask6::JobDone() {
    // The towed car may roll out of the drop-off and back in after completion: it pays once.
    if (done_) return;
    done_ = true;
    if (arriving_) {
        // The car reached its drop-off before the truck stood at its place (shoved there by
        // the truck): the drive ends here, or arriving later would bring the winch up over a
        // finished task.
        arriving_ = false;
        PlayerCarScript->StopTheTask();
        MenuKit::Show(PlayerVehicleSpotMarker, false);
    }
    Disconnect();
    StopOperating = true;
    Release();
    MenuKit::Show(PullPushButton, false);
    SaveLevel();
    OpenTaskCompMenu();
    RequestAfterTaskAd();
}

void RecoveryTask6::PauseOperation() {
    paused_ = true;
    if (arriving_) {
        if (PlayerCarScript) PlayerCarScript->StopTheVehicle(true);
        return;
    }
    StopOperating = true;
    // The lift of the holding finger is not read while paused: let go now.
    Release();
}

void RecoveryTask6::ResumeOperation() {
    paused_ = false;
    if (arriving_) {
        if (PlayerCarScript) PlayerCarScript->StartTheVehicle(false);
        return;
    }
    StopOperating = false;
}

} // namespace gw
