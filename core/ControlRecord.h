#pragma once
#include <array>

namespace gw {

/// What a driver asks of a vehicle or machine in one physics step, independent of where the
/// request came from: the on-screen controls, the desktop key bindings, an input script, a
/// replay, a bot or a test all fill this record, and the drivetrain and the arm controllers
/// read only it. Keeping the record plain data (no pointers, no heap) lets it be copied,
/// logged and compared per step.
struct ControlRecord {
    static constexpr int kArmParts = 8;  ///< arm parts one controller can work at once

    float throttle = 0;   ///< 0..1: drive pedal
    float brake = 0;      ///< 0..1: brake pedal
    float steer = 0;      ///< -1..1: full left .. full right
    int gearRequest = 0;  ///< 1 forward, -1 reverse, 0 keep the lever where it is
    bool horn = false;
    /// -1..1 per arm part, in the order of the arm controller's parts: the signed push of
    /// the thumb (or key, or script) that works that part this step; 0 holds it still.
    std::array<float, kArmParts> arm{};
    /// Per arm part: a control on screen is held on the part this step, which then works it
    /// even at a push of 0 (inside the dead zone its sound runs but it does not move).
    std::array<bool, kArmParts> armHeld{};

    bool operator==(const ControlRecord&) const = default;
};

} // namespace gw
