#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// The scene's input flags: controls, pedals and menus say here that a finger or a menu is
/// in use, and the chase camera ignores touches while SomethingTouched is set.
///
/// SomethingTouched is recomputed once per frame, so a reader whose frame callback runs
/// before this one sees the previous frame's value; nothing relies on a tighter order.
class VariableHolder6 : public Component {
    GW_COMPONENT(VariableHolder6)
public:
    bool SomethingTouched = false;  ///< derived: any of the three flags below
    bool ControlsTouched = false;   ///< a steering or crane control is held
    bool PedalsTouched = false;     ///< a pedal, the gear lever or a pull/push button is held
    bool MenuOpen = false;          ///< a menu covers play

    void OnUpdate() override { ManageCameraTouches(); }
    /// The per-frame recomputation, on demand.
    void ManageCameraTouches();
    /// Releases every flag; SomethingTouched follows at the next recomputation.
    void ResetAllTouches();
};

} // namespace gw
