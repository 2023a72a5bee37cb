#include "machines/HangPlumb.h"

#include "platform/math/Quaternion.h"
#include "platform/scene/Transform.h"

namespace gw {

GW_REGISTER(HangPlumb) {}

void HangPlumb::OnUpdate() {
    Transform* parent = transform().parent();
    if (!parent) return;
    if (parent->poseStamp() == parentStamp_ && transform().poseStamp() == ownStamp_) return;
    // The heading about world up that keeps the parent's pivot axis across the object.
    Vector3 heading = Vector3::Cross(parent->right(), Vector3::up());
    if (heading.sqrMagnitude() < 1e-6f) return;  // the pivot axis upright: no heading to keep
    transform().setRotation(Quaternion::LookRotation(heading.normalized(), Vector3::up()));
    parentStamp_ = parent->poseStamp();
    ownStamp_ = transform().poseStamp();
}

} // namespace gw
