#include "career/LooseCargo.h"

#include <vector>

#include "platform/scene/Transform.h"

namespace gw {

GW_REGISTER(LooseCargo) {}

void LooseCargo::OnStart() {
    Transform& holder = transform();
    // A child keeps following its parent's moves; in the world the piece answers only to
    // the physics. The first child is released until the pieces there at the start are
    // all gone, in their order, with no list of them made (the cargo appears in play).
    for (int left = holder.childCount(); left > 0; --left)
        if (Transform* piece = holder.GetChild(0)) piece->SetParent(nullptr, true);
}

} // namespace gw
