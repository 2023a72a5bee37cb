/*
 * Enlarges a control's face and box collider when the face would be drawn too small for a finger.
 * The sizes from the layout are recorded once at creation, and each growth factor is applied to
 * those records, so repeated updates never compound. Enabling runs the same update as a frame
 * does. That update does its work only when the screen, the fingertip or the camera showing the
 * control differs from the last call.
 */
#include "core/FingertipSize.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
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

// The negated comparison also rejects a NaN share, which a plain "share <= 0" test would let
// through.
void FingertipSize::ValidateLevelData() const {
    if (!(share > 0)) throw DataError("share must be above 0");
}

// With a fingertip of 96 pixels and a share of 44/48 the target is 88 pixels: a 44 pixel side
// gives 2, while a 100 pixel side gives 0.88, which is raised to 1. Zero, negative or NaN sizes
// also give 1, which keeps the division away from zero.
float FingertipSize::GrowthFor(float sidePixels, float fingertipPixels, float share) {
    if (!(fingertipPixels > 0) || !(sidePixels > 0)) return 1;
    return std::max(1.0f, fingertipPixels * share / sidePixels);
}

// Must run before the first update, because a size read after growth would be taken for the
// layout's own.
void FingertipSize::OnCreate() {
    authoredScale_ = transform().localScale();
    if (const Renderer* face = sceneObject().GetComponent<Renderer>()) authoredFace_ = face->size;
    if (const BoxCollider* box = sceneObject().GetComponent<BoxCollider>()) authoredBox_ = box->size;
}

void FingertipSize::OnEnable() { OnUpdate(); }

void FingertipSize::OnUpdate() {
    const int w = world().screenWidth(), h = world().screenHeight();
    const float fingertip = world().input().fingertipPixels();
    Transform& t = transform();
    Renderer* face = sceneObject().GetComponent<Renderer>();
    Camera* camera = world().system<CameraSystem>().CameraShowing(t.position(), sceneObject().layer());
    if (w == screenWidth_ && h == screenHeight_ && fingertip == fingertip_ && camera == camera_) return;
    // Stored before the checks below, so a call that returns early there is not tried again until
    // one of the four values changes.
    screenWidth_ = w, screenHeight_ = h, fingertip_ = fingertip, camera_ = camera;
    if (!face || !camera || !camera->orthographic) return;
    const Rect px = camera->pixelRect();
    if (!(px.height > 0) || !(camera->orthographicSize > 0)) return;
    // The face's smaller side as laid out (whatever a press animation makes of its scale
    // now), in the screen's pixels.
    const Vector3 parent = t.parent() ? t.parent()->lossyScale() : Vector3::one();
    // The absolute value keeps a mirrored (negative) scale from giving a negative side, which
    // GrowthFor would treat as no side at all.
    const float wide = std::fabs(authoredFace_.x * authoredScale_.x * parent.x);
    const float high = std::fabs(authoredFace_.y * authoredScale_.y * parent.y);
    // The camera shows twice orthographicSize world units over its pixel height. For example, 1080
    // pixels at size 5 is 108 pixels per unit, so a face 2 by 1 units has a smaller side of 108
    // pixels.
    const float grow = GrowthFor(std::min(wide, high) * px.height / (2 * camera->orthographicSize), fingertip, share);
    if (grow == grownBy_) return;
    grownBy_ = grow;
    // Width and height share one factor, so the face keeps its proportions, and a factor back at 1
    // restores the layout's size.
    face->size = {authoredFace_.x * grow, authoredFace_.y * grow, authoredFace_.z};
    if (BoxCollider* box = sceneObject().GetComponent<BoxCollider>())
        box->size = {authoredBox_.x * grow, authoredBox_.y * grow, authoredBox_.z};
    // A renderer at rest has its shape read again when it is switched on.
    if (face->enabled()) {
        // Only a renderer that is already on is toggled, so a hidden face is not made visible
        // here.
        face->setEnabled(false);
        face->setEnabled(true);
    }
}

} // namespace gw
