#pragma once
#include "core/ControlRecord.h"

namespace gw {

class PlayerCar6;

/// The drive of a player vehicle: reads the vehicle's control record and turns it into
/// the gear lever's direction, wheel torque and brake torque, runs the automatic gearbox
/// and the throttle sound. It works on the vehicle's own fields (the tuning of the level
/// data and the state tasks and tests read), so the vehicle keeps one copy of each.
///
/// The record is read by its changes: the gas drives with the lever's direction at the
/// moment it goes down, so moving the lever while the gas is held changes the direction only
/// at the next press; letting go of both pedals releases the drive and the brakes.
class Drivetrain {
public:
    explicit Drivetrain(PlayerCar6& car) : car_(car) {}

    /// Applies what changed in `record` since the last call. Called when an on-screen control
    /// changes the record and at each physics step, so a record filled by a script or a bot
    /// drives the vehicle exactly as the same presses on the screen would.
    void Take(const ControlRecord& record);
    /// Takes `record` as applied without applying it (the pedals and lever were just reset to
    /// it): the next Take applies only what changes from it.
    void MarkApplied(const ControlRecord& record) { last_ = record; }
    /// One physics step: engine rpm, wheel torque, resistance, gear choice, throttle sound.
    void Step();

private:
    void ShiftLever(int direction);
    void PressGas();
    void Release();
    void PowerWheels();
    void Resist();
    void ShiftGears();

    PlayerCar6& car_;
    ControlRecord last_;
};

} // namespace gw
