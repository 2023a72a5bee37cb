/*
 * Registers the component's two strings and three methods by name; the methods themselves are in
 * the header.
 */
#include "platform/anim/Animator.h"

namespace gw {

GW_REGISTER(Animator) {
    type.Field("state", &Animator::state)
        .Field("trigger", &Animator::trigger)
        .Method("Play", &Animator::Play)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger);
}

} // namespace gw
