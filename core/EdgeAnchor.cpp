#include "core/EdgeAnchor.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/CameraSystem.h"
#include "platform/render/Rect.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(EdgeAnchor) { type.Field("side", &EdgeAnchor::side).Field("layoutAspect", &EdgeAnchor::layoutAspect); }

void EdgeAnchor::ValidateLevelData() const {
    if (side != -1 && side != 1) throw DataError("side must be -1 (the left edge) or 1 (the right edge)");
    if (!(layoutAspect > 0)) throw DataError("layoutAspect must be above 0");
}

float EdgeAnchor::ShiftFor(float aspect, float orthographicSize, float layoutAspect) {
    return std::max(0.0f, orthographicSize * (aspect - layoutAspect));
}

void EdgeAnchor::OnEnable() { OnUpdate(); }

void EdgeAnchor::OnUpdate() {
    // Only when the screen changed (or the group came under another camera): most frames
    // read two numbers.
    const int w = world().screenWidth(), h = world().screenHeight();
    Transform& t = transform();
    Camera* camera = world().system<CameraSystem>().CameraShowing(t.position(), sceneObject().layer());
    if (w == screenWidth_ && h == screenHeight_ && camera == camera_) return;
    screenWidth_ = w, screenHeight_ = h, camera_ = camera;
    if (!camera || !camera->orthographic) return;
    const Rect px = camera->pixelRect();
    if (!(px.height > 0)) return;
    const float aspect = px.width / px.height;
    // A group anchored inside another anchored group (a machine's left-hand pad carried by
    // the right-hand pedals) takes back what its parents' anchors move it by.
    float shift = float(side) * ShiftFor(aspect, camera->orthographicSize, layoutAspect);
    for (const Transform* up = t.parent(); up; up = up->parent())
        if (const auto* outer = up->sceneObject().GetComponent<EdgeAnchor>(); outer && outer->enabled())
            shift -= float(outer->side) * ShiftFor(aspect, camera->orthographicSize, outer->layoutAspect);
    if (std::fabs(shift - shift_) < 1e-4f) return;
    Vector3 p = t.localPosition();
    p.x += shift - shift_;
    t.setLocalPosition(p);
    shift_ = shift;
}

} // namespace gw
