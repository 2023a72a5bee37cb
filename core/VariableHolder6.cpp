/*
 * Folds three separately written input flags into the one that readers test.
 */
#include "core/VariableHolder6.h"

namespace gw {

GW_REGISTER(VariableHolder6) {
    type.Field("SomethingTouched", &VariableHolder6::SomethingTouched)
        .Field("ControlsTouched", &VariableHolder6::ControlsTouched)
        .Field("PedalsTouched", &VariableHolder6::PedalsTouched)
        .Field("MenuOpen", &VariableHolder6::MenuOpen)
        .Method("ManageCameraTouches", &VariableHolder6::ManageCameraTouches)
        .Method("ResetAllTouches", &VariableHolder6::ResetAllTouches);
}

// Assigned rather than or-ed in, so the result falls back to false at the first recomputation that
// finds all three flags clear.
void VariableHolder6::ManageCameraTouches() { SomethingTouched = ControlsTouched || PedalsTouched || MenuOpen; }

void VariableHolder6::ResetAllTouches() {
    MenuOpen = false;
    ControlsTouched = false;
    PedalsTouched = false;
}

} // namespace gw
