#include "platform/desktop/MeshData.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"

namespace gw {

namespace {

/// One quad as two triangles over four vertices added in order around it.
void AddQuad(MeshData& m, MeshVertex a, MeshVertex b, MeshVertex c, MeshVertex d) {
    auto base = uint32_t(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

/// A grid of (rings + 1) x (segments + 1) vertices from a surface function, stitched into quads.
template <class F> void AddGrid(MeshData& m, int rings, int segments, F&& point) {
    auto base = uint32_t(m.vertices.size());
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) m.vertices.push_back(point(float(r) / float(rings), float(s) / float(segments)));
    auto row = uint32_t(segments + 1);
    for (uint32_t r = 0; r < uint32_t(rings); ++r)
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            uint32_t i = base + r * row + s;
            m.indices.insert(m.indices.end(), {i, i + row, i + row + 1, i, i + row + 1, i + 1});
        }
}

/// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(MeshData& m, float y, float radius, float facing, int segments) {
    auto centre = uint32_t(m.vertices.size());
    Vector3 n{0, facing, 0};
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments);
        float c = std::cos(a), sn = std::sin(a);
        m.vertices.push_back({{c * radius, y, sn * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
    }
    for (uint32_t s = 0; s < uint32_t(segments); ++s) m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

Vector3 Around(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

} // namespace

MeshData Primitives::Box() {
    MeshData m;
    // Each face: its normal and two in-plane axes spanning it.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (auto& f : faces) {
        Vector3 n = f[0], u = f[1], v = f[2];
        Vector3 c = n * 0.5f;
        auto corner = [&](float a, float b) { return MeshVertex{c + u * (a - 0.5f) + v * (b - 0.5f), n, {a, b}}; };
        AddQuad(m, corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1));
    }
    return m;
}

MeshData Primitives::Cylinder(int segments) {
    MeshData m;
    AddGrid(m, 1, segments, [](float r, float s) {
        float a = 2 * kPi * s;
        return MeshVertex{Around(a, 0.5f, r - 0.5f), Around(a, 1, 0), {s, r}};
    });
    AddDisc(m, 0.5f, 0.5f, 1, segments);
    AddDisc(m, -0.5f, 0.5f, -1, segments);
    return m;
}

MeshData Primitives::Sphere(int rings, int segments) {
    MeshData m;
    AddGrid(m, rings, segments, [](float r, float s) {
        float polar = kPi * r, a = 2 * kPi * s;
        Vector3 n = Around(a, std::sin(polar), -std::cos(polar));
        return MeshVertex{n * 0.5f, n, {s, r}};
    });
    return m;
}

MeshData Primitives::Plane() {
    MeshData m;
    Vector3 n = Vector3::up();
    AddQuad(m, {{-0.5f, 0, -0.5f}, n, {0, 0}}, {{0.5f, 0, -0.5f}, n, {1, 0}}, {{0.5f, 0, 0.5f}, n, {1, 1}},
            {{-0.5f, 0, 0.5f}, n, {0, 1}});
    return m;
}

MeshData Primitives::Capsule(float radius, float height, int rings, int segments) {
    MeshData m;
    radius = std::max(radius, 1e-4f);
    float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight middle part
    // Bottom cap, middle and top cap as one grid: the polar angle runs 0..pi over
    // 2 * rings rows, and the rows of the two caps are offset by -half and +half.
    int rows = 2 * rings + 1;
    AddGrid(m, rows, segments, [&](float r, float s) {
        int row = int(std::lround(r * float(rows)));
        int capRow = row <= rings ? row : row - 1;
        float polar = kPi * float(capRow) / float(2 * rings);
        float a = 2 * kPi * s;
        Vector3 n = Around(a, std::sin(polar), -std::cos(polar));
        float shift = row <= rings ? -half : half;
        return MeshVertex{n * radius + Vector3{0, shift, 0}, n, {s, r}};
    });
    return m;
}

} // namespace gw
