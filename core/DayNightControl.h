#pragma once

namespace gw {

/// What the settings menu and the level organizers ask of the scene's day-and-night
/// controller. The controller is optional in a scene, so callers hold this interface and find
/// it on the organizer's object at run time (dynamic_cast), and skip the calls without one.
class DayNightControl {
public:
    virtual ~DayNightControl() = default;
    /// The time-of-day setting changed from `previous` to `current` (0 day, 1 night, 2 cycle).
    virtual void ChangeTimeSettings(int previous, int current) = 0;
    /// Stores the running cycle's state in the preferences (when a level is saved).
    virtual void SaveAllTimeSettings() = 0;
};

} // namespace gw
