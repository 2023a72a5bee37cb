#pragma once
#include <cstdint>

#include "platform/desktop/MeshData.h"

namespace gw {

/// A triangle mesh in GPU buffers (position, normal, uv at attribute locations 0, 1, 2).
class GlMesh {
public:
    explicit GlMesh(const MeshData& data);
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;
    ~GlMesh();

    void Draw() const;
    int indexCount() const { return indexCount_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
};

} // namespace gw
