#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace gw {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

/// Triangles on the CPU, ready to upload: three indices per triangle. Winding carries no
/// meaning here: the upload winds each triangle by its normals (OrientForCulling).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

/// Winds every triangle the way the front faces of the renderer's views run (clockwise seen
/// from where its vertex normals point, as the box is built), then tells whether the mesh is a
/// closed surface: every edge (vertices welded by position) shared by exactly two triangles
/// that run it in opposite directions. Only then may its back faces be culled: an open
/// surface (a plane, a panel) or one whose normals disagree with its neighbours' would show
/// holes. Triangles without area (a pole of the sphere, the centre of a fan whose quads
/// repeat a corner) are dropped: the rasteriser would set each up only to find it empty.
bool OrientForCulling(MeshData& mesh);

/// The primitive shapes, each centred on the origin and filling the unit box
/// [-0.5, 0.5]^3 (the plane lies in y = 0), so that a renderer's size scales them directly.
struct Primitives {
    static MeshData Box();
    /// Axis along +Y.
    static MeshData Cylinder(int segments = 32);
    static MeshData Sphere(int rings = 16, int segments = 32);
    /// Facing +Y.
    static MeshData Plane();
    /// Axis along +Y; radius and height in the same unit, height >= 2 * radius (the ends are
    /// hemispheres, so a capsule is built for its proportions instead of being scaled).
    static MeshData Capsule(float radius, float height, int rings = 8, int segments = 32);
};

} // namespace gw
