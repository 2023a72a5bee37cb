/*
 * Shows a control's held state by setting its scale outright, to 0.9 or 1.2, so repeated calls do
 * not add up.
 */
#include "core/HeldControl.h"

#include "platform/scene/Transform.h"

namespace gw {

void HeldControl::ShowPressed(Transform* control) {
    if (control) control->setLocalScale(Vector3::one() * kPressedScale);
}

void HeldControl::ShowReleased(Transform* control) {
    if (control) control->setLocalScale(Vector3::one() * kReleasedScale);
}

} // namespace gw
