/*
 * Uploads a triangle mesh once into static buffers, then draws any number of copies per call. The
 * constructor records the per-vertex layout and the instance divisors in a vertex array; each draw
 * only points the instance attributes at the caller's buffer. Construction, drawing and
 * destruction all need the OpenGL context current.
 */
#include "platform/desktop/GlMesh.h"

#include "platform/desktop/GlApi.h"

#include <cstddef>

#include "platform/desktop/MeshBatches.h"

namespace gw {

void FloatAttribute(unsigned index, int components, size_t stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(offset));
}

GlMesh::GlMesh(const MeshData& source) {
    // A copy, because OrientForCulling works on the mesh in place and the source is const.
    MeshData data = source;
    closed_ = OrientForCulling(data);
    indexCount_ = int(data.indices.size());
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array bound above records this binding, so DrawInstanced finds the indices by
    // binding vao_ alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    FloatAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
    // Divisor 1 advances locations 3 to 12 once per copy instead of once per vertex.
    for (unsigned a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a)
        glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlMesh::DrawInstanced(int count, unsigned instanceBuffer, size_t firstByte) const {
    glBindVertexArray(vao_);
    // Must come before the FloatAttribute calls: each captures the array buffer bound at that
    // moment.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Attribute pointers carry the run's start: GL 3.3 has no base instance.
    constexpr size_t kStride = sizeof(MeshInstance);
    // One location per matrix column: column 2 goes to location 5, 32 bytes into model.
    for (unsigned column = 0; column < 4; ++column)
        FloatAttribute(kFirstInstanceAttribute + column, 4, kStride, firstByte + offsetof(MeshInstance, model) + column * 16);
    for (unsigned column = 0; column < 3; ++column)
        FloatAttribute(kFirstInstanceAttribute + 4 + column, 3, kStride,
                       firstByte + offsetof(MeshInstance, normal) + column * 12);
    FloatAttribute(kFirstInstanceAttribute + 7, 4, kStride, firstByte + offsetof(MeshInstance, color));
    FloatAttribute(kFirstInstanceAttribute + 8, 4, kStride, firstByte + offsetof(MeshInstance, emission));
    FloatAttribute(kFirstInstanceAttribute + 9, 2, kStride, firstByte + offsetof(MeshInstance, texture));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

} // namespace gw
