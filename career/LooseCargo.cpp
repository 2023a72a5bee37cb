#include "career/LooseCargo.h"

#include <vector>

#include "platform/scene/Transform.h"

namespace gw {

GW_REGISTER(LooseCargo) {}

void LooseCargo::OnStart() {
    Transform& holder = transform();
    // A child keeps following its parent's moves; in the world the piece answers only to
    // the physics. Collected first: each release shifts the indices of the rest.
    std::vector<Transform*> pieces;
    for (int i = 0; i < holder.childCount(); ++i) pieces.push_back(holder.GetChild(i));
    for (Transform* piece : pieces) piece->SetParent(nullptr, true);
}

} // namespace gw
