/*
 * Keeps a square depth texture and the matrix that aims it from the sun at the camera's near
 * surroundings. For a redraw, Resize comes before Fit, which snaps to texels of the current size;
 * then BeginCasters, the casters' draws, and BindTexture for the lit pass. The matrix must stay
 * with the depth drawn through it.
 */
#include "platform/desktop/ShadowMap.h"

#include "platform/desktop/GlApi.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"

namespace gw {

ShadowMap::ShadowMap(int size) : size_(size) {
    glGenTextures(1, &texture_);
    Allocate();
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Linear filtering with comparison gives each lookup a 2x2 blend of hard tests.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // With no colour attachment, the draw and read buffers must be off for the framebuffer to
    // count as complete in OpenGL 3.3.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::Allocate() {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
}

// The texture keeps its name, so the framebuffer's attachment and the sampling settings survive.
// Its contents do not: the map must be redrawn before it is sampled.
void ShadowMap::Resize(int size) {
    if (size == size_) return;
    size_ = size;
    Allocate();
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void ShadowMap::Fit(const Camera& camera, Vector3 sunDirection) {
    // The bounding sphere of the view up to kDistance: its size does not change as the
    // camera turns, so the texel grid stays put.
    float nearZ = camera.nearClipPlane, farZ = std::min(camera.farClipPlane, kDistance);
    Vector3 corners[8];
    Vector3 centre;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 is right, bottom, far.
        corners[i] = camera.ViewportToWorldPoint({float(i & 1), float(i >> 1 & 1), i < 4 ? nearZ : farZ});
        centre += corners[i] / 8.0f;
    }
    float radius = 0;
    for (Vector3 c : corners) radius = std::max(radius, Vector3::Distance(c, centre));
    // Rounding up to whole metres absorbs small floating-point differences that would otherwise
    // change the texel size from frame to frame.
    radius = std::ceil(radius);

    Vector3 dir = sunDirection.normalized();
    // LookRotation needs an up vector that is not parallel to dir, as it would be with the sun
    // overhead.
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Quaternion toLight = Quaternion::LookRotation(dir, up).inverse();
    Vector3 c = toLight * centre;
    // A radius of 50 at 2048 texels gives about 0.049 metres a texel.
    float texel = 2 * radius / float(size_);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    Matrix4x4 view = Matrix4x4::Translate(-c) * Matrix4x4::Rotate(toLight);
    // The near plane is pulled back towards the sun, so that casters outside the sphere still
    // throw shadows into it.
    lightViewProjection_ = Matrix4x4::Orthographic(radius, radius, -radius - kCasterReach, radius) * view;
}

void ShadowMap::BeginCasters() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // A scissor rectangle would limit the clear as well as the drawing.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindTexture(int unit) const {
    glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

} // namespace gw
