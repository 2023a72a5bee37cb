#include "core/FingertipSize.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraSystem.h"
#include "platform/render/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(FingertipSize) { type.Field("share", &FingertipSize::share); }

void FingertipSize::ValidateLevelData() const {
    if (!(share > 0)) throw DataError("share must be above 0");
}

float FingertipSize::GrowthFor(float sidePixels, float fingertipPixels, float share) {
    if (!(fingertipPixels > 0) || !(sidePixels > 0)) return 1;
    return std::max(1.0f, fingertipPixels * share / sidePixels);
}

void FingertipSize::OnCreate() { authored_ = transform().localScale(); }

void FingertipSize::OnEnable() { OnUpdate(); }

void FingertipSize::OnUpdate() {
    const int w = world().screenWidth(), h = world().screenHeight();
    const float fingertip = world().input().fingertipPixels();
    Transform& t = transform();
    const Renderer* face = sceneObject().GetComponent<Renderer>();
    Camera* camera = world().system<CameraSystem>().CameraShowing(t.position(), sceneObject().layer());
    if (w == screenWidth_ && h == screenHeight_ && fingertip == fingertip_ && camera == camera_) return;
    screenWidth_ = w, screenHeight_ = h, fingertip_ = fingertip, camera_ = camera;
    if (!face || !camera || !camera->orthographic) return;
    const Rect px = camera->pixelRect();
    if (!(px.height > 0) || !(camera->orthographicSize > 0)) return;
    // The face's smaller side at the layout's own scale (whatever a press animation or an
    // earlier growth made of it now), in the screen's pixels.
    const Vector3 parent = t.parent() ? t.parent()->lossyScale() : Vector3::one();
    const float wide = std::fabs(face->size.x * authored_.x * parent.x), high = std::fabs(face->size.y * authored_.y * parent.y);
    const float side = std::min(wide, high) * px.height / (2 * camera->orthographicSize);
    const Vector3 scale = authored_ * GrowthFor(side, fingertip, share);
    if (auto* press = sceneObject().GetComponent<Animation>()) press->SetRestScale(scale);
    else t.setLocalScale(scale);
}

} // namespace gw
