#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/desktop/MeshData.h"

namespace gw {

/// Declares a float vertex attribute of the bound vertex array and buffer: `components`
/// floats at `offset` bytes into each vertex of `stride` bytes.
void FloatAttribute(unsigned index, int components, size_t stride, size_t offset);

/// A triangle mesh in GPU buffers (position, normal, uv at attribute locations 0, 1, 2;
/// per-instance attributes from 3 when drawn instanced).
class GlMesh {
public:
    static constexpr unsigned kFirstInstanceAttribute = 3;
    static constexpr unsigned kInstanceAttributes = 10;  ///< model (4 columns), normal (3), colour, emission, texture

    /// Uploads the triangles wound for culling (OrientForCulling).
    explicit GlMesh(const MeshData& data);
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;
    ~GlMesh();

    /// Draws `count` copies whose per-instance attributes (MeshInstance) start `firstByte`
    /// into `instanceBuffer`.
    void DrawInstanced(int count, unsigned instanceBuffer, size_t firstByte) const;

    /// A closed surface: its back faces may be culled where its copy is not mirrored.
    bool closed() const { return closed_; }

private:
    bool closed_ = false;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
};

} // namespace gw
