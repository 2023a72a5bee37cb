#include "vehicles/Drivetrain.h"

#include <algorithm>

#include "core/HeldControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/Gearbox.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

void Drivetrain::Take(const ControlRecord& record) {
    if (record.gearRequest != 0 && record.gearRequest != car_.movethecar) ShiftLever(record.gearRequest);
    bool gas = record.throttle > 0, brake = record.brake > 0;
    bool wasPedal = last_.throttle > 0 || last_.brake > 0;
    if (gas && last_.throttle <= 0) PressGas();
    if (brake) {
        car_.SetBrakeTorque(car_.PedalBrakeTorque * std::min(record.brake, 1.0f));
        car_.Lights().ShowBrake(true);
    } else if (!gas && wasPedal) {
        Release();
    }
    last_ = record;
}

void Drivetrain::ShiftLever(int direction) {
    if (!car_.GearLeverT || !car_.GearLeverFwdPosObj || !car_.GearLeverRevPosObj) return;
    bool reverse = direction < 0;
    car_.GearLeverT->setPosition(reverse ? car_.GearLeverRevPosObj->position() : car_.GearLeverFwdPosObj->position());
    car_.movethecar = reverse ? -1 : 1;
    car_.Lights().ShowReverse(reverse);
    if (!car_.RevAlarm) return;
    if (reverse) car_.RevAlarm->Play();
    else car_.RevAlarm->Stop();
}

void Drivetrain::PressGas() {
    car_.SetBrakeTorque(0);
    car_.Lights().ShowBrake(false);
    car_.MoveTheCar = car_.movethecar;
    if (car_.CarSpeed < PlayerCar6::kSmokeBelowSpeed) car_.ThroughSmokeNow();
}

void Drivetrain::Release() {
    car_.MoveTheCar = 0;
    car_.SetBrakeTorque(0);
    car_.Lights().ShowBrake(false);
}

void Drivetrain::Step() {
    PowerWheels();
    Resist();
    ShiftGears();
    if (AudioSource* s = car_.CarVolumeWithPedal) {
        float change = car_.MoveTheCar != 0 ? PlayerCar6::kThrottleRise : -PlayerCar6::kThrottleFall;
        s->setVolume(s->volume() + change);
    }
}

void Drivetrain::PowerWheels() {
    RigidBody* body = car_.ThisRigidBody;
    car_.CarSpeed = body ? body->velocity().magnitude() : 0.0f;
    if (body) body->drag = car_.CarSpeed / 150;
    const auto& wheels = car_.ColliderWheels;
    auto rpmOf = [&wheels](size_t i) { return i < wheels.size() && wheels[i] ? wheels[i]->rpm() : 0.0f; };
    float ratio = Gearbox::Ratio(car_.GearRatio, car_.CurrentGear);
    car_.EngineRPM = (rpmOf(0) + rpmOf(1)) * 0.5f * ratio;
    float pitch = car_.CarSpeed / 9.5f * 1.2f + 1;
    for (AudioSource* s : {car_.VeichleSound, car_.CarVolumeWithPedal})
        if (s) s->pitch = pitch;
    // A press on the screen is a full pedal; a script or a bot may ask for less. While the
    // brake is down the engine does not drive: a brake pressed by a second finger while the
    // gas finger still holds (the drive the gas started stays in `MoveTheCar`) stops the
    // vehicle instead of fighting a drive stronger than itself.
    float pedal = last_.brake > 0 ? 0.0f : last_.throttle > 0 ? std::min(last_.throttle, 1.0f) : 1.0f;
    float torque = car_.EngineTorque / ratio * static_cast<float>(car_.MoveTheCar) * pedal;
    // Exactly four wheels are driven, however many the vehicle has.
    size_t driven = std::min(wheels.size(), static_cast<size_t>(PlayerCar6::kDrivenWheels));
    for (size_t i = 0; i < driven; ++i)
        if (wheels[i]) wheels[i]->motorTorque = torque;
    if (!wheels.empty() && wheels[0]) car_.EnginePower = wheels[0]->motorTorque;
}

void Drivetrain::Resist() {
    // With neither pedal down the engine holds the driven wheels back, as a driver expects
    // of a lorry that coasts in gear; the tyres' rolling resistance is the wheels' own.
    if (last_.throttle > 0 || last_.brake > 0 || car_.MoveTheCar != 0) return;
    if (car_.WorkBrake) {
        car_.SetBrakeTorque(PlayerCar6::kParkedBrakeTorque);
        return;
    }
    float ratio = Gearbox::Ratio(car_.GearRatio, car_.CurrentGear);
    float hold = car_.EngineTorque / ratio * PlayerCar6::kEngineBrakeShare;
    size_t driven = std::min(car_.ColliderWheels.size(), static_cast<size_t>(PlayerCar6::kDrivenWheels));
    for (size_t i = 0; i < driven; ++i)
        if (WheelCollider* w = car_.ColliderWheels[i]) w->brakeTorque = hold;
}

void Drivetrain::ShiftGears() {
    const auto& wheels = car_.ColliderWheels;
    float wheelRPM = !wheels.empty() && wheels[0] ? wheels[0]->rpm() : 0.0f;
    car_.CurrentGear = Gearbox::Choose(car_.EngineRPM, wheelRPM, car_.GearRatio, car_.CurrentGear, car_.MaxEngineRPM,
                                       car_.MinEngineRPM);
}

} // namespace gw
