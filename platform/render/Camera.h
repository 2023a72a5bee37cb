#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// What a camera clears before it draws. Written in scene data as "color", "depth" or
/// "nothing".
enum class CameraClearFlags {
    SolidColor,  ///< colour and depth: the world view
    DepthOnly,   ///< depth only: an overlay drawn over lower cameras (the controls layer)
    Nothing,
    Sky,         ///< colour and depth, the colour a sky of the time of day (SkyLook) from the background
};

template <> struct FieldCodec<CameraClearFlags> {
    static const char* TypeName() { return "\"color\", \"depth\" or \"nothing\""; }
    static void Decode(const nlohmann::json& j, CameraClearFlags& out, LoadContext&);
    static nlohmann::json Encode(CameraClearFlags f);
};

/// A view of the world drawn into a rectangle of the screen. The camera looks along its
/// transform's +Z with +Y up; its transform's scale is ignored.
///
/// Screen points are pixels from the bottom-left corner of the screen (World::screenWidth()
/// × screenHeight()), y up; viewport points are fractions of the camera's own rectangle. In
/// both, z is the distance in front of the camera along its forward direction.
///
/// Enabled cameras of active objects are listed by CameraSystem, lowest depth first: the
/// order they are drawn in.
class Camera : public Component {
    GW_COMPONENT(Camera)
public:
    bool orthographic = false;
    float fieldOfView = 60;        ///< degrees, full vertical angle (perspective)
    float orthographicSize = 5;    ///< world units, half the view height (orthographic)
    float nearClipPlane = 0.3f;    ///< world units in front of the camera
    float farClipPlane = 1000;     ///< world units in front of the camera
    Rect rect{0, 0, 1, 1};         ///< viewport, fractions of the screen from the bottom-left
    uint32_t cullingMask = 0xFFFFFFFFu;  ///< bit n set: objects on layer n are drawn
    float depth = 0;               ///< draw order: lower first, higher on top
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    /// Enabled cameras of active objects in this world, lowest depth first.
    static const std::vector<Camera*>& allCameras(World& world);

    /// The viewport in pixels: rect clamped to the screen, then scaled by its size.
    Rect pixelRect() const;
    /// Width / height of the pixel rectangle (1 when it is empty).
    float aspect() const;
    /// Objects on this layer are drawn by this camera.
    bool Draws(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0; }

    /// World → view space: left-handed, +Z forward (see Matrix4x4).
    Matrix4x4 worldToCameraMatrix() const;
    /// View space → OpenGL clip space, from the projection fields and aspect().
    Matrix4x4 projectionMatrix() const;
    /// projectionMatrix() · worldToCameraMatrix().
    Matrix4x4 viewProjectionMatrix() const;

    /// (x, y) screen pixels; z the distance in front of the camera (negative: behind).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// (x, y) fractions of the viewport (0..1 inside it); z the distance in front.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// The world point seen at screen pixel (x, y), z world units in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// The world point seen at viewport fraction (x, y), z world units in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// The ray through a screen pixel: from the near plane, away from the camera (parallel
    /// to forward for an orthographic camera). A Vector3's z is ignored.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ScreenPointToRay(Vector2{screen.x, screen.y}); }
    Ray ViewportPointToRay(Vector2 viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    /// Clip planes, angle, size and rect that cannot draw anything are refused.
    void ValidateLevelData() const override;

private:
    friend class CameraSystem;
    uint64_t enableOrder_ = 0;  ///< breaks depth ties: earlier enabled draws first; 0 while off
};

} // namespace gw
