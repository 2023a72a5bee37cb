/*
 * Collects quads as plain triangles in CPU memory and streams them to one vertex buffer in Draw; a
 * caller clears, adds, then draws, since drawing leaves the collected vertices in place.
 */
#include "platform/desktop/GlSpriteBatch.h"

#include "platform/desktop/GlMesh.h"

#include "platform/desktop/GlApi.h"

#include <cstddef>

namespace gw {

GlSpriteBatch::GlSpriteBatch() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    FloatAttribute(0, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
    FloatAttribute(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, uv));
    FloatAttribute(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));
    glBindVertexArray(0);
}

GlSpriteBatch::~GlSpriteBatch() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlSpriteBatch::AddQuad(const Vector3 (&p)[4], const Vector2 (&uv)[4], Color color) {
    // Two triangles share the diagonal from corner 0 to corner 2, so a quad costs six vertices.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({p[i], uv[i], color});
}

void GlSpriteBatch::Draw() {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto bytes = GLsizeiptr(vertices_.size() * sizeof(SpriteVertex));
    if (vertices_.size() > capacity_) {
        // Taking the vector's capacity rather than its size lets both grow in the same steps, so a
        // few extra vertices do not reallocate the buffer.
        capacity_ = vertices_.capacity();
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(SpriteVertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
}

} // namespace gw
