#pragma once
#include "platform/scene/Component.h"

namespace gw {

class DayNightControl;

/// The settings menu as a level's organizer and tasks see it: the organizer hands it the
/// scene's day-and-night controller, and each task says whether it uses a vehicle or an arm.
/// The menu itself lives in shell/; this base lives in core/, below the career and free-mode
/// folders whose organizers and tasks use it.
class SettingsMenuBase : public Component {
public:
    DayNightControl* DayNightControllerScript = nullptr;  ///< set by the level organizer; optional
    bool UsingCarNow = true;  ///< written by the tasks: a vehicle (true) or an arm (false) is used
};

} // namespace gw
