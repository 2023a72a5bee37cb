#pragma once

namespace gw {

class GlShader;

/// An offscreen colour and depth target the cameras draw into when the world is rendered
/// below the window's resolution; then stretched onto the window (each texel doubled at half
/// size, filtered otherwise), so that the interface drawn after it stays sharp at full
/// resolution.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// Binds the target for drawing at width × height pixels, (re)allocating it when the
    /// size changed.
    void Bind(int width, int height);
    /// Draws the whole target over the default framebuffer's width × height (one textured
    /// quad with `present`, the kPresent* program) and leaves the default framebuffer bound.
    void PresentTo(int width, int height, const GlShader& present);

private:
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0, emptyVertexArray_ = 0;
    int width_ = 0, height_ = 0;
    int filter_ = 0;  ///< the colour texture's current GL filter
};

} // namespace gw
