/*
 * Converts points between world, viewport and screen space and builds the view and projection
 * matrices, all from the camera's public fields, its transform and the current screen size.
 * Nothing is cached, so a changed field or screen size shows in the next call. Screen conversions
 * go through viewport space: pixelRect supplies the offset and scale, then the viewport functions
 * apply aspect and depth. Switching the component on and off only adds it to and removes it from
 * CameraSystem, which keeps the draw order.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/CameraSystem.h"
#include "platform/render/EnumNames.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

// Decode and Encode share this table, so a name written for a value reads back as that value.
const EnumNames<CameraClearFlags> kClearNames = {
    {"color", CameraClearFlags::SolidColor},
    {"depth", CameraClearFlags::DepthOnly},
    {"nothing", CameraClearFlags::Nothing},
    {"sky", CameraClearFlags::Sky},
};

/// Half the view height at distance 1 (perspective) or in world units (orthographic).
float HalfHeight(const Camera& c) {
    // Dividing by 360 rather than 180 halves the full angle while turning it into radians: a
    // fieldOfView of 60 gives tan(30°), about 0.577.
    return c.orthographic ? c.orthographicSize
                          : std::tan(c.fieldOfView * std::numbers::pi_v<float> / 360.0f);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

void FieldCodec<CameraClearFlags>::Decode(const nlohmann::json& j, CameraClearFlags& out, LoadContext&) {
    out = DecodeEnumName(j, kClearNames, TypeName());
}

nlohmann::json FieldCodec<CameraClearFlags>::Encode(CameraClearFlags f) { return EncodeEnumName(f, kClearNames); }

// enableOrder_ is left out because CameraSystem assigns it each time the camera is switched on.
GW_REGISTER(Camera) {
    type.Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor);
}

// The reference is to the system's own list, so switching a camera on or off while walking it
// changes the list underfoot.
const std::vector<Camera*>& Camera::allCameras(World& world) { return world.system<CameraSystem>().cameras(); }

void Camera::ValidateLevelData() const {
    // Each check negates the wanted condition instead of testing its opposite, so a NaN, which
    // fails every comparison, is refused as well.
    if (!(nearClipPlane > 0)) throw DataError("nearClipPlane must be above 0");
    if (!(farClipPlane > nearClipPlane)) throw DataError("farClipPlane must be beyond nearClipPlane");
    if (!orthographic && !(fieldOfView > 0 && fieldOfView < 180))
        throw DataError("fieldOfView must be between 0 and 180 degrees");
    if (orthographic && !(orthographicSize > 0)) throw DataError("orthographicSize must be above 0");
    // Zero is allowed: it gives an empty pixelRect, which the visibility pass skips.
    if (!(rect.width >= 0 && rect.height >= 0)) throw DataError("rect width and height must not be negative");
}

Rect Camera::pixelRect() const {
    float w = float(world().screenWidth()), h = float(world().screenHeight());
    float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
    // The edges are clamped, not the width, so a part off the screen is cut away: x -0.5 with
    // width 1 on an 800 pixel screen gives edges 0 and 0.5, 400 pixels wide.
    float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.width > 0 && p.height > 0 ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The rightmost factor applies first: the camera's position moves to the origin, then its
    // rotation is undone. Swapping them would turn the offset wrongly.
    return Matrix4x4::Rotate(t.rotation().inverse()) * Matrix4x4::Translate(-t.position());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic)
        return Matrix4x4::Orthographic(orthographicSize * aspect(), orthographicSize, nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 view = t.rotation().inverse() * (world - t.position());
    // Perspective widens the view with depth, so the half height is multiplied by z below; an
    // orthographic view keeps it. With a 90 degree angle, aspect 1 and a view-space point (1, 0,
    // 2), scale is 2, ndcX 0.5 and the viewport x 0.75.
    float halfH = HalfHeight(*this);
    float scale = halfH;
    if (!orthographic) {
        // A point on the camera's own plane has no projection; keep the result finite.
        float z = std::fabs(view.z) < 1e-7f ? (view.z < 0 ? -1e-7f : 1e-7f) : view.z;
        scale *= z;
    }
    float ndcX = view.x / (scale * aspect());
    float ndcY = view.y / scale;
    // The unadjusted view.z is returned, so callers can reject points behind the camera, as
    // CameraShowing does; in perspective their x and y come out mirrored.
    return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Undoes WorldToViewportPoint: viewport x 0.75 at depth 2, with a 90 degree angle and aspect
    // 1, gives view x 0.5 * 2 = 1. In perspective, depth 0 collapses every x and y onto the
    // camera's position.
    float halfH = HalfHeight(*this) * (orthographic ? 1.0f : viewport.z);
    Vector3 view{(viewport.x * 2 - 1) * halfH * aspect(), (viewport.y * 2 - 1) * halfH, viewport.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect p = pixelRect();
    return {p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect p = pixelRect();
    // An empty viewport shows nothing; map it as if it were one pixel to stay finite.
    float w = p.width > 0 ? p.width : 1.0f, h = p.height > 0 ? p.height : 1.0f;
    return {(screen.x - p.x) / w, (screen.y - p.y) / h, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays start at different points but share one direction; subtracting the
    // camera's position would make them fan out.
    if (orthographic) return Ray(onNear, transform().forward());
    // The direction comes from depth 1, so a near plane at 0 still gives one.
    return Ray(onNear, ViewportToWorldPoint({viewport.x, viewport.y, 1}) - transform().position());
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

void Camera::OnEnable() { world().system<CameraSystem>().Add(*this); }

void Camera::OnDisable() {
    // findSystem may return null, in which case there is no list to leave.
    if (auto* s = world().findSystem<CameraSystem>()) s->Remove(*this);
}

} // namespace gw
