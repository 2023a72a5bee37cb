#include "platform/desktop/MeshData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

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

bool OrientForCulling(MeshData& mesh) {
    // Vertices at the same place (a flat-shaded box repeats each corner per face) are one.
    auto cell = [](float v) { return int64_t(std::llround(double(v) * 1e4)); };
    std::map<std::array<int64_t, 3>, uint32_t> welded;
    std::vector<uint32_t> id(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3& p = mesh.vertices[i].position;
        id[i] = welded.try_emplace({cell(p.x), cell(p.y), cell(p.z)}, uint32_t(welded.size())).first->second;
    }
    // Directed edges (from, to) of the wound triangles: each must appear once, its reverse once.
    std::unordered_map<uint64_t, int> edges;
    auto edge = [](uint32_t from, uint32_t to) { return uint64_t(from) << 32 | to; };
    bool closed = true;
    double volume = 0;  // six times the enclosed volume, negative when wound as the box
    size_t kept = 0;    // triangles with area move down over those without
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t* tri = &mesh.indices[t];
        const MeshVertex &a = mesh.vertices[tri[0]], &b = mesh.vertices[tri[1]], &c = mesh.vertices[tri[2]];
        Vector3 g = Vector3::Cross(b.position - a.position, c.position - a.position);
        uint32_t ia = id[tri[0]], ib = id[tri[1]], ic = id[tri[2]];
        if (g.sqrMagnitude() < 1e-14f || ia == ib || ib == ic || ia == ic) continue;
        if (Vector3::Dot(g, a.normal + b.normal + c.normal) > 0) {
            std::swap(tri[1], tri[2]);
            std::swap(ib, ic);
        }
        std::copy(tri, tri + 3, &mesh.indices[kept]);
        tri = &mesh.indices[kept];
        kept += 3;
        volume += double(Vector3::Dot(a.position, Vector3::Cross(mesh.vertices[tri[1]].position,
                                                                  mesh.vertices[tri[2]].position)));
        for (uint64_t e : {edge(ia, ib), edge(ib, ic), edge(ic, ia)})
            if (++edges[e] > 1) closed = false;
    }
    mesh.indices.resize(kept);
    // Closed, but with its normals pointing inward throughout: culling would show its inside.
    if (!closed || edges.empty() || volume >= 0) return false;
    for (const auto& [e, count] : edges)
        if (!edges.contains(e << 32 | e >> 32)) return false;
    return true;
}

} // namespace gw
