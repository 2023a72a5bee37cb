/*
 * Passes the holder's destruction on to the rope, when one is set.
 */
#include "platform/physics/RopeLinks.h"

#include "platform/physics/Rope.h"

namespace gw {

GW_REGISTER(RopeLinks) {}

void RopeLinks::OnDestroy() {
    if (rope) rope->LinksDestroyed();
    rope = nullptr;
}

} // namespace gw
