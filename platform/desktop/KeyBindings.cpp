/*
 * Registers the layout's three structs field by field under string names, nested as the data is:
 * the bindings list holds, and a hold lists its keys and the targets to try.
 */
#include "platform/desktop/KeyBindings.h"

namespace gw {

GW_REGISTER(KeyTarget) { type.Field("object", &KeyTarget::object)
        .Field("drag", &KeyTarget::drag)
        .Field("turn", &KeyTarget::turn)
        .Field("radius", &KeyTarget::radius); }

GW_REGISTER(KeyHold) { type.Field("keys", &KeyHold::keys).Field("targets", &KeyHold::targets); }

GW_REGISTER(KeyBindings) {
    type.Field("holds", &KeyBindings::holds)
        .Field("tiltLeft", &KeyBindings::tiltLeft)
        .Field("tiltRight", &KeyBindings::tiltRight)
        .Field("back", &KeyBindings::back)
        .Field("tilt", &KeyBindings::tilt)
        .Field("padDeadZone", &KeyBindings::padDeadZone);
}

} // namespace gw
