#pragma once
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace gw {

class Camera;

/// The sun's hard shadows: a depth texture rendered from the sun over the part of a
/// camera's view nearest to it, sampled with depth comparison by the lit shader.
class ShadowMap {
public:
    static constexpr int kFullSize = 2048;    ///< texels per side at full quality
    static constexpr float kDistance = 80;    ///< metres in front of the camera that get shadows
    static constexpr float kCasterReach = 60; ///< metres toward the sun in which casters still count

    explicit ShadowMap(int size = kFullSize);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Aims the sun's view (travelling along sunDirection) at what the camera sees up to
    /// kDistance. The view moves in whole texels so that shadow edges do not shimmer.
    void Fit(const Camera& camera, Vector3 sunDirection);
    const Matrix4x4& lightViewProjection() const { return lightViewProjection_; }
    /// One texel in texture coordinates: the filter's step and the unit of the depth bias.
    float texelSize() const { return 1.0f / float(size_); }
    int size() const { return size_; }
    /// Reallocates the depth texture at `size` texels per side (nothing when unchanged).
    void Resize(int size);

    /// Binds the depth target, clears it and sets its viewport.
    void BeginCasters();
    void BindTexture(int unit) const;

private:
    void Allocate();

    int size_;
    unsigned framebuffer_ = 0, texture_ = 0;
    Matrix4x4 lightViewProjection_;
};

} // namespace gw
