#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace gw {

struct SpriteVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

/// Textured, coloured quads rebuilt every frame (3D text, particles): vertices are
/// collected on the CPU, then streamed into one buffer that grows but never shrinks, so a
/// steady scene allocates nothing per frame.
class GlSpriteBatch {
public:
    GlSpriteBatch();
    GlSpriteBatch(const GlSpriteBatch&) = delete;
    GlSpriteBatch& operator=(const GlSpriteBatch&) = delete;
    ~GlSpriteBatch();

    void Clear() { vertices_.clear(); }
    /// Corners in order around the quad (a, b, c, d), with their texture coordinates.
    void AddQuad(const Vector3 (&corners)[4], const Vector2 (&uvs)[4], Color color);
    bool empty() const { return vertices_.empty(); }
    /// Uploads what was added since Clear() and draws it as triangles.
    void Draw();

private:
    std::vector<SpriteVertex> vertices_;
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;  ///< vertices the GPU buffer holds
};

} // namespace gw
