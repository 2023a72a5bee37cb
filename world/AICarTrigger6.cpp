#include "world/AICarTrigger6.h"

#include <cstring>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "world/AICarRoute6.h"

namespace gw {

GW_REGISTER(AICarTrigger6) {
    type.Field("MaxSpeed", &AICarTrigger6::MaxSpeed)
        .Field("SpeedIncreament", &AICarTrigger6::SpeedIncreament);
}

namespace {
constexpr int kWheelsChild = 0;
constexpr int kBrakeLightsChild = 1;
constexpr float kSlowSpeed = 5;          ///< world units per second, the end of a "SpeedDown"
constexpr float kSpeedStepWait = 0.3f;   ///< seconds between speed steps
constexpr float kSlowDownStep = 2;       ///< world units per second taken per step
constexpr float kWheelSpinDegrees = 50;  ///< wheel degrees per second, per world unit per second

bool SameBits(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool IsBlocker(const SceneObject& o) { return o.CompareTag("AICAR") || o.CompareTag("Vehicle"); }
} // namespace

void AICarTrigger6::AssignValues(AICarRoute6* Script, int SeqNumber) {
    MainRouteScript = Script;
    ThisCarsSeqNumber = SeqNumber;
}

void AICarTrigger6::OnCreate() { HornSound = transform().root()->sceneObject().GetComponent<AudioSource>(); }

void AICarTrigger6::OnStart() {
    AllWheels.clear();
    if (Transform* car = Car()) {
        if (Transform* wheels = car->GetChild(kWheelsChild))
            for (int i = 0; i < wheels->childCount(); ++i) AllWheels.push_back(wheels->GetChild(i));
        if (Transform* lights = car->GetChild(kBrakeLightsChild)) BrakeLights = &lights->sceneObject();
    }
    StartRoutine(SpeedUp());
}

// A stopped car's wheels stay as they are, so the many cars waiting at lights cost nothing here.
void AICarTrigger6::OnPhysicsStep() {
    if (CurrrentSpeed == 0) return;
    float degrees = CurrrentSpeed * kWheelSpinDegrees * world().time().dt();
    if (degrees != spinDegrees_) {
        spinDegrees_ = degrees;
        spin_ = Quaternion::Euler(degrees, 0, 0);
    }
    // The wheels of a car turn together, so most start the step at the very rotation of the
    // one before: that one's result is theirs too, bit for bit.
    const Transform* turned = nullptr;
    Quaternion turnedFrom;
    for (Transform* wheel : AllWheels) {
        Quaternion from = wheel->localRotation();
        if (turned && SameBits(from, turnedFrom)) {
            wheel->CopyLocalRotation(*turned);
            continue;
        }
        wheel->setLocalRotation(from * spin_);
        turned = wheel;
        turnedFrom = from;
    }
}

void AICarTrigger6::OnTriggerEntered(Collider& other) {
    SceneObject& o = other.sceneObject();
    if (o.CompareTag("SpeedUp")) {
        if (!FacingVehicle) StartRoutine(SpeedUp());
    } else if (o.CompareTag("SpeedDown")) {
        // A speed-up still running keeps going: both adjust the speed until each ends.
        if (!FacingVehicle) StartRoutine(SlowDown(kSlowSpeed));
    } else if (IsBlocker(o)) {
        ++CollisionCount;
        Block(o.CompareTag("Vehicle"));
    }
}

// An exit with no blocker counted (one that was inside before this trigger was switched on)
// is ignored: counting below zero would keep the car stopped after the next blocker left.
void AICarTrigger6::OnTriggerExited(Collider& other) {
    if (!IsBlocker(other.sceneObject()) || CollisionCount == 0) return;
    if (--CollisionCount > 0) return;
    StopAllRoutines();
    FacingVehicle = false;
    StartRoutine(SpeedUp());
}

void AICarTrigger6::Block(bool withHorn) {
    StopAllRoutines();
    FacingVehicle = true;
    SetBrakeLights(true);
    CurrrentSpeed = 0;
    PassSpeed();
    if (withHorn && HornSound) HornSound->Play();
}

Routine AICarTrigger6::SpeedUp() {
    if (FacingVehicle) co_return;
    SetBrakeLights(false);
    while (CurrrentSpeed < MaxSpeed) {
        CurrrentSpeed += SpeedIncreament;
        PassSpeed();
        co_await WaitSeconds{kSpeedStepWait};
    }
    CurrrentSpeed = MaxSpeed;
    PassSpeed();
}

// The brake lights stay on after the car has slowed, until it speeds up again.
Routine AICarTrigger6::SlowDown(float minSpeed) {
    SetBrakeLights(true);
    while (minSpeed < CurrrentSpeed) {
        CurrrentSpeed -= kSlowDownStep;
        PassSpeed();
        co_await WaitSeconds{kSpeedStepWait};
    }
    CurrrentSpeed = minSpeed;
    PassSpeed();
}

void AICarTrigger6::PassSpeed() {
    if (MainRouteScript) MainRouteScript->SetCarSpeed(ThisCarsSeqNumber, CurrrentSpeed);
}

void AICarTrigger6::SetBrakeLights(bool on) {
    if (BrakeLights) BrakeLights->SetActive(on);
}

Transform* AICarTrigger6::Car() const { return transform().parent(); }

} // namespace gw
