// modelgen: writes the game's models as glTF 2.0 files (one buffer, embedded) from shapes
// described in code, so that a small team keeps its vehicles and props as reviewable source
// and the game needs no modelling tool (docs/art-pipeline.md).
//
//   modelgen OUTPUT_DIR        writes every model as OUTPUT_DIR/<Name>.gltf
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ModelParts.h"

namespace {

using namespace modelparts;

/// A model built from boxes and wheels, one part per colour name.
class Model {
public:
    explicit Model(std::string name) : name_(std::move(name)) {}

    void Colour(const std::string& part, Rgb c, Rgb glow = {0, 0, 0}) {
        parts_[part].colour = c;
        parts_[part].glow = glow;
    }
    /// Gives a part a texture (its colour multiplies it), one repeat every `tile` metres.
    void Texture(const std::string& part, const std::string& texture, float tile = 1) {
        parts_.at(part).texture = texture;
        parts_.at(part).tile = tile;
    }
    /// An axis-aligned box from `lo` to `hi`, faces wound counter-clockwise seen from outside.
    void Box(const std::string& part, V3 lo, V3 hi) {
        Part& p = parts_.at(part);
        float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
        p.Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
        p.Quad({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {-1, 0, 0});
        p.Quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {0, 1, 0});
        p.Quad({x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {0, -1, 0});
        p.Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1});
        p.Quad({x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {0, 0, -1});
    }
    /// A six-sided solid from its four bottom corners then the four top ones, each four
    /// counter-clockwise seen from above (x right, z forward): tapers, slopes and wedges.
    void Hex(const std::string& part, const std::array<V3, 8>& c) {
        Part& p = parts_.at(part);
        auto face = [&](int a, int b, int d, int e) { p.Quad(c[a], c[b], c[d], c[e], Normal(c[a], c[b], c[d])); };
        face(0, 1, 2, 3);  // bottom
        face(4, 7, 6, 5);  // top
        for (int i = 0; i < 4; ++i) face(i, i + 4, (i + 1) % 4 + 4, (i + 1) % 4);
    }
    /// A flat pane on the face a-b-c-d (bottom-left, bottom-right, top-right, top-left as
    /// seen from outside), covering [u0, u1] across and [v0, v1] up, lifted 1 cm off it. A
    /// part whose tile is 0 shows its texture once across the pane, upright (a decal).
    void Pane(const std::string& part, const std::array<V3, 4>& f, float u0, float u1, float v0, float v1) {
        auto at = [&](float u, float v) {
            auto mix = [](V3 a, V3 b, float t) { return V3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; };
            return mix(mix(f[0], f[1], u), mix(f[3], f[2], u), v);
        };
        V3 n = Normal(f[0], f[1], f[2]);
        auto lift = [&](V3 p) { return V3{p.x + n.x * 0.01f, p.y + n.y * 0.01f, p.z + n.z * 0.01f}; };
        Part& p = parts_.at(part);
        if (p.tile > 0) p.Quad(lift(at(u0, v0)), lift(at(u1, v0)), lift(at(u1, v1)), lift(at(u0, v1)), n);
        else p.Quad(lift(at(u0, v0)), lift(at(u1, v0)), lift(at(u1, v1)), lift(at(u0, v1)), n, {Uv{0, 1}, Uv{1, 1}, Uv{1, 0}, Uv{0, 0}});
    }
    /// A cylinder about the X, Y or Z axis, centred at `c`: wheels, hubs, lenses.
    void Cylinder(const std::string& part, V3 c, float radius, float length, char axis = 'x', int segments = 16) {
        Part& p = parts_.at(part);
        // (along the axis, two across it) -> model space
        auto place = [&](float a, float u, float v) {
            if (axis == 'x') return V3{c.x + a, c.y + u, c.z + v};
            if (axis == 'y') return V3{c.x + v, c.y + a, c.z + u};
            return V3{c.x + u, c.y + v, c.z + a};
        };
        auto dir = [&](float a, float u, float v) { return place(a, u, v) - c; };
        float h = length / 2;
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * float(M_PI) * float(i) / float(segments), a1 = 2 * float(M_PI) * float(i + 1) / float(segments);
            float u0 = std::cos(a0) * radius, v0 = std::sin(a0) * radius, u1 = std::cos(a1) * radius, v1 = std::sin(a1) * radius;
            float mid = (a0 + a1) / 2;
            // The side's texture runs across it (u) and round it (v, one repeat a `tile` of
            // circumference); the ends take one spot of it (a tyre's plain shoulder).
            float r0 = float(i) / float(segments), r1 = float(i + 1) / float(segments);
            float round = std::max(1.0f, std::round(2 * float(M_PI) * radius / p.tile));
            const std::array<Uv, 4> side{Uv{0, r0 * round}, Uv{0, r1 * round}, Uv{1, r1 * round}, Uv{1, r0 * round}};
            const std::array<Uv, 4> end{Uv{0.02f, 0.02f}, Uv{0.02f, 0.02f}, Uv{0.02f, 0.02f}, Uv{0.02f, 0.02f}};
            p.Quad(place(-h, u0, v0), place(-h, u1, v1), place(h, u1, v1), place(h, u0, v0), dir(0, std::cos(mid), std::sin(mid)), side);
            p.Quad(place(h, u0, v0), place(h, u1, v1), place(h, 0, 0), place(h, 0, 0), dir(1, 0, 0), end);
            p.Quad(place(-h, u1, v1), place(-h, u0, v0), place(-h, 0, 0), place(-h, 0, 0), dir(-1, 0, 0), end);
        }
    }
    /// A cone's frustum about +Y from radius r0 at y0 to r1 at y1, centred on (x, z), closed
    /// at both ends: cones, posts, drums.
    void Frustum(const std::string& part, float x, float z, float r0, float r1, float y0, float y1, int segments = 16) {
        Part& p = parts_.at(part);
        float slope = (r0 - r1) / (y1 - y0);
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * float(M_PI) * float(i) / float(segments), a1 = 2 * float(M_PI) * float(i + 1) / float(segments);
            auto at = [&](float a, float r, float y) { return V3{x + std::cos(a) * r, y, z + std::sin(a) * r}; };
            float mid = (a0 + a1) / 2, l = std::sqrt(1 + slope * slope);
            V3 n{std::cos(mid) / l, slope / l, std::sin(mid) / l};
            p.Quad(at(a0, r0, y0), at(a1, r0, y0), at(a1, r1, y1), at(a0, r1, y1), n);
            p.Quad(at(a0, r1, y1), at(a1, r1, y1), {x, y1, z}, {x, y1, z}, {0, 1, 0});
            p.Quad(at(a1, r0, y0), at(a0, r0, y0), {x, y0, z}, {x, y0, z}, {0, -1, 0});
        }
    }
    /// A six-sided solid in any pose: the first four corners make one end, the last four the
    /// other (in the same order round), either way round; wound so every face faces out.
    void Solid(const std::string& part, std::array<V3, 8> c) {
        auto mid = [&](int from) {
            V3 m{0, 0, 0};
            for (int i = from; i < from + 4; ++i) m = {m.x + c[i].x / 4, m.y + c[i].y / 4, m.z + c[i].z / 4};
            return m;
        };
        V3 n = Normal(c[0], c[1], c[2]), away = mid(0) - mid(4);
        if (n.x * away.x + n.y * away.y + n.z * away.z < 0) {
            std::swap(c[1], c[3]);
            std::swap(c[5], c[7]);
        }
        Hex(part, c);
    }
    /// A solid turned about the Z axis through (0, 0): `profile` its radius at each z, from
    /// the back (lowest z) to the front, closed by a disc at each end. The side's texture
    /// runs round it (u, one repeat a `tile` of circumference) and along it (v): drums, tanks.
    void Revolve(const std::string& part, const std::vector<std::pair<float, float>>& profile, int segments = 24) {
        Part& p = parts_.at(part);
        float t = p.tile > 0 ? p.tile : 1;
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * float(M_PI) * float(i) / float(segments), a1 = 2 * float(M_PI) * float(i + 1) / float(segments);
            float mid = (a0 + a1) / 2;
            auto at = [&](float a, float r, float z) { return V3{std::cos(a) * r, std::sin(a) * r, z}; };
            for (size_t j = 0; j + 1 < profile.size(); ++j) {
                auto [z0, r0] = profile[j];
                auto [z1, r1] = profile[j + 1];
                float slope = (r1 - r0) / (z1 - z0), l = std::sqrt(1 + slope * slope);
                V3 n{std::cos(mid) / l, std::sin(mid) / l, -slope / l};
                float round = std::max(r0, r1) * 2 * float(M_PI) / t;
                float s0 = round * float(i) / float(segments), s1 = round * float(i + 1) / float(segments);
                p.Quad(at(a0, r0, z0), at(a1, r0, z0), at(a1, r1, z1), at(a0, r1, z1), n,
                       {Uv{s0, z0 / t}, Uv{s1, z0 / t}, Uv{s1, z1 / t}, Uv{s0, z1 / t}});
            }
            auto [zb, rb] = profile.front();
            auto [zf, rf] = profile.back();
            const std::array<Uv, 4> spot{Uv{0.02f, 0.02f}, Uv{0.02f, 0.02f}, Uv{0.02f, 0.02f}, Uv{0.02f, 0.02f}};
            p.Quad(at(a0, rf, zf), at(a1, rf, zf), {0, 0, zf}, {0, 0, zf}, {0, 0, 1}, spot);
            p.Quad(at(a1, rb, zb), at(a0, rb, zb), {0, 0, zb}, {0, 0, zb}, {0, 0, -1}, spot);
        }
    }
    /// A band `width` long in z wound `turns` times round a solid of `profile` (as Revolve)
    /// from z `from`, standing `lift` off its surface: the painted spiral of a mixer's drum.
    void Helix(const std::string& part, const std::vector<std::pair<float, float>>& profile, float from, float turns,
               float pitch, float width, float phase, float lift = 0.015f, int steps = 96) {
        auto radius = [&](float z) {
            if (z <= profile.front().first) return profile.front().second;
            for (size_t j = 0; j + 1 < profile.size(); ++j)
                if (z <= profile[j + 1].first) {
                    float k = (z - profile[j].first) / (profile[j + 1].first - profile[j].first);
                    return profile[j].second + (profile[j + 1].second - profile[j].second) * k;
                }
            return profile.back().second;
        };
        Part& p = parts_.at(part);
        auto at = [&](float a, float z) {
            float r = radius(z) + lift;
            return V3{std::cos(a) * r, std::sin(a) * r, z};
        };
        int n = std::max(1, int(float(steps) * turns));
        for (int i = 0; i < n; ++i) {
            float k0 = float(i) / float(n), k1 = float(i + 1) / float(n);
            float a0 = phase + k0 * turns * 2 * float(M_PI), a1 = phase + k1 * turns * 2 * float(M_PI);
            float z0 = from + k0 * turns * pitch, z1 = from + k1 * turns * pitch;
            float mid = (a0 + a1) / 2;
            V3 nrm{std::cos(mid), std::sin(mid), 0};
            p.Quad(at(a0, z0), at(a1, z1), at(a1, z1 + width), at(a0, z0 + width), nrm,
                   {Uv{k0, 0}, Uv{k1, 0}, Uv{k1, 1}, Uv{k0, 1}});
        }
    }
    /// A flat polygon in the plane z = `z` facing -Z (towards an on-screen control's camera),
    /// `ring` its outline in x and y, either way round; clipped into triangles ear by ear.
    /// False if the outline crosses itself.
    bool Flat(const std::string& part, std::vector<std::pair<float, float>> ring, float z) {
        auto cross = [&](size_t a, size_t b, size_t c) {
            return (ring[b].first - ring[a].first) * (ring[c].second - ring[a].second) -
                   (ring[b].second - ring[a].second) * (ring[c].first - ring[a].first);
        };
        // Corners on a straight line (rounded ends meeting, repeated points) are no corners.
        for (size_t i = 0; ring.size() >= 3 && i < ring.size();) {
            size_t n = ring.size();
            if (std::abs(cross((i + n - 1) % n, i, (i + 1) % n)) < 1e-6f) ring.erase(ring.begin() + std::ptrdiff_t(i));
            else ++i;
        }
        float area = 0;
        for (size_t i = 0; i < ring.size(); ++i) area += cross(0, i, (i + 1) % ring.size());
        if (area < 0) std::reverse(ring.begin(), ring.end());
        Part& p = parts_.at(part);
        while (ring.size() >= 3) {
            size_t n = ring.size(), ear = n;
            for (size_t i = 0; i < n && ear == n; ++i)
                if (IsEar(ring, (i + n - 1) % n, i, (i + 1) % n, cross)) ear = i;
            if (ear == n) return false;
            auto base = static_cast<uint32_t>(p.positions.size());
            for (size_t k : {(ear + n - 1) % n, ear, (ear + 1) % n}) {
                p.positions.push_back({ring[k].first, ring[k].second, z});
                p.normals.push_back({0, 0, -1});
                p.uvs.push_back(p.Planar(p.positions.back(), {0, 0, -1}));
            }
            for (uint32_t k : {0u, 2u, 1u}) p.indices.push_back(base + k);  // counter-clockwise seen from -Z
            ring.erase(ring.begin() + std::ptrdiff_t(ear));
        }
        return true;
    }
    /// A grid of windows on the face of a block facing `side` (+1 / -1 along X or Z).
    void Windows(const std::string& part, V3 lo, V3 hi, char axis, int side, int columns, int rows) {
        float inset = 0.02f;
        float w0 = axis == 'x' ? lo.z : lo.x, w1 = axis == 'x' ? hi.z : hi.x;
        float cw = (w1 - w0) / float(columns), rh = (hi.y - lo.y) / float(rows);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                float a = w0 + cw * (float(c) + 0.2f), b = w0 + cw * (float(c) + 0.8f);
                float y0 = lo.y + rh * (float(r) + 0.25f), y1 = lo.y + rh * (float(r) + 0.8f);
                float face = side > 0 ? (axis == 'x' ? hi.x : hi.z) : (axis == 'x' ? lo.x : lo.z);
                float f0 = face - inset, f1 = face + inset;
                if (axis == 'x') Box(part, {f0, y0, a}, {f1, y1, b});
                else Box(part, {a, y0, f0}, {b, y1, f1});
            }
    }

    /// The box around every vertex, as a template's renderer wants it: size and centre.
    std::string Extent() const {
        V3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& [name, p] : parts_)
            for (V3 v : p.positions) {
                lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
            }
        char text[160];
        std::snprintf(text, sizeof text, "size [%g, %g, %g] center [%g, %g, %g]", hi.x - lo.x, hi.y - lo.y, hi.z - lo.z,
                      (lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
        return text;
    }
    nlohmann::json Gltf() const;
    const std::string& name() const { return name_; }

private:
    /// Corner b of a counter-clockwise ring is an ear: convex, no other corner inside a-b-c.
    template <class Cross>
    static bool IsEar(const std::vector<std::pair<float, float>>& ring, size_t a, size_t b, size_t c, Cross cross) {
        if (cross(a, b, c) <= 0) return false;
        for (size_t k = 0; k < ring.size(); ++k) {
            if (k == a || k == b || k == c || ring[k] == ring[a] || ring[k] == ring[b] || ring[k] == ring[c]) continue;
            if (cross(a, b, k) >= 0 && cross(b, c, k) >= 0 && cross(c, a, k) >= 0) return false;
        }
        return true;
    }

    std::string name_;
    std::map<std::string, Part> parts_;
};

nlohmann::json Model::Gltf() const { return modelparts::Gltf(name_, parts_); }
// ---- the models ----------------------------------------------------------------------
// Units are metres, in the game's own left-handed axes: +X right, +Y up, +Z the front; the
// origin on the ground under the model's middle unless a model says otherwise. The export
// mirrors x into glTF's right-handed frame, which the game's loader mirrors back.

/// The player's lorry, drawn by the truck template's `Body` (its renderer's colour tints it
/// all): a cab with a raked windscreen, side and rear windows, a grille, head lamps and
/// indicators, mirrors on arms, steps and door seams; a flat load bed at the template's deck
/// height (2.1 m, where cargo rests on the collider) with drop sides, a headboard and stake
/// posts; chassis rails, a fuel tank and mudguards over the wheels (the wheels are the
/// template's own objects at x ±1.1, z ±2, radius 0.5). Kept inside the box the template
/// stretches it to: x ±1.25, y 0.5 to 3.4, z -3.05 to 3.1.
/// The parts a truck's cab shares with every other: glass, chrome, head lamps and indicators.
void CabGlassAndLamps(Model& m) {
    m.Colour("glass", {0.16f, 0.24f, 0.32f}, {0.02f, 0.04f, 0.06f});
    m.Texture("glass", "glass", 1.2f);
    m.Colour("chrome", {0.75f, 0.76f, 0.78f});
    m.Colour("headlight", {1, 1, 0.85f}, {0.8f, 0.8f, 0.6f});
    m.Colour("indicator", {1, 0.6f, 0.1f}, {0.5f, 0.3f, 0.02f});
}

Model Truck() {
    Model m("Truck");
    m.Colour("paint", {0.9f, 0.38f, 0.01f});  // the truck's own orange: the renderer's colour stays white
    m.Texture("paint", "metal-paint", 2.5f);
    m.Colour("chassis", {0.5f, 0.5f, 0.52f});
    m.Texture("chassis", "metal-bare", 1.5f);
    m.Colour("dark", {0.12f, 0.12f, 0.13f});
    m.Colour("deck", {1, 1, 1});
    m.Texture("deck", "wood", 2.4f);
    m.Colour("tread", {0.9f, 0.9f, 0.9f});
    m.Texture("tread", "metal-tread", 0.6f);
    CabGlassAndLamps(m);
    m.Colour("taillight", {0.8f, 0.05f, 0.05f}, {0.4f, 0.02f, 0.02f});
    m.Colour("emblem", {1, 1, 1});
    m.Texture("emblem", "decal-emblem", 0);
    m.Colour("hazard", {1, 1, 1});
    m.Texture("hazard", "hazard", 0.8f);

    // Chassis: two rails the length of the truck, cross members, bumper and a fuel tank.
    for (float s : {-1.0f, 1.0f}) m.Box("chassis", {s * 0.82f - 0.14f, 0.62f, -3.0f}, {s * 0.82f + 0.14f, 0.95f, 2.95f});
    for (float z : {-2.6f, -1.2f, 0.3f}) m.Box("chassis", {-0.7f, 0.7f, z}, {0.7f, 0.88f, z + 0.16f});
    m.Box("chassis", {-1.25f, 0.5f, 2.95f}, {1.25f, 0.95f, 3.1f});   // front bumper
    m.Box("dark", {-1.2f, 0.52f, 3.08f}, {1.2f, 0.6f, 3.1f});         // its rubber strip
    m.Cylinder("chassis", {-1.0f, 0.78f, 0.45f}, 0.24f, 1.0f, 'z');   // fuel tank, left
    m.Box("dark", {-1.05f, 0.54f, 0.2f}, {-0.95f, 0.6f, 0.7f});       // its strap foot
    m.Box("tread", {0.85f, 0.62f, 0.1f}, {1.2f, 0.98f, 0.9f});        // toolbox, right

    // Cab: the lower body, then the glasshouse narrowing to the roof, windscreen raked back.
    m.Box("paint", {-1.1f, 0.95f, 1.0f}, {1.1f, 2.3f, 3.0f});
    std::array<V3, 8> upper{V3{-1.1f, 2.3f, 1.0f}, {1.1f, 2.3f, 1.0f}, {1.1f, 2.3f, 3.0f}, {-1.1f, 2.3f, 3.0f},
                            {-1.04f, 3.32f, 1.0f}, {1.04f, 3.32f, 1.0f}, {1.04f, 3.32f, 2.72f}, {-1.04f, 3.32f, 2.72f}};
    m.Hex("paint", upper);
    m.Box("paint", {-1.02f, 3.32f, 1.02f}, {1.02f, 3.4f, 2.68f});     // roof
    m.Box("dark", {-1.0f, 3.26f, 2.72f}, {1.0f, 3.32f, 2.92f});       // sun visor
    m.Pane("glass", {upper[3], upper[2], upper[6], upper[7]}, 0.04f, 0.96f, 0.08f, 0.9f);  // windscreen
    m.Pane("glass", {upper[1], upper[0], upper[4], upper[5]}, 0.2f, 0.8f, 0.3f, 0.85f);    // rear window
    m.Pane("glass", {upper[2], upper[1], upper[5], upper[6]}, 0.08f, 0.55f, 0.1f, 0.88f);  // door windows
    m.Pane("glass", {upper[0], upper[3], upper[7], upper[4]}, 0.45f, 0.92f, 0.1f, 0.88f);
    m.Pane("dark", {upper[3], upper[2], upper[6], upper[7]}, 0.49f, 0.51f, 0.08f, 0.9f);   // the screen's centre post
    for (float s : {-1.0f, 1.0f}) {
        float x = s * 1.1f, out = s * 0.02f;
        m.Box("dark", {x - out, 0.98f, 2.35f}, {x + out, 2.3f, 2.38f});             // door seams
        m.Box("dark", {x - out, 0.98f, 1.12f}, {x + out, 2.3f, 1.15f});
        m.Box("chrome", {x, 1.95f, 1.3f}, {x + s * 0.04f, 2.0f, 1.5f});               // handle
        m.Box("tread", {x - s * 0.05f, 0.72f, 1.25f}, {x + s * 0.1f, 0.78f, 2.25f});  // step under the door
        // The door's emblem, a plain disc well clear of the window.
        m.Pane("emblem", s > 0 ? std::array<V3, 4>{V3{x, 1.3f, 2.1f}, {x, 1.3f, 1.5f}, {x, 1.9f, 1.5f}, {x, 1.9f, 2.1f}}
                               : std::array<V3, 4>{V3{x, 1.3f, 1.5f}, {x, 1.3f, 2.1f}, {x, 1.9f, 2.1f}, {x, 1.9f, 1.5f}},
               0, 1, 0, 1);
        // A mirror on two arms from the windscreen pillar, its glass facing back.
        m.Box("dark", {x, 2.55f, 2.8f}, {x + s * 0.12f, 2.6f, 2.85f});
        m.Box("dark", {x, 2.25f, 2.8f}, {x + s * 0.12f, 2.3f, 2.85f});
        m.Box("dark", {s * 1.17f, 2.15f, 2.78f}, {s * 1.25f, 2.7f, 2.9f});
        m.Box("glass", {s * 1.175f, 2.18f, 2.77f}, {s * 1.245f, 2.67f, 2.78f});
        // Lamps: head lamp and indicator in the bumper line, tail lamps on the rear member.
        m.Box("headlight", {s * 0.72f, 1.15f, 3.0f}, {s * 1.02f, 1.42f, 3.04f});
        m.Box("indicator", {s * 1.04f, 1.15f, 3.0f}, {s * 1.1f, 1.42f, 3.04f});
        m.Box("taillight", {s * 0.75f, 0.95f, -3.05f}, {s * 1.15f, 1.25f, -3.0f});
        // Mudguards: a flat top over each wheel with sloped ends, on brackets.
        for (float z : {-2.0f, 2.0f}) {
            float xi = s * 0.84f, xo = s * 1.25f;
            float y = z > 0 ? 1.02f : 1.08f;
            m.Box("dark", {std::min(xi, xo), y, z - 0.42f}, {std::max(xi, xo), y + 0.05f, z + 0.42f});
            for (float e : {-1.0f, 1.0f}) {  // the ends slope down 0.3 m over 0.2 m
                float x0 = std::min(xi, xo), x1 = std::max(xi, xo), za = z + e * 0.42f, zb = z + e * 0.62f;
                m.Hex("dark", {V3{x0, y, za}, {x1, y, za}, {x1, y - 0.3f, zb}, {x0, y - 0.3f, zb},
                               {x0, y + 0.05f, za}, {x1, y + 0.05f, za}, {x1, y - 0.25f, zb}, {x0, y - 0.25f, zb}});
            }
        }
    }
    // The grille: a dark frame with bright slats, between the lamps.
    m.Box("dark", {-0.65f, 1.1f, 3.0f}, {0.65f, 2.15f, 3.03f});
    for (int i = 0; i < 6; ++i) {
        float y = 1.2f + float(i) * 0.16f;
        m.Box("chrome", {-0.6f, y, 3.02f}, {0.6f, y + 0.07f, 3.05f});
    }
    m.Box("hazard", {-1.1f, 0.62f, -3.05f}, {1.1f, 0.92f, -3.0f});  // rear under-run bar, striped

    // Load bed: deck top at 2.1 on a sub-frame, drop sides, a headboard behind the cab, stake posts.
    for (float s : {-1.0f, 1.0f}) m.Box("chassis", {s * 0.8f - 0.12f, 0.95f, -3.0f}, {s * 0.8f + 0.12f, 1.85f, 0.85f});
    m.Box("chassis", {-1.2f, 1.85f, -3.0f}, {1.2f, 1.98f, 0.85f});
    m.Box("deck", {-1.18f, 1.98f, -2.98f}, {1.18f, 2.1f, 0.83f});
    for (float s : {-1.0f, 1.0f}) {
        auto across = [&](float inner, float outer, float y0, float y1, float z0, float z1) {
            return std::pair<V3, V3>{{std::min(s * inner, s * outer), y0, z0}, {std::max(s * inner, s * outer), y1, z1}};
        };
        auto [sideLo, sideHi] = across(1.14f, 1.2f, 1.8f, 2.4f, -3.0f, 0.85f);  // drop side
        m.Box("paint", sideLo, sideHi);
        auto [hingeLo, hingeHi] = across(1.135f, 1.205f, 2.08f, 2.1f, -3.0f, 0.85f);  // its hinge line
        m.Box("dark", hingeLo, hingeHi);
        for (float z : {-2.9f, -1.95f, -1.0f, -0.05f}) {  // stakes
            auto [lo, hi] = across(1.13f, 1.21f, 1.8f, 2.45f, z, z + 0.1f);
            m.Box("chassis", lo, hi);
        }
    }
    m.Box("paint", {-1.2f, 1.8f, -3.04f}, {1.2f, 2.4f, -2.98f});  // tailgate
    m.Box("chassis", {-1.2f, 1.98f, 0.82f}, {1.2f, 3.05f, 0.95f});  // headboard
    for (float x : {-0.9f, -0.45f, 0.0f, 0.45f, 0.9f}) m.Box("dark", {x - 0.03f, 2.1f, 0.8f}, {x + 0.03f, 3.0f, 0.82f});
    return m;
}

/// A road wheel about X: a treaded tyre (the tread runs round it), a steel rim with a raised
/// hub and (`nuts`) six wheel nuts on each face, round in `sides` sides.
Model Wheel(const char* name, int sides, bool nuts) {
    Model m(name);
    m.Colour("tyre", {0.9f, 0.9f, 0.9f});
    m.Texture("tyre", "tyre", 1.0f);
    m.Colour("rim", {0.72f, 0.72f, 0.74f});
    m.Colour("hub", {0.45f, 0.45f, 0.48f});
    m.Cylinder("tyre", {0, 0, 0}, 0.5f, 0.4f, 'x', sides);
    m.Cylinder("rim", {0, 0, 0}, 0.3f, 0.405f, 'x', sides);
    m.Cylinder("hub", {0, 0, 0}, 0.12f, 0.42f, 'x', sides / 2);
    for (int i = 0; nuts && i < 6; ++i) {
        float a = float(i) * float(M_PI) / 3, y = std::cos(a) * 0.19f, z = std::sin(a) * 0.19f;
        for (float x : {-0.21f, 0.2f}) m.Box("hub", {x, y - 0.025f, z - 0.025f}, {x + 0.01f, y + 0.025f, z + 0.025f});
    }
    return m;
}

Model Tyre() { return Wheel("Tyre", 24, true); }

/// The road wheel as the renderer draws it far away, in the sun's shadow map and on the
/// mini-map: the same outline and colours in a third of the triangles (twelve sides, no wheel
/// nuts), in the same model space as the near wheel, whose fit it shares.
Model TyreFar() { return Wheel("Tyre.far", 12, false); }

/// A small car, drawn by the AI car template's body renderer: its paint is white so that the
/// renderer's colour (each car instance's own) paints it; glass and lamps glow with their own
/// colour, so the tint leaves them alone.
Model AICar() {
    Model m("AICar");
    m.Colour("paint", {1, 1, 1});
    m.Texture("paint", "metal-paint", 2);
    m.Colour("trim", {0.07f, 0.07f, 0.08f});
    m.Colour("glass", {0, 0, 0}, {0.2f, 0.27f, 0.34f});
    m.Colour("lamp", {0, 0, 0}, {0.75f, 0.75f, 0.7f});
    m.Colour("taillamp", {0, 0, 0}, {0.45f, 0.04f, 0.04f});
    m.Colour("plate", {0, 0, 0}, {0.85f, 0.85f, 0.8f});
    m.Box("paint", {-0.9f, 0.28f, -1.95f}, {0.9f, 0.8f, 1.95f});  // body
    // The cabin narrows to its roof, windscreen and rear window raked.
    std::array<V3, 8> cabin{V3{-0.84f, 0.8f, -1.3f}, {0.84f, 0.8f, -1.3f}, {0.84f, 0.8f, 0.7f}, {-0.84f, 0.8f, 0.7f},
                            {-0.72f, 1.38f, -1.0f}, {0.72f, 1.38f, -1.0f}, {0.72f, 1.38f, 0.15f}, {-0.72f, 1.38f, 0.15f}};
    m.Hex("paint", cabin);
    m.Pane("glass", {cabin[3], cabin[2], cabin[6], cabin[7]}, 0.06f, 0.94f, 0.12f, 0.9f);  // windscreen
    m.Pane("glass", {cabin[1], cabin[0], cabin[4], cabin[5]}, 0.08f, 0.92f, 0.15f, 0.88f);  // rear window
    for (float u0 : {0.05f, 0.53f}) {                                                      // side windows, B-pillar between
        m.Pane("glass", {cabin[2], cabin[1], cabin[5], cabin[6]}, 1 - u0 - 0.42f, 1 - u0, 0.15f, 0.88f);
        m.Pane("glass", {cabin[0], cabin[3], cabin[7], cabin[4]}, u0, u0 + 0.42f, 0.15f, 0.88f);
    }
    for (float s : {-1.0f, 1.0f}) {
        m.Box("paint", {s > 0 ? 0.84f : -1.0f, 0.88f, 0.5f}, {s > 0 ? 1.0f : -0.84f, 1.0f, 0.66f});  // mirrors
        for (float z : {-1.3f, 1.3f})                                                                // wheel arches
            m.Box("trim", {s > 0 ? 0.5f : -0.91f, 0.28f, z - 0.45f}, {s > 0 ? 0.91f : -0.5f, 0.74f, z + 0.45f});
        m.Box("lamp", {s * 0.7f - 0.22f, 0.58f, 1.95f}, {s * 0.7f + 0.22f, 0.8f, 1.98f});
        m.Box("taillamp", {s * 0.7f - 0.22f, 0.64f, -1.98f}, {s * 0.7f + 0.22f, 0.8f, -1.95f});
    }
    m.Box("trim", {-0.92f, 0.22f, 1.9f}, {0.92f, 0.46f, 2.06f});   // bumpers
    m.Box("trim", {-0.92f, 0.22f, -2.06f}, {0.92f, 0.46f, -1.9f});
    m.Box("trim", {-0.91f, 0.22f, -0.85f}, {0.91f, 0.34f, 0.85f});  // sills
    m.Box("trim", {-0.45f, 0.5f, 1.95f}, {0.45f, 0.72f, 1.97f});    // grille
    m.Box("plate", {-0.26f, 0.5f, -1.97f}, {0.26f, 0.62f, -1.95f});
    return m;
}

/// A road cone on a square rubber foot, with a white reflective band; 1 m tall.
Model TrafficCone() {
    Model m("TrafficCone");
    m.Colour("base", {0.12f, 0.12f, 0.12f});
    m.Colour("orange", {1.0f, 0.38f, 0.05f});
    m.Colour("white", {0.95f, 0.95f, 0.92f});
    m.Box("base", {-0.4f, 0, -0.4f}, {0.4f, 0.06f, 0.4f});
    m.Frustum("orange", 0, 0, 0.3f, 0.03f, 0.06f, 1.0f, 16);
    // The band stands a hair proud of the cone where it passes.
    auto radius = [](float y) { return 0.3f + (0.03f - 0.3f) * (y - 0.06f) / 0.94f + 0.006f; };
    m.Frustum("white", 0, 0, radius(0.45f), radius(0.62f), 0.45f, 0.62f, 16);
    return m;
}

Model Parcel() {
    Model m("Parcel");
    m.Colour("cardboard", {0.66f, 0.48f, 0.28f});
    m.Colour("tape", {0.85f, 0.78f, 0.55f});
    m.Box("cardboard", {-0.4f, 0, -0.4f}, {0.4f, 0.6f, 0.4f});
    m.Box("tape", {-0.08f, 0.59f, -0.41f}, {0.08f, 0.61f, 0.41f});
    m.Box("tape", {-0.08f, 0, 0.39f}, {0.08f, 0.6f, 0.41f});
    m.Box("tape", {-0.08f, 0, -0.41f}, {0.08f, 0.6f, -0.39f});
    return m;
}

Model FuelPump() {
    Model m("FuelPump");
    m.Colour("body", {0.85f, 0.12f, 0.1f});
    m.Colour("white", {0.95f, 0.95f, 0.95f});
    m.Colour("screen", {0.1f, 0.25f, 0.15f}, {0.1f, 0.5f, 0.2f});
    m.Colour("hose", {0.1f, 0.1f, 0.1f});
    m.Box("white", {-0.6f, 0, -0.45f}, {0.6f, 0.2f, 0.45f});            // plinth
    m.Box("body", {-0.5f, 0.2f, -0.35f}, {0.5f, 2.0f, 0.35f});
    m.Box("white", {-0.52f, 1.8f, -0.37f}, {0.52f, 2.2f, 0.37f});        // head
    m.Box("screen", {-0.53f, 1.2f, -0.25f}, {-0.5f, 1.6f, 0.25f});       // display, facing the lane (-X)
    m.Box("hose", {-0.58f, 0.6f, 0.1f}, {-0.5f, 1.1f, 0.2f});            // nozzle holder
    m.Box("hose", {-0.56f, 0.3f, 0.12f}, {-0.52f, 0.6f, 0.18f});
    return m;
}

/// A shipping container, drawn by the menu yard's stacks: 6 m long (along X), 2.6 m tall, 2.4 m
/// wide, corrugated sides, corner posts and rails, doors with lock bars at the +X end. Its paint
/// is white and its frame a light grey, so that the renderer's colour paints each container.
Model Container() {
    Model m("Container");
    m.Colour("paint", {1, 1, 1});
    m.Texture("paint", "metal-paint", 2.6f);
    m.Colour("frame", {0.7f, 0.7f, 0.7f});
    m.Colour("bar", {0.35f, 0.35f, 0.35f});
    m.Box("paint", {-2.95f, 0.1f, -1.15f}, {2.95f, 2.5f, 1.15f});
    for (int i = 0; i < 22; ++i) {  // the corrugation: ribs standing out of both long sides
        float x = -2.7f + float(i) * 0.25f;
        m.Box("paint", {x, 0.2f, 1.15f}, {x + 0.1f, 2.4f, 1.19f});
        m.Box("paint", {x, 0.2f, -1.19f}, {x + 0.1f, 2.4f, -1.15f});
    }
    for (float x : {-3.0f, 2.85f})
        for (float z : {-1.2f, 1.05f}) m.Box("frame", {x, 0, z}, {x + 0.15f, 2.6f, z + 0.15f});  // corner posts
    for (float y : {0.0f, 2.45f})
        for (float z : {-1.2f, 1.05f}) m.Box("frame", {-3.0f, y, z}, {3.0f, y + 0.15f, z + 0.15f});  // rails
    m.Box("frame", {2.95f, 0.1f, -0.02f}, {2.98f, 2.5f, 0.02f});  // the seam between the doors
    for (float z : {-0.8f, -0.35f, 0.35f, 0.8f}) m.Cylinder("bar", {2.99f, 1.3f, z}, 0.03f, 2.2f, 'y', 8);
    return m;
}

/// A signal head's housing, drawn by the junction template's `Housing` object: three lenses
/// (dark while their lamp is off; the lamps are the template's own objects, switched by the
/// cycle) under visors, a backboard with a white border, a bracket to the pole behind it.
/// Origin at the amber lamp's height; +Z faces the traffic the head controls.
Model TrafficSignal() {
    Model m("TrafficSignal");
    m.Colour("housing", {0.1f, 0.1f, 0.11f});
    m.Colour("border", {0.9f, 0.9f, 0.88f});
    m.Colour("metal", {0.4f, 0.4f, 0.42f});
    m.Colour("red", {0.22f, 0.03f, 0.03f});
    m.Colour("amber", {0.24f, 0.15f, 0.02f});
    m.Colour("green", {0.03f, 0.18f, 0.07f});
    m.Box("housing", {-0.2f, -0.72f, -0.1f}, {0.2f, 0.72f, 0.1f});
    m.Box("housing", {-0.32f, -0.85f, -0.13f}, {0.32f, 0.85f, -0.1f});  // backboard
    for (float s : {-1.0f, 1.0f}) {  // the board's white rim
        m.Box("border", {s * 0.32f - 0.03f, -0.88f, -0.135f}, {s * 0.32f + 0.03f, 0.88f, -0.095f});
        m.Box("border", {-0.35f, s * 0.85f - 0.03f, -0.135f}, {0.35f, s * 0.85f + 0.03f, -0.095f});
    }
    const std::pair<const char*, float> lenses[] = {{"green", -0.5f}, {"amber", 0.0f}, {"red", 0.5f}};
    for (const auto& [lens, y] : lenses) {
        m.Cylinder(lens, {0, y, 0.105f}, 0.15f, 0.02f, 'z');
        m.Box("housing", {-0.18f, y + 0.16f, 0.1f}, {0.18f, y + 0.19f, 0.34f});  // visor
        for (float x : {-0.18f, 0.15f}) m.Box("housing", {x, y - 0.02f, 0.1f}, {x + 0.03f, y + 0.19f, 0.28f});
    }
    for (float y : {-0.45f, 0.45f}) m.Box("metal", {-0.06f, y - 0.05f, -0.3f}, {0.06f, y + 0.05f, -0.15f});
    return m;
}

/// A gate's post, drawn by the gate template's `Post`: a striped cabinet with the arm's hinge
/// on top (at the arm pivot's height, 1.1 m).
Model BarrierPost() {
    Model m("BarrierPost");
    m.Colour("yellow", {0.92f, 0.74f, 0.1f});
    m.Colour("dark", {0.12f, 0.12f, 0.13f});
    m.Colour("metal", {0.55f, 0.55f, 0.58f});
    m.Box("dark", {-0.32f, 0, -0.32f}, {0.32f, 0.08f, 0.32f});  // footing
    m.Box("yellow", {-0.25f, 0.08f, -0.25f}, {0.25f, 0.98f, 0.25f});
    for (float y : {0.25f, 0.6f}) m.Box("dark", {-0.26f, y, -0.26f}, {0.26f, y + 0.12f, 0.26f});
    m.Box("dark", {-0.28f, 0.98f, -0.28f}, {0.28f, 1.04f, 0.28f});  // cap
    m.Cylinder("metal", {0, 1.1f, 0}, 0.13f, 0.34f, 'z');            // hinge
    return m;
}

/// A gate's arm, drawn by the gate template's `Arm` (11.5 m long, centred on that object, the
/// pivot at its +X end): white with red bands, a counterweight behind the pivot and a red
/// tip.
Model BarrierArm() {
    Model m("BarrierArm");
    m.Colour("white", {0.95f, 0.95f, 0.95f});
    m.Colour("red", {0.85f, 0.1f, 0.1f});
    m.Colour("weight", {0.2f, 0.2f, 0.22f});
    m.Box("white", {-5.75f, -0.08f, -0.06f}, {5.75f, 0.08f, 0.06f});
    for (float x : {-4.0f, -1.0f, 2.0f, 5.0f}) m.Box("red", {x - 0.6f, -0.085f, -0.065f}, {x + 0.6f, 0.085f, 0.065f});
    m.Box("red", {-5.8f, -0.1f, -0.07f}, {-5.6f, 0.1f, 0.07f});       // tip
    m.Box("weight", {5.9f, -0.2f, -0.12f}, {6.5f, 0.2f, 0.12f});      // counterweight
    m.Box("weight", {5.75f, -0.05f, -0.05f}, {5.9f, 0.05f, 0.05f});
    return m;
}

/// A mixer truck's drum, turned about its own axis (Z, through the origin, the front at +Z
/// towards the cab): a short cone to the front bearing, the belly, and the long cone to the
/// raised mouth at the back, painted with a two-start spiral so that its turning shows.
Model MixerDrum() {
    Model m("MixerDrum");
    m.Colour("shell", {0.88f, 0.88f, 0.86f});
    m.Texture("shell", "metal-paint", 2);
    m.Colour("spiral", {0.93f, 0.45f, 0.08f});
    m.Colour("dark", {0.12f, 0.12f, 0.13f});
    m.Colour("steel", {0.5f, 0.5f, 0.52f});
    m.Texture("steel", "metal-bare", 1.5f);
    const std::vector<std::pair<float, float>> shell{{-2.0f, 0.42f}, {-1.6f, 0.6f}, {-0.4f, 1.0f}, {0.5f, 1.06f},
                                                     {1.2f, 0.95f}, {1.7f, 0.45f}};
    m.Revolve("shell", shell, 24);
    for (float phase : {0.0f, float(M_PI)}) m.Helix("spiral", shell, -1.75f, 1.2f, 2.6f, 0.22f, phase);
    m.Cylinder("steel", {0, 0, -0.35f}, 1.02f, 0.12f, 'z', 24);   // the roller track under the belly
    m.Cylinder("dark", {0, 0, -2.02f}, 0.44f, 0.1f, 'z', 16);     // the mouth's rim
    m.Cylinder("steel", {0, 0, 1.78f}, 0.22f, 0.2f, 'z', 12);     // the front bearing
    return m;
}

/// A bucket's shell of plates, `half` wide either side of x = 0, along `line` (its inside in
/// (z, y), from the back round to the cutting edge), `plate` thick, closed by a side plate
/// at each end: a fan from the middle of the mouth to the outside line.
void Scoop(Model& m, const std::string& part, const std::vector<std::pair<float, float>>& line, float half, float plate) {
    std::vector<std::pair<float, float>> out;  // the outside line, a plate's thickness out
    for (size_t i = 0; i < line.size(); ++i) {
        auto [za, ya] = line[i == 0 ? 0 : i - 1];
        auto [zb, yb] = line[i + 1 < line.size() ? i + 1 : i];
        float dz = zb - za, dy = yb - ya, l = std::sqrt(dz * dz + dy * dy);
        out.push_back({line[i].first + dy / l * plate, line[i].second - dz / l * plate});
    }
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        auto P = [&](const std::vector<std::pair<float, float>>& l, size_t k, float x) { return V3{x, l[k].second, l[k].first}; };
        m.Solid(part, {P(line, i, -half), P(line, i, half), P(line, i + 1, half), P(line, i + 1, -half),
                       P(out, i, -half), P(out, i, half), P(out, i + 1, half), P(out, i + 1, -half)});
    }
    float cz = 0, cy = 0;
    for (auto [z, y] : line) cz += z / float(line.size()), cy += y / float(line.size());
    for (float s : {-1.0f, 1.0f}) {
        float x0 = s * half, x1 = s * (half + 0.04f);
        auto fan = [&](std::pair<float, float> a, std::pair<float, float> b) {
            m.Solid(part, {V3{x0, cy, cz}, V3{x0, a.second, a.first}, V3{x0, b.second, b.first}, V3{x0, cy, cz},
                           V3{x1, cy, cz}, V3{x1, a.second, a.first}, V3{x1, b.second, b.first}, V3{x1, cy, cz}});
        };
        for (size_t i = 0; i + 1 < out.size(); ++i) fan(out[i], out[i + 1]);
        fan(out.back(), out.front());
    }
}

/// An excavator's bucket in the bucket object's axes: the pin at the origin, +Z along the
/// stick, the mouth facing down and back. A curved shell of steel plates from the pin round
/// to the cutting edge, two side plates, the hinge ears and five teeth on the edge.
Model ExcavatorBucket() {
    Model m("ExcavatorBucket");
    m.Colour("steel", {0.3f, 0.3f, 0.3f});
    m.Texture("steel", "metal-bare", 1.5f);
    m.Colour("teeth", {0.85f, 0.85f, 0.85f});
    m.Texture("teeth", "metal-bare", 1.5f);
    m.Colour("paint", {0.95f, 0.72f, 0.1f});
    m.Texture("paint", "metal-paint", 2);
    // The shell's inside line in (z, y), from behind the pin round to the cutting edge.
    const std::vector<std::pair<float, float>> line{{-0.05f, 0.06f}, {0.5f, 0.06f}, {0.72f, 0.0f}, {0.85f, -0.16f},
                                                    {0.9f, -0.4f}, {0.86f, -0.72f}};
    Scoop(m, "steel", line, 0.5f, 0.06f);
    for (float s : {-1.0f, 1.0f})
        m.Box("paint", {s * 0.12f - 0.05f, 0.06f, -0.18f}, {s * 0.12f + 0.05f, 0.24f, 0.3f});  // hinge ears
    // Teeth on the cutting edge, pointing on along the last plate.
    auto [ez, ey] = line.back();
    auto [pz, py] = line[line.size() - 2];
    float dz = ez - pz, dy = ey - py, l = std::sqrt(dz * dz + dy * dy);
    dz /= l, dy /= l;
    for (int i = 0; i < 5; ++i) {
        float x = -0.4f + 0.2f * float(i);
        auto at = [&](float along, float across, float thick) {  // thick: out of the plate
            return V3{x + across, ey + dy * along - dz * thick, ez + dz * along + dy * thick};
        };
        m.Solid("teeth", {at(0, -0.06f, -0.01f), at(0, 0.06f, -0.01f), at(0, 0.06f, 0.07f), at(0, -0.06f, 0.07f),
                          at(0.22f, -0.025f, 0.02f), at(0.22f, 0.025f, 0.02f), at(0.22f, 0.025f, 0.04f), at(0.22f, -0.025f, 0.04f)});
    }
    return m;
}

/// One of an excavator's crawler tracks in its track object's axes (origin at the middle of
/// the track, +Z the front): a belt of steel shoes, each with a raised cleat, run round the
/// sprocket at the back and the idler at the front, with the rollers and the painted frame
/// seen between the two runs.
Model ExcavatorTrack() {
    Model m("ExcavatorTrack");
    m.Colour("shoe", {0.2f, 0.2f, 0.21f});
    m.Texture("shoe", "metal-bare", 1.0f);
    m.Colour("wheel", {0.12f, 0.12f, 0.13f});
    m.Colour("roller", {0.4f, 0.4f, 0.42f});
    m.Colour("frame", {0.95f, 0.68f, 0.08f});
    m.Texture("frame", "metal-paint", 2);
    const float half = 1.7f, r = 0.36f, w = 0.36f, plate = 0.06f, cleat = 0.04f;
    const float straight = 2 * half, arc = float(M_PI) * r, length = 2 * straight + 2 * arc;
    // A point on the belt's outside at distance d round it (from the front of the bottom run,
    // running back), in (z, y), and its outward direction.
    auto at = [&](float d, float out) {
        d = std::fmod(d + length, length);
        float z, y, nz, ny;
        if (d < straight) z = half - d, y = -r, nz = 0, ny = -1;
        else if (d < straight + arc) {
            float a = (d - straight) / r;  // from straight down, round the back to straight up
            nz = -std::sin(a), ny = -std::cos(a), z = -half + nz * r, y = ny * r;
        } else if (d < 2 * straight + arc) z = -half + (d - straight - arc), y = r, nz = 0, ny = 1;
        else {
            float a = (d - 2 * straight - arc) / r;
            nz = std::sin(a), ny = std::cos(a), z = half + nz * r, y = ny * r;
        }
        return std::pair<float, float>{z + nz * out, y + ny * out};
    };
    auto corner = [&](float x, float d, float out) {
        auto [z, y] = at(d, out);
        return V3{x, y, z};
    };
    const int shoes = 40;
    const float pitch = length / float(shoes);
    for (int i = 0; i < shoes; ++i) {
        float d0 = float(i) * pitch, d1 = d0 + pitch * 0.86f, dc = d0 + pitch * 0.43f;
        m.Solid("shoe", {corner(-w, d0, -plate), corner(w, d0, -plate), corner(w, d1, -plate), corner(-w, d1, -plate),
                         corner(-w, d0, 0), corner(w, d0, 0), corner(w, d1, 0), corner(-w, d1, 0)});
        m.Solid("shoe", {corner(-w, dc - 0.025f, 0), corner(w, dc - 0.025f, 0), corner(w, dc + 0.025f, 0), corner(-w, dc + 0.025f, 0),
                         corner(-w, dc - 0.025f, cleat), corner(w, dc - 0.025f, cleat), corner(w, dc + 0.025f, cleat),
                         corner(-w, dc + 0.025f, cleat)});
    }
    // Sprocket (toothed) at the back, idler at the front, rollers under the frame.
    m.Cylinder("wheel", {0, 0, -half}, r - plate - 0.03f, 0.5f, 'x', 16);
    m.Cylinder("wheel", {0, 0, half}, r - plate - 0.03f, 0.5f, 'x', 16);
    m.Cylinder("roller", {0, 0, -half}, 0.12f, 0.56f, 'x', 12);
    m.Cylinder("roller", {0, 0, half}, 0.12f, 0.56f, 'x', 12);
    for (int i = 0; i < 10; ++i) {
        float a = float(i) * float(M_PI) / 5, cy = std::cos(a) * (r - plate - 0.03f), cz = std::sin(a) * (r - plate - 0.03f);
        m.Box("wheel", {-0.2f, cy - 0.04f, -half + cz - 0.04f}, {0.2f, cy + 0.04f, -half + cz + 0.04f});
    }
    for (float z : {-1.05f, -0.35f, 0.35f, 1.05f}) m.Cylinder("roller", {0, -r + plate + 0.12f, z}, 0.12f, 0.5f, 'x', 12);
    m.Box("frame", {-0.3f, -0.12f, -half + 0.2f}, {0.3f, 0.24f, half - 0.2f});
    return m;
}

/// A crane's hook block in its object's axes (origin at the middle of the block): two
/// painted cheek plates with warning stripes either side of the sheave, the swivel, the
/// shank and the hook's curve with its safety latch, the mouth opening to +X.
Model HookBlock() {
    Model m("HookBlock");
    m.Colour("paint", {0.95f, 0.68f, 0.08f});
    m.Texture("paint", "metal-paint", 2);
    m.Colour("hazard", {1, 1, 1});
    m.Texture("hazard", "hazard", 0.3f);
    m.Colour("steel", {0.5f, 0.52f, 0.55f});
    m.Texture("steel", "metal-bare", 1.0f);
    m.Colour("dark", {0.12f, 0.12f, 0.13f});
    for (float s : {-1.0f, 1.0f}) {
        float z0 = s * 0.11f, z1 = s * 0.15f;
        // A cheek plate narrowing to the top, where the rope comes in.
        m.Solid("paint", {V3{-0.225f, -0.25f, z0}, V3{0.225f, -0.25f, z0}, V3{0.225f, 0.1f, z0}, V3{-0.225f, 0.1f, z0},
                          V3{-0.225f, -0.25f, z1}, V3{0.225f, -0.25f, z1}, V3{0.225f, 0.1f, z1}, V3{-0.225f, 0.1f, z1}});
        m.Solid("paint", {V3{-0.225f, 0.1f, z0}, V3{0.225f, 0.1f, z0}, V3{0.1f, 0.25f, z0}, V3{-0.1f, 0.25f, z0},
                          V3{-0.225f, 0.1f, z1}, V3{0.225f, 0.1f, z1}, V3{0.1f, 0.25f, z1}, V3{-0.1f, 0.25f, z1}});
        float face = z1 + s * 0.001f;
        std::array<V3, 4> plate = s > 0 ? std::array<V3, 4>{V3{0.225f, -0.25f, face}, {-0.225f, -0.25f, face}, {-0.225f, 0.1f, face}, {0.225f, 0.1f, face}}
                                        : std::array<V3, 4>{V3{-0.225f, -0.25f, face}, {0.225f, -0.25f, face}, {0.225f, 0.1f, face}, {-0.225f, 0.1f, face}};
        m.Pane("hazard", plate, 0.08f, 0.92f, 0.12f, 0.88f);
        m.Cylinder("steel", {0, -0.02f, s * 0.16f}, 0.05f, 0.03f, 'z', 10);  // the sheave's axle ends
    }
    m.Cylinder("dark", {0, -0.02f, 0}, 0.19f, 0.2f, 'z', 16);   // the sheave between the plates
    m.Box("steel", {-0.08f, -0.33f, -0.08f}, {0.08f, -0.25f, 0.08f});  // swivel
    m.Cylinder("steel", {0, -0.45f, 0}, 0.04f, 0.24f, 'y', 10);  // shank
    // The hook's curve: a square bar round a circle below the shank, from its left side down
    // round the bottom and up to the point on the right.
    const float cx = 0.1f, cy = -0.68f, rc = 0.1f, t = 0.035f;
    auto ring = [&](float a, float r, float z) { return V3{cx + std::cos(a) * r, cy + std::sin(a) * r, z}; };
    const int steps = 10;
    for (int i = 0; i < steps; ++i) {
        float a0 = float(M_PI) + float(i) / float(steps) * 1.35f * float(M_PI);
        float a1 = float(M_PI) + float(i + 1) / float(steps) * 1.35f * float(M_PI);
        m.Solid("steel", {ring(a0, rc - t, -t), ring(a0, rc + t, -t), ring(a0, rc + t, t), ring(a0, rc - t, t),
                          ring(a1, rc - t, -t), ring(a1, rc + t, -t), ring(a1, rc + t, t), ring(a1, rc - t, t)});
    }
    m.Box("steel", {-0.035f, -0.7f, -0.035f}, {0.035f, -0.56f, 0.035f});  // neck into the curve
    m.Box("dark", {0.02f, -0.6f, -0.012f}, {0.17f, -0.585f, 0.012f});     // safety latch across the mouth
    return m;
}

/// A wheel loader's bucket in its level object's axes (the hinge line at the origin, the
/// mouth opening to -Z): a wide curved shell from the back plate down round to a long
/// floor, a bright cutting edge, a spill guard along the top and the bucket ram's bracket
/// behind it, its pin at (0, 0.5, 0.28).
Model LoaderBucket() {
    Model m("LoaderBucket");
    m.Colour("steel", {0.3f, 0.3f, 0.3f});
    m.Texture("steel", "metal-bare", 1.5f);
    m.Colour("edge", {0.85f, 0.85f, 0.85f});
    m.Texture("edge", "metal-bare", 1.5f);
    m.Colour("paint", {0.95f, 0.72f, 0.1f});
    m.Texture("paint", "metal-paint", 2);
    const std::vector<std::pair<float, float>> line{{0.0f, 0.6f}, {0.06f, 0.25f}, {0.03f, -0.12f}, {-0.12f, -0.32f},
                                                    {-0.35f, -0.4f}, {-1.12f, -0.42f}};
    Scoop(m, "steel", line, 1.26f, 0.08f);
    m.Box("edge", {-1.3f, -0.47f, -1.2f}, {1.3f, -0.39f, -1.06f});   // cutting edge
    m.Box("paint", {-1.3f, 0.55f, -0.02f}, {1.3f, 0.68f, 0.16f});    // spill guard
    for (float x : {-0.45f, 0.45f}) m.Box("paint", {x - 0.08f, -0.2f, 0.08f}, {x + 0.08f, 0.45f, 0.3f});  // hinge brackets
    for (float x : {-0.08f, 0.08f}) m.Box("paint", {x - 0.025f, 0.3f, 0.12f}, {x + 0.025f, 0.62f, 0.36f});  // the ram's bracket
    return m;
}

/// A forklift's mast in its object's axes (origin at the middle of the mast, +Z the front):
/// an outer pair of channel uprights with an inner pair nested in them, cross members, the
/// lift cylinder behind and its two chains.
Model ForkliftMast() {
    Model m("ForkliftMast");
    m.Colour("paint", {0.17f, 0.17f, 0.19f});
    m.Texture("paint", "metal-paint", 2);
    m.Colour("chrome", {0.75f, 0.76f, 0.78f});
    m.Colour("chain", {0.08f, 0.08f, 0.08f});
    m.Texture("chain", "metal-tread", 0.2f);
    for (float s : {-1.0f, 1.0f}) {
        // The outer channel, open inwards: web on the outside, flanges front and back.
        m.Box("paint", {std::min(s * 0.41f, s * 0.44f), -1.3f, -0.08f}, {std::max(s * 0.41f, s * 0.44f), 1.3f, 0.08f});
        for (float z : {-0.08f, 0.055f}) m.Box("paint", {std::min(s * 0.32f, s * 0.41f), -1.3f, z}, {std::max(s * 0.32f, s * 0.41f), 1.3f, z + 0.025f});
        // The inner channel inside it, a little taller.
        m.Box("paint", {std::min(s * 0.3f, s * 0.33f), -1.2f, -0.05f}, {std::max(s * 0.3f, s * 0.33f), 1.4f, 0.05f});
        m.Box("chain", {s * 0.15f - 0.03f, -0.3f, -0.1f}, {s * 0.15f + 0.03f, 1.25f, -0.07f});
    }
    m.Box("paint", {-0.44f, 1.22f, -0.08f}, {0.44f, 1.32f, 0.08f});   // top cross member
    m.Box("paint", {-0.44f, -1.3f, -0.08f}, {0.44f, -1.18f, 0.08f});  // bottom
    m.Box("paint", {-0.33f, 0.3f, -0.05f}, {0.33f, 0.38f, 0.05f});    // the inner pair's tie
    m.Cylinder("paint", {0, -0.45f, -0.14f}, 0.07f, 1.5f, 'y', 12);   // lift cylinder
    m.Cylinder("chrome", {0, 0.6f, -0.14f}, 0.04f, 0.7f, 'y', 10);    // its rod
    m.Box("chrome", {-0.2f, 0.95f, -0.18f}, {0.2f, 1.02f, -0.1f});     // the chains' crosshead
    return m;
}

/// An excavator's upper structure in its slewing object's axes (origin at the middle of the
/// slewing ring, +Z the front): the house, the engine hood with its louvres and handrails,
/// the exhaust, the rounded counterweight with warning stripes, and the cab on the left with
/// a raked front, glass on four sides, a roof and a mirror. The boom and turntable are
/// objects of their own.
Model ExcavatorHouse() {
    Model m("ExcavatorHouse");
    m.Colour("paint", {0.95f, 0.68f, 0.08f});
    m.Texture("paint", "metal-paint", 2);
    m.Colour("dark", {0.17f, 0.17f, 0.19f});
    m.Texture("dark", "metal-paint", 2);
    m.Colour("black", {0.06f, 0.06f, 0.06f});
    m.Colour("glass", {0.16f, 0.24f, 0.32f}, {0.02f, 0.04f, 0.06f});
    m.Texture("glass", "glass", 1.2f);
    m.Colour("chrome", {0.75f, 0.76f, 0.78f});
    m.Colour("hazard", {1, 1, 1});
    m.Texture("hazard", "hazard", 0.8f);
    m.Colour("tread", {0.9f, 0.9f, 0.9f});
    m.Texture("tread", "metal-tread", 0.6f);

    m.Box("paint", {-1.25f, 0.225f, -1.75f}, {1.25f, 1.175f, 1.1f});  // house
    // Counterweight: flaring out to the back and up, its rear face striped.
    m.Hex("dark", {V3{-1.25f, 0.275f, -2.3f}, {1.25f, 0.275f, -2.3f}, {1.25f, 0.275f, -1.75f}, {-1.25f, 0.275f, -1.75f},
                   {-1.22f, 1.2f, -2.45f}, {1.22f, 1.2f, -2.45f}, {1.22f, 1.2f, -1.75f}, {-1.22f, 1.2f, -1.75f}});
    for (float s : {-1.0f, 1.0f}) m.Cylinder("dark", {s * 1.05f, 0.74f, -2.22f}, 0.22f, 0.9f, 'y', 12);
    m.Pane("hazard", {V3{1.25f, 0.275f, -2.3f}, {-1.25f, 0.275f, -2.3f}, {-1.22f, 1.2f, -2.45f}, {1.22f, 1.2f, -2.45f}}, 0.15f, 0.85f, 0.25f, 0.6f);
    // Engine hood on the right, louvres on its top, a handrail along its edge, the exhaust.
    m.Box("paint", {0.0f, 1.175f, -1.75f}, {1.2f, 1.45f, -0.1f});
    for (int i = 0; i < 5; ++i) {
        float z = -1.55f + 0.22f * float(i);
        m.Box("black", {0.3f, 1.45f, z}, {1.0f, 1.47f, z + 0.1f});
    }
    m.Box("chrome", {1.12f, 1.6f, -1.6f}, {1.16f, 1.64f, -0.3f});
    for (float z : {-1.55f, -0.35f}) m.Box("chrome", {1.12f, 1.45f, z}, {1.16f, 1.6f, z + 0.04f});
    m.Cylinder("black", {0.75f, 1.7f, -1.2f}, 0.05f, 0.5f, 'y', 8);
    // Cab on the left: the front raked back, glass all round, a dark roof with a lip.
    std::array<V3, 8> cab{V3{-1.2f, 1.175f, -0.1f}, {-0.2f, 1.175f, -0.1f}, {-0.2f, 1.175f, 1.2f}, {-1.2f, 1.175f, 1.2f},
                          {-1.18f, 2.7f, -0.1f}, {-0.22f, 2.7f, -0.1f}, {-0.22f, 2.7f, 1.02f}, {-1.18f, 2.7f, 1.02f}};
    m.Hex("paint", cab);
    m.Box("dark", {-1.22f, 2.7f, -0.14f}, {-0.18f, 2.78f, 1.1f});
    m.Pane("glass", {cab[3], cab[2], cab[6], cab[7]}, 0.06f, 0.94f, 0.12f, 0.95f);  // windscreen
    m.Pane("glass", {cab[1], cab[0], cab[4], cab[5]}, 0.12f, 0.88f, 0.45f, 0.92f);  // rear window
    m.Pane("glass", {cab[2], cab[1], cab[5], cab[6]}, 0.08f, 0.9f, 0.4f, 0.93f);    // right side
    m.Pane("glass", {cab[0], cab[3], cab[7], cab[4]}, 0.1f, 0.62f, 0.3f, 0.93f);    // the door's window
    m.Pane("black", {cab[0], cab[3], cab[7], cab[4]}, 0.64f, 0.66f, 0.05f, 0.95f);  // the door's front edge
    m.Box("chrome", {-1.23f, 1.85f, 0.2f}, {-1.2f, 1.9f, 0.35f});                  // handle
    m.Box("black", {-1.3f, 2.2f, 1.05f}, {-1.2f, 2.24f, 1.1f});                    // mirror arm
    m.Box("black", {-1.4f, 2.0f, 1.02f}, {-1.3f, 2.35f, 1.1f});                    // mirror
    m.Box("tread", {-1.45f, 0.5f, 0.35f}, {-1.25f, 0.56f, 0.85f});                 // step to the cab
    return m;
}

/// One section of a telescopic boom, a 1 x 1 x 1 box stretched to each section's size (its
/// paint white, so each renderer's colour paints it): a box profile with its lower corners
/// chamfered, a darker collar at the front end where the next section slides out, and wear
/// pads on the collar.
Model BoomSection() {
    Model m("BoomSection");
    m.Colour("paint", {1, 1, 1});
    m.Texture("paint", "metal-paint", 0.5f);
    m.Colour("collar", {0.3f, 0.3f, 0.3f});
    m.Colour("pad", {0.12f, 0.12f, 0.13f});
    auto section = [&](const std::string& part, float grow, float z0, float z1) {
        float x = 0.5f * grow, top = 0.5f * grow, waist = -0.15f * grow, bottom = -0.5f * grow, foot = 0.32f * grow;
        m.Box(part, {-x, waist, z0}, {x, top, z1});
        m.Solid(part, {V3{-x, waist, z0}, V3{x, waist, z0}, V3{foot, bottom, z0}, V3{-foot, bottom, z0},
                       V3{-x, waist, z1}, V3{x, waist, z1}, V3{foot, bottom, z1}, V3{-foot, bottom, z1}});
    };
    section("paint", 1, -0.5f, 0.44f);
    section("collar", 1.06f, 0.44f, 0.5f);
    for (float x : {-0.25f, 0.25f}) m.Box("pad", {x - 0.08f, 0.53f, 0.44f}, {x + 0.08f, 0.56f, 0.5f});
    return m;
}

/// A machine part's model with the palette the machines share: "paint" (the machines'
/// yellow), "dark" (painted dark grey), "steel" (bare pins, rollers and rods) and "hazard"
/// (warning stripes).
Model MachinePart(const std::string& name) {
    Model m(name);
    m.Colour("paint", {0.95f, 0.68f, 0.08f});
    m.Texture("paint", "metal-paint", 2);
    m.Colour("dark", {0.17f, 0.17f, 0.19f});
    m.Texture("dark", "metal-paint", 2);
    m.Colour("steel", {0.5f, 0.52f, 0.55f});
    m.Texture("steel", "metal-bare", 1.0f);
    m.Colour("hazard", {1, 1, 1});
    m.Texture("hazard", "hazard", 0.3f);
    return m;
}

/// A recovery truck's boom in its rising object's axes (the pivot pin at the origin, the
/// boom running back to -Z): an outer box section from the pivot ears to a collar with wear
/// pads, a narrower inner section slid out of it to the head, where the cable's sheave turns
/// between two striped cheek plates and stands proud of the boom's top so the cable clears
/// it; the ram's ears under the outer section at z -1.5, 0.3 m below the pin.
Model RecoveryBoom() {
    Model m = MachinePart("RecoveryBoom");
    // A box section along z with its lower corners chamfered, `w` half wide, from y0 to y1.
    auto section = [&](const std::string& part, float w, float y0, float y1, float z0, float z1) {
        float waist = y0 + (y1 - y0) * 0.3f, foot = w * 0.7f;
        m.Box(part, {-w, waist, z0}, {w, y1, z1});
        m.Solid(part, {V3{-w, waist, z0}, V3{w, waist, z0}, V3{foot, y0, z0}, V3{-foot, y0, z0},
                       V3{-w, waist, z1}, V3{w, waist, z1}, V3{foot, y0, z1}, V3{-foot, y0, z1}});
    };
    section("paint", 0.22f, -0.25f, 0.25f, -2.2f, 0.15f);   // outer section
    section("dark", 0.235f, -0.265f, 0.265f, -2.3f, -2.2f); // its collar
    for (float x : {-0.1f, 0.1f}) m.Box("dark", {x - 0.05f, 0.265f, -2.3f}, {x + 0.05f, 0.29f, -2.2f});  // wear pads
    section("paint", 0.16f, -0.19f, 0.19f, -3.1f, -2.3f);   // inner section
    m.Cylinder("steel", {0, 0, 0}, 0.09f, 0.56f, 'x', 12);  // pivot pin
    for (float s : {-1.0f, 1.0f}) {
        m.Box("dark", {s * 0.22f - 0.03f, -0.2f, -0.25f}, {s * 0.22f + 0.03f, 0.2f, 0.2f});  // pivot ears
        // The head's cheek plates, the sheave's axle through them, a warning stripe outside.
        float x0 = s * 0.17f, x1 = s * 0.2f;
        m.Box("paint", {std::min(x0, x1), -0.16f, -3.45f}, {std::max(x0, x1), 0.3f, -3.0f});
        std::array<V3, 4> face = s > 0 ? std::array<V3, 4>{V3{x1, -0.12f, -3.02f}, {x1, -0.12f, -3.43f}, {x1, 0.26f, -3.43f}, {x1, 0.26f, -3.02f}}
                                       : std::array<V3, 4>{V3{x1, -0.12f, -3.43f}, {x1, -0.12f, -3.02f}, {x1, 0.26f, -3.02f}, {x1, 0.26f, -3.43f}};
        m.Pane("hazard", face, 0.05f, 0.95f, 0.05f, 0.95f);
        m.Box("dark", {s * 0.08f - 0.03f, -0.36f, -1.56f}, {s * 0.08f + 0.03f, -0.19f, -1.44f});  // the ram's ears
    }
    m.Cylinder("dark", {0, 0.12f, -3.2f}, 0.22f, 0.12f, 'x', 16);   // sheave
    m.Cylinder("steel", {0, 0.12f, -3.2f}, 0.05f, 0.44f, 'x', 10);  // its axle
    m.Cylinder("steel", {0, -0.3f, -1.5f}, 0.04f, 0.22f, 'x', 8);   // the ram's pin
    return m;
}

/// A recovery truck's winch and boom pedestal in its arm object's axes (the boom's pivot at
/// (0, 0.2, 0), the cab to +Z, the deck's top at y -0.1): a base frame on the deck, the two
/// pedestal plates that carry the pivot, the drum between wide flanges with the cable wound
/// on it in layers, its hydraulic motor on the left, and behind its top the cable guide (two
/// upright rollers and a horizontal pair in a frame) where the cable leaves for the boom's
/// sheave, at (0, 0.73, 0.15). The ram's trunnion sits at (0, -0.3, 0.3).
Model RecoveryWinch() {
    Model m = MachinePart("RecoveryWinch");
    m.Colour("cable", {0.45f, 0.45f, 0.45f});
    m.Texture("cable", "metal-tread", 0.12f);
    m.Colour("motor", {0.12f, 0.12f, 0.13f});
    const float cy = 0.45f, cz = 0.55f, r = 0.28f;
    m.Box("dark", {-0.62f, -0.1f, -0.35f}, {0.62f, 0.0f, 0.95f});  // base frame on the deck
    for (float s : {-1.0f, 1.0f}) {
        // Pedestal plates either side of the boom's ears, a slope down to the base at the front.
        float x0 = s * 0.26f, x1 = s * 0.32f;
        m.Hex("paint", {V3{std::min(x0, x1), 0, -0.3f}, {std::max(x0, x1), 0, -0.3f}, {std::max(x0, x1), 0, 0.25f}, {std::min(x0, x1), 0, 0.25f},
                        V3{std::min(x0, x1), 0.32f, -0.12f}, {std::max(x0, x1), 0.32f, -0.12f}, {std::max(x0, x1), 0.32f, 0.12f}, {std::min(x0, x1), 0.32f, 0.12f}});
        // The drum's side frames and their feet.
        m.Box("dark", {s * 0.5f - 0.04f, 0.0f, cz - 0.3f}, {s * 0.5f + 0.04f, cy + 0.12f, cz + 0.3f});
        m.Cylinder("steel", {s * 0.5f, cy, cz}, 0.08f, 0.1f, 'x', 10);  // bearings
        m.Cylinder("dark", {s * 0.38f, cy, cz}, r + 0.08f, 0.04f, 'x', 20);  // flanges
        // The ram's trunnion brackets.
        m.Box("dark", {s * 0.12f - 0.03f, -0.4f, 0.2f}, {s * 0.12f + 0.03f, -0.1f, 0.4f});
    }
    m.Cylinder("steel", {0, cy, cz}, r - 0.04f, 0.72f, 'x', 20);  // drum core
    m.Cylinder("cable", {0, cy, cz}, r, 0.7f, 'x', 20);           // the wound cable
    m.Cylinder("motor", {-0.62f, cy, cz}, 0.14f, 0.2f, 'x', 12);   // hydraulic motor
    m.Box("motor", {-0.66f, cy - 0.06f, cz - 0.25f}, {-0.58f, cy + 0.06f, cz - 0.12f});  // its hose block
    // The cable guide behind the drum's top: a frame with two upright and two flat rollers.
    const float gz = 0.15f, gy = cy + r;
    for (float s : {-1.0f, 1.0f}) {
        m.Box("dark", {s * 0.2f - 0.03f, 0.0f, gz - 0.05f}, {s * 0.2f + 0.03f, gy + 0.14f, gz + 0.05f});  // posts
        m.Cylinder("steel", {s * 0.1f, gy, gz}, 0.035f, 0.24f, 'y', 8);  // upright rollers
    }
    for (float y : {gy - 0.08f, gy + 0.08f}) m.Cylinder("steel", {0, y, gz}, 0.035f, 0.36f, 'x', 8);  // flat rollers
    m.Box("dark", {-0.23f, gy + 0.14f, gz - 0.05f}, {0.23f, gy + 0.18f, gz + 0.05f});  // top bar
    return m;
}

/// A recovery truck's cab in the vehicle's axes (the ground under the middle, +Z the front;
/// the cab from z 1.35 to 3.05 over the chassis top at y 1.2): the lower body with door seams,
/// handles and a step under each door, the glasshouse with the windscreen raked back, door
/// windows and a rear window, the roof with a sun visor and the beacon bar (amber lamps at
/// its ends and middle), mirrors on arms, the grille with bright slats, head lamps and
/// indicators, and the bumper with a rubber strip. Painted in the truck's blue.
Model RecoveryCab() {
    Model m("RecoveryCab");
    m.Colour("paint", {0.15f, 0.35f, 0.7f});
    m.Texture("paint", "metal-paint", 2);
    m.Colour("dark", {0.12f, 0.12f, 0.13f});
    m.Colour("bare", {0.85f, 0.85f, 0.85f});
    m.Texture("bare", "metal-bare", 1.5f);
    m.Colour("tread", {0.9f, 0.9f, 0.9f});
    m.Texture("tread", "metal-tread", 0.6f);
    CabGlassAndLamps(m);
    m.Colour("beacon", {0.93f, 0.45f, 0.08f}, {0.5f, 0.25f, 0});

    const float back = 1.35f, front = 3.05f;
    m.Box("paint", {-1.15f, 1.2f, back}, {1.15f, 2.2f, front});
    std::array<V3, 8> upper{V3{-1.15f, 2.2f, back}, {1.15f, 2.2f, back}, {1.15f, 2.2f, front}, {-1.15f, 2.2f, front},
                            {-1.1f, 2.9f, back}, {1.1f, 2.9f, back}, {1.1f, 2.9f, front - 0.25f}, {-1.1f, 2.9f, front - 0.25f}};
    m.Hex("paint", upper);
    m.Box("paint", {-1.12f, 2.9f, back + 0.02f}, {1.12f, 2.98f, front - 0.27f});           // roof
    m.Box("dark", {-1.1f, 2.84f, front - 0.25f}, {1.1f, 2.9f, front - 0.08f});             // sun visor
    m.Pane("glass", {upper[3], upper[2], upper[6], upper[7]}, 0.04f, 0.96f, 0.08f, 0.9f);  // windscreen
    m.Pane("dark", {upper[3], upper[2], upper[6], upper[7]}, 0.49f, 0.51f, 0.08f, 0.9f);   // its centre post
    m.Pane("glass", {upper[1], upper[0], upper[4], upper[5]}, 0.25f, 0.75f, 0.2f, 0.85f);  // rear window
    m.Pane("glass", {upper[2], upper[1], upper[5], upper[6]}, 0.08f, 0.6f, 0.1f, 0.88f);   // door windows
    m.Pane("glass", {upper[0], upper[3], upper[7], upper[4]}, 0.4f, 0.92f, 0.1f, 0.88f);
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * 1.15f, out = s * 0.02f;
        m.Box("dark", {std::min(x - out, x + out), 1.23f, 2.5f}, {std::max(x - out, x + out), 2.2f, 2.53f});  // door seams
        m.Box("dark", {std::min(x - out, x + out), 1.23f, 1.45f}, {std::max(x - out, x + out), 2.2f, 1.48f});
        m.Box("chrome", {std::min(x, x + s * 0.04f), 1.95f, 1.6f}, {std::max(x, x + s * 0.04f), 2.0f, 1.8f});  // handle
        m.Box("tread", {std::min(x - s * 0.05f, x + s * 0.1f), 0.9f, 1.55f}, {std::max(x - s * 0.05f, x + s * 0.1f), 0.96f, 2.4f});  // step
        m.Box("dark", {std::min(x - s * 0.04f, x), 0.9f, 1.6f}, {std::max(x - s * 0.04f, x), 1.2f, 1.66f});  // its brackets
        m.Box("dark", {std::min(x - s * 0.04f, x), 0.9f, 2.3f}, {std::max(x - s * 0.04f, x), 1.2f, 2.36f});
        // A mirror on two arms from the windscreen pillar, its glass facing back.
        for (float y : {2.25f, 2.55f}) m.Box("dark", {std::min(x, x + s * 0.14f), y, 2.75f}, {std::max(x, x + s * 0.14f), y + 0.05f, 2.8f});
        m.Box("dark", {std::min(s * 1.28f, s * 1.33f), 2.2f, 2.74f}, {std::max(s * 1.28f, s * 1.33f), 2.62f, 2.82f});
        m.Box("glass", {std::min(s * 1.285f, s * 1.325f), 2.23f, 2.73f}, {std::max(s * 1.285f, s * 1.325f), 2.59f, 2.74f});
        // Lamps in the front face, beside the grille.
        m.Box("headlight", {std::min(s * 0.7f, s * 1.0f), 1.28f, front}, {std::max(s * 0.7f, s * 1.0f), 1.48f, front + 0.04f});
        m.Box("indicator", {std::min(s * 1.02f, s * 1.1f), 1.28f, front}, {std::max(s * 1.02f, s * 1.1f), 1.48f, front + 0.04f});
    }
    // The grille: a dark frame with bright slats between the lamps.
    m.Box("dark", {-0.62f, 1.25f, front}, {0.62f, 2.05f, front + 0.03f});
    for (int i = 0; i < 5; ++i) {
        const float y = 1.33f + float(i) * 0.14f;
        m.Box("chrome", {-0.57f, y, front + 0.02f}, {0.57f, y + 0.06f, front + 0.05f});
    }
    // The bumper across the front, its rubber strip, and the towing eye under it.
    m.Box("bare", {-1.2f, 0.65f, front - 0.03f}, {1.2f, 0.95f, front + 0.13f});
    m.Box("dark", {-1.18f, 0.68f, front + 0.13f}, {1.18f, 0.76f, front + 0.15f});
    m.Cylinder("dark", {0, 0.6f, front + 0.08f}, 0.06f, 0.1f, 'x', 10);
    // The beacon bar across the roof: a dark base, an amber lamp at each end and one between.
    m.Box("dark", {-0.9f, 2.98f, 2.1f}, {0.9f, 3.04f, 2.3f});
    for (float x : {-0.75f, 0.0f, 0.75f}) m.Box("beacon", {x - 0.14f, 3.04f, 2.12f}, {x + 0.14f, 3.14f, 2.28f});
    for (float s : {-1.0f, 1.0f}) m.Box("dark", {s * 0.6f - 0.03f, 2.98f, 2.15f}, {s * 0.6f + 0.03f, 3.12f, 2.25f});  // mounts
    return m;
}

/// A recovery truck's deck in the vehicle's axes, behind the cab from z 0.3 back to -3.1 over
/// the chassis (top at y 1.6): the bed with a chequer-plate top and a rubbing strip along
/// each side, rails of posts with a top and a middle rail along both sides, two lidded tool
/// boxes inboard of the rails ahead of the wheel lift, and the striped rear panel with tail
/// lamps. The boom's pedestal and winch stand on it at z -0.4 (objects of their own).
Model RecoveryDeck() {
    Model m = MachinePart("RecoveryDeck");
    m.Colour("bed", {0.3f, 0.3f, 0.3f});
    m.Texture("bed", "metal-bare", 1.5f);
    m.Colour("tread", {0.9f, 0.9f, 0.9f});
    m.Texture("tread", "metal-tread", 0.6f);
    m.Colour("blue", {0.15f, 0.35f, 0.7f});
    m.Texture("blue", "metal-paint", 2);
    m.Colour("taillight", {0.8f, 0.05f, 0.05f}, {0.4f, 0.02f, 0.02f});
    m.Colour("chrome", {0.75f, 0.76f, 0.78f});
    const float rear = -3.1f, front = 0.3f;
    m.Box("bed", {-1.15f, 1.1f, rear}, {1.15f, 1.55f, front});
    m.Box("tread", {-1.13f, 1.55f, rear + 0.02f}, {1.13f, 1.6f, front - 0.02f});
    for (float s : {-1.0f, 1.0f}) {
        auto across = [&](float inner, float outer, float y0, float y1, float z0, float z1) {
            return std::pair<V3, V3>{{std::min(s * inner, s * outer), y0, z0}, {std::max(s * inner, s * outer), y1, z1}};
        };
        auto [stripLo, stripHi] = across(1.15f, 1.18f, 1.3f, 1.4f, rear, front);  // rubbing strip
        m.Box("blue", stripLo, stripHi);
        // Rails: posts, a top rail and a middle rail.
        for (float z : {-3.0f, -2.25f, -1.5f, -0.75f, 0.2f}) {
            auto [lo, hi] = across(1.06f, 1.12f, 1.6f, 2.2f, z - 0.03f, z + 0.03f);
            m.Box("dark", lo, hi);
        }
        for (float y : {1.88f, 2.16f}) {
            auto [lo, hi] = across(1.05f, 1.13f, y, y + 0.05f, -3.03f, 0.23f);
            m.Box("paint", lo, hi);
        }
        // A tool box inboard of the rail, its lid proud with a handle.
        auto [boxLo, boxHi] = across(0.72f, 1.02f, 1.6f, 2.1f, -2.05f, -0.95f);
        m.Box("blue", boxLo, boxHi);
        auto [lidLo, lidHi] = across(0.7f, 1.04f, 2.1f, 2.16f, -2.07f, -0.93f);
        m.Box("dark", lidLo, lidHi);
        auto [handleLo, handleHi] = across(0.74f, 0.76f, 1.9f, 1.95f, -1.65f, -1.35f);
        m.Box("chrome", handleLo, handleHi);
        m.Box("taillight", {std::min(s * 0.75f, s * 1.05f), 1.38f, rear - 0.04f}, {std::max(s * 0.75f, s * 1.05f), 1.52f, rear});
    }
    m.Pane("hazard", {V3{0.7f, 1.12f, rear}, {-0.7f, 1.12f, rear}, {-0.7f, 1.52f, rear}, {0.7f, 1.52f, rear}}, 0, 1, 0, 1);
    return m;
}

/// A recovery truck's wheel lift in its own object's axes (the top of its arm at the origin,
/// the lift hanging down to its crossbar at y -0.95, the towed car's wheels behind it, -Z):
/// the arm's outer box section with the inner one slid out below it, the pivot at its top,
/// the crossbar with striped ends, and at each end an L-shaped fork that cradles a wheel: a
/// prong back from the crossbar and a cross prong inward at its end, with a stop pin.
Model RecoveryWheelLift() {
    Model m = MachinePart("RecoveryWheelLift");
    m.Box("dark", {-0.15f, -0.6f, -0.15f}, {0.15f, 0.05f, 0.15f});       // outer arm
    m.Box("paint", {-0.12f, -0.88f, -0.12f}, {0.12f, -0.6f, 0.12f});     // inner arm
    m.Box("dark", {-0.17f, -0.64f, -0.17f}, {0.17f, -0.58f, 0.17f});     // its collar
    m.Cylinder("steel", {0, -0.05f, 0}, 0.06f, 0.42f, 'x', 10);           // pivot pin
    m.Box("paint", {-0.95f, -1.05f, -0.16f}, {0.95f, -0.85f, 0.16f});     // crossbar
    for (float s : {-1.0f, 1.0f}) {
        m.Pane("hazard", s > 0 ? std::array<V3, 4>{V3{0.95f, -1.05f, -0.16f}, {0.6f, -1.05f, -0.16f}, {0.6f, -0.85f, -0.16f}, {0.95f, -0.85f, -0.16f}}
                               : std::array<V3, 4>{V3{-0.6f, -1.05f, -0.16f}, {-0.95f, -1.05f, -0.16f}, {-0.95f, -0.85f, -0.16f}, {-0.6f, -0.85f, -0.16f}},
               0, 1, 0, 1);
        const float xo = s * 0.95f, xi = s * 0.8f;
        m.Box("dark", {std::min(xo, xi), -1.02f, -0.7f}, {std::max(xo, xi), -0.88f, -0.16f});           // prong back
        m.Box("dark", {std::min(xi, s * 0.45f), -1.02f, -0.7f}, {std::max(xi, s * 0.45f), -0.88f, -0.56f});  // cross prong
        m.Cylinder("steel", {s * 0.5f, -0.8f, -0.63f}, 0.035f, 0.16f, 'y', 8);                      // stop pin
        m.Box("dark", {std::min(xo, xi), -1.02f, -0.16f}, {std::max(xo, xi), -0.82f, 0.16f});           // sleeve
    }
    return m;
}

/// A wheel loader's rear frame in the vehicle's axes (the ground under the middle, +Z the
/// front; the rear wheels at x ±1.2, z -1.5, radius 0.8): the chassis, the engine hood with
/// louvred sides, a grille at the back and the exhaust and air cleaner on top, the
/// counterweight with warning stripes and tail lamps, the rear mudguards, the cab (glass on
/// four sides, a roof with a lip, a mirror, the steps and handrail up to its door) and the
/// rear half of the articulation joint: the upper and lower hitch plates ahead of the cab.
Model LoaderRearFrame() {
    Model m = MachinePart("LoaderRearFrame");
    m.Colour("black", {0.06f, 0.06f, 0.06f});
    m.Colour("glass", {0.16f, 0.24f, 0.32f}, {0.02f, 0.04f, 0.06f});
    m.Texture("glass", "glass", 1.2f);
    m.Colour("taillight", {0.8f, 0.05f, 0.05f}, {0.4f, 0.02f, 0.02f});
    m.Colour("tread", {0.9f, 0.9f, 0.9f});
    m.Texture("tread", "metal-tread", 0.6f);
    m.Box("dark", {-0.85f, 1.1f, -2.4f}, {0.85f, 1.95f, 0.0f});  // chassis
    // Engine hood narrowing to its top, louvres along both sides, the grille at the back.
    m.Hex("paint", {V3{-0.82f, 1.95f, -2.4f}, {0.82f, 1.95f, -2.4f}, {0.82f, 1.95f, -0.9f}, {-0.82f, 1.95f, -0.9f},
                    {-0.7f, 2.55f, -2.4f}, {0.7f, 2.55f, -2.4f}, {0.7f, 2.55f, -0.9f}, {-0.7f, 2.55f, -0.9f}});
    for (float s : {-1.0f, 1.0f})
        for (int i = 0; i < 5; ++i) {
            float z = -2.2f + 0.24f * float(i), x = s * 0.79f;
            m.Box("black", {std::min(x, x + s * 0.03f), 2.1f, z}, {std::max(x, x + s * 0.03f), 2.35f, z + 0.12f});
        }
    m.Box("dark", {-0.6f, 2.0f, -2.43f}, {0.6f, 2.45f, -2.4f});
    for (int i = 0; i < 4; ++i) m.Box("black", {-0.55f, 2.05f + 0.1f * float(i), -2.45f}, {0.55f, 2.1f + 0.1f * float(i), -2.42f});
    m.Cylinder("black", {0.45f, 2.85f, -2.0f}, 0.06f, 0.6f, 'y', 10);   // exhaust
    m.Cylinder("dark", {-0.42f, 2.75f, -1.9f}, 0.13f, 0.4f, 'y', 12);   // air cleaner
    // Counterweight: a heavy block across the back, its rear striped, tail lamps at its top.
    m.Box("paint", {-1.05f, 1.0f, -2.75f}, {1.05f, 1.9f, -2.4f});
    for (float s : {-1.0f, 1.0f}) m.Cylinder("paint", {s * 1.05f, 1.45f, -2.575f}, 0.175f, 0.9f, 'y', 12);
    m.Pane("hazard", {V3{1.05f, 1.05f, -2.75f}, {-1.05f, 1.05f, -2.75f}, {-1.05f, 1.85f, -2.75f}, {1.05f, 1.85f, -2.75f}}, 0.12f, 0.88f, 0.15f, 0.55f);
    for (float s : {-1.0f, 1.0f}) m.Box("taillight", {s * 0.8f - 0.12f, 1.68f, -2.77f}, {s * 0.8f + 0.12f, 1.82f, -2.75f});
    // Rear mudguards over the wheels, their ends sloping down.
    for (float s : {-1.0f, 1.0f}) {
        float x0 = std::min(s * 0.85f, s * 1.55f), x1 = std::max(s * 0.85f, s * 1.55f);
        m.Box("paint", {x0, 1.72f, -2.15f}, {x1, 1.78f, -0.85f});
        for (float e : {-1.0f, 1.0f}) {
            float za = -1.5f + e * 0.65f, zb = -1.5f + e * 0.9f;
            m.Hex("paint", {V3{x0, 1.72f, za}, {x1, 1.72f, za}, {x1, 1.42f, zb}, {x0, 1.42f, zb},
                            {x0, 1.78f, za}, {x1, 1.78f, za}, {x1, 1.48f, zb}, {x0, 1.48f, zb}});
        }
    }
    // Cab: a lower body, then glass all round under a roof with a lip.
    m.Box("paint", {-0.7f, 1.95f, -0.9f}, {0.7f, 2.35f, 0.5f});
    std::array<V3, 8> cab{V3{-0.7f, 2.35f, -0.9f}, {0.7f, 2.35f, -0.9f}, {0.7f, 2.35f, 0.5f}, {-0.7f, 2.35f, 0.5f},
                          {-0.66f, 3.45f, -0.86f}, {0.66f, 3.45f, -0.86f}, {0.66f, 3.45f, 0.4f}, {-0.66f, 3.45f, 0.4f}};
    m.Hex("paint", cab);
    m.Box("paint", {-0.76f, 3.45f, -0.96f}, {0.76f, 3.55f, 0.56f});
    m.Pane("glass", {cab[3], cab[2], cab[6], cab[7]}, 0.05f, 0.95f, 0.06f, 0.94f);  // windscreen
    m.Pane("glass", {cab[1], cab[0], cab[4], cab[5]}, 0.08f, 0.92f, 0.3f, 0.92f);   // rear window
    m.Pane("glass", {cab[2], cab[1], cab[5], cab[6]}, 0.06f, 0.94f, 0.06f, 0.94f);  // right side
    m.Pane("glass", {cab[0], cab[3], cab[7], cab[4]}, 0.06f, 0.94f, 0.06f, 0.94f);  // the door
    m.Box("black", {-0.84f, 2.85f, 0.35f}, {-0.76f, 3.15f, 0.45f});                 // mirror
    m.Box("black", {-0.76f, 3.0f, 0.38f}, {-0.7f, 3.03f, 0.42f});
    // Steps and a handrail up the left side to the door.
    for (int i = 0; i < 3; ++i) {
        float y = 1.25f + 0.25f * float(i);
        m.Box("tread", {-1.0f, y, -0.6f}, {-0.86f, y + 0.04f, -0.2f});
    }
    m.Box("dark", {-1.0f, 1.2f, -0.62f}, {-0.86f, 1.84f, -0.6f});
    m.Box("steel", {-0.74f, 2.4f, -0.55f}, {-0.71f, 3.1f, -0.52f});
    // The articulation joint's rear half: hitch plates above and below the front frame's.
    for (float y : {1.15f, 1.65f}) m.Box("dark", {-0.3f, y, -0.05f}, {0.3f, y + 0.1f, 0.45f});
    return m;
}

/// A wheel loader's front frame in the vehicle's axes (the front wheels at x ±1.2, z 1.5;
/// the lift arms' pivot at y 2.0, z 0.7): the chassis over the front axle, the two towers
/// carrying the arms' pivot pin, the lift rams' brackets at (±0.62, 1.15, 0.9), the front
/// mudguards, and the articulation joint: the front hitch plates between the rear frame's
/// and the upright pin through them all at z 0.25. The steering rams across the joint are
/// objects of their own (their barrels on the rear frame, their rods on this one), as the
/// frame turns about the pin.
Model LoaderFrontFrame() {
    Model m = MachinePart("LoaderFrontFrame");
    m.Box("paint", {-0.55f, 1.0f, 0.45f}, {0.55f, 1.7f, 2.2f});     // chassis
    m.Box("dark", {-0.5f, 0.95f, 2.2f}, {0.5f, 1.5f, 2.3f});        // its nose
    m.Cylinder("dark", {0, 0.8f, 1.5f}, 0.18f, 1.8f, 'x', 12);      // front axle
    for (float s : {-1.0f, 1.0f}) {
        float x0 = std::min(s * 0.55f, s * 0.65f), x1 = std::max(s * 0.55f, s * 0.65f);
        // Tower: from the chassis up round the arms' pivot, raked at the front.
        m.Hex("paint", {V3{x0, 1.7f, 0.45f}, {x1, 1.7f, 0.45f}, {x1, 1.7f, 1.7f}, {x0, 1.7f, 1.7f},
                        V3{x0, 2.18f, 0.5f}, {x1, 2.18f, 0.5f}, {x1, 2.18f, 0.92f}, {x0, 2.18f, 0.92f}});
        m.Cylinder("dark", {s * 0.6f, 2.0f, 0.7f}, 0.16f, 0.12f, 'x', 14);  // pivot boss
        // The lift ram's bracket on the chassis side.
        float b0 = std::min(s * 0.55f, s * 0.7f), b1 = std::max(s * 0.55f, s * 0.7f);
        m.Box("dark", {b0, 1.03f, 0.8f}, {b1, 1.27f, 1.0f});
        // Front mudguard, its front end sloping down.
        float f0 = std::min(s * 0.85f, s * 1.55f), f1 = std::max(s * 0.85f, s * 1.55f);
        m.Box("paint", {f0, 1.72f, 0.85f}, {f1, 1.78f, 2.1f});
        m.Hex("paint", {V3{f0, 1.72f, 2.1f}, {f1, 1.72f, 2.1f}, {f1, 1.4f, 2.35f}, {f0, 1.4f, 2.35f},
                        {f0, 1.78f, 2.1f}, {f1, 1.78f, 2.1f}, {f1, 1.46f, 2.35f}, {f0, 1.46f, 2.35f}});
        m.Box("dark", {f0 + 0.3f, 1.4f, 1.4f}, {f0 + 0.4f, 1.72f, 1.5f});  // its bracket
    }
    m.Cylinder("steel", {0, 2.0f, 0.7f}, 0.07f, 1.8f, 'x', 10);     // the arms' pivot pin
    // The joint: the front frame's hitch plates and the upright pin through every plate.
    for (float y : {1.3f, 1.5f}) m.Box("paint", {-0.28f, y, 0.05f}, {0.28f, y + 0.1f, 0.6f});
    m.Cylinder("steel", {0, 1.45f, 0.25f}, 0.09f, 0.9f, 'y', 12);
    for (float y : {1.0f, 1.9f}) m.Cylinder("dark", {0, y, 0.25f}, 0.14f, 0.05f, 'y', 12);  // pin caps
    return m;
}

/// A wheel loader's lift arms in their tilting object's axes (the pivot pin at the origin,
/// the arms running to -Z to the bucket's pin at z -2.9, at x ±0.75): two arms with a knee,
/// bosses at both ends, the cross tube between them at z -1.3 with the bucket ram's bracket
/// on top (at y 0.3), and the lift rams' lugs under the arms at (±0.62, -0.25, -1.6).
Model LoaderArms() {
    Model m = MachinePart("LoaderArms");
    for (float s : {-1.0f, 1.0f}) {
        float x0 = std::min(s * 0.65f, s * 0.85f), x1 = std::max(s * 0.65f, s * 0.85f);
        m.Box("paint", {x0, -0.2f, -1.5f}, {x1, 0.2f, 0.1f});
        m.Solid("paint", {V3{x0, -0.2f, -1.5f}, {x1, -0.2f, -1.5f}, {x1, 0.2f, -1.5f}, {x0, 0.2f, -1.5f},
                          V3{x0, -0.3f, -2.95f}, {x1, -0.3f, -2.95f}, {x1, 0.02f, -2.95f}, {x0, 0.02f, -2.95f}});
        m.Cylinder("dark", {s * 0.75f, 0, 0}, 0.2f, 0.24f, 'x', 14);        // pivot boss
        m.Cylinder("dark", {s * 0.75f, -0.14f, -2.9f}, 0.17f, 0.24f, 'x', 14);  // bucket pin boss
        float l0 = std::min(s * 0.56f, s * 0.65f), l1 = std::max(s * 0.56f, s * 0.65f);
        m.Box("dark", {l0, -0.36f, -1.72f}, {l1, -0.15f, -1.48f});          // lift ram lug
    }
    m.Cylinder("paint", {0, 0, -1.3f}, 0.14f, 1.5f, 'x', 14);                // cross tube
    for (float x : {-0.08f, 0.08f}) m.Box("dark", {x - 0.025f, 0.05f, -1.42f}, {x + 0.025f, 0.38f, -1.18f});  // ram bracket
    m.Cylinder("steel", {0, 0.3f, -1.3f}, 0.035f, 0.22f, 'x', 8);
    m.Cylinder("steel", {0, 0, 0}, 0.07f, 1.76f, 'x', 10);                   // pins
    m.Cylinder("steel", {0, -0.14f, -2.9f}, 0.06f, 1.76f, 'x', 10);
    return m;
}

/// A tipper truck's body in its tipping object's axes (the hinge at the origin, the body
/// running to -Z towards the cab): the floor on two longitudinal beams, sides flaring out
/// to the top with a rail and three ribs each, the raised front and the guard reaching over
/// the cab. The tailgate is an object of its own, as it swings.
Model DumpBody() {
    Model m("DumpBody");
    m.Colour("paint", {0.93f, 0.45f, 0.08f});
    m.Texture("paint", "metal-paint", 2);
    m.Colour("dark", {0.17f, 0.17f, 0.19f});
    m.Texture("dark", "metal-paint", 2);
    const float front = -4.6f;
    m.Box("paint", {-1.2f, 0.025f, front}, {1.2f, 0.175f, 0});
    for (float x : {-0.6f, 0.6f}) m.Box("dark", {x - 0.08f, -0.12f, front + 0.1f}, {x + 0.08f, 0.025f, -0.1f});
    for (float s : {-1.0f, 1.0f}) {
        auto side = [&](float in0, float out0, float in1, float out1, float z0, float z1, float y0, float y1, const char* part) {
            m.Solid(part, {V3{s * in0, y0, z0}, V3{s * out0, y0, z0}, V3{s * out1, y1, z0}, V3{s * in1, y1, z0},
                           V3{s * in0, y0, z1}, V3{s * out0, y0, z1}, V3{s * out1, y1, z1}, V3{s * in1, y1, z1}});
        };
        side(1.15f, 1.25f, 1.2f, 1.3f, front, 0, 0.1f, 1.2f, "paint");                  // the side, flaring out
        side(1.18f, 1.34f, 1.18f, 1.34f, front, 0, 1.14f, 1.26f, "dark");               // its top rail
        for (float z : {-1.2f, -2.3f, -3.4f}) side(1.25f, 1.32f, 1.3f, 1.37f, z - 0.06f, z + 0.06f, 0.1f, 1.14f, "dark");
        side(1.25f, 1.32f, 1.3f, 1.37f, -0.1f, 0, 0.1f, 1.14f, "dark");                // the rear corner post
    }
    m.Box("paint", {-1.3f, 0.1f, front - 0.12f}, {1.3f, 1.55f, front});              // front
    m.Box("dark", {-1.3f, 1.55f, front - 0.14f}, {1.3f, 1.62f, front + 0.02f});     // its top rail
    m.Box("paint", {-1.2f, 1.45f, front - 0.8f}, {1.2f, 1.55f, front - 0.12f});      // guard over the cab
    for (float x : {-0.8f, 0.0f, 0.8f}) m.Box("dark", {x - 0.05f, 1.3f, front - 0.7f}, {x + 0.05f, 1.45f, front - 0.12f});  // its brackets
    return m;
}

/// A city block, a 1 x 1 x 1 box stretched to each building's footprint and height: its
/// walls show a façade texture of four windows by four storeys on every face, a flat roof
/// with a parapet and its own roof texture, a door on the -Z face.
Model Building(const std::string& name, Rgb wall, const std::string& facade) {
    Model m(name);
    m.Colour("wall", wall);
    m.Texture("wall", facade, 1);
    m.Colour("roof", {1, 1, 1});
    m.Texture("roof", "roof", 1.04f);
    m.Colour("parapet", {0.62f, 0.6f, 0.57f});
    m.Texture("parapet", "concrete", 1);
    m.Colour("door", {0.3f, 0.2f, 0.12f});
    m.Box("wall", {-0.5f, 0, -0.5f}, {0.5f, 0.97f, 0.5f});
    m.Box("roof", {-0.5f, 0.97f, -0.5f}, {0.5f, 0.99f, 0.5f});
    for (float s : {-1.0f, 1.0f}) {  // parapet round the roof
        m.Box("parapet", {-0.52f, 0.96f, s * 0.51f - 0.01f}, {0.52f, 1.0f, s * 0.51f + 0.01f});
        m.Box("parapet", {s * 0.51f - 0.01f, 0.96f, -0.52f}, {s * 0.51f + 0.01f, 1.0f, 0.52f});
    }
    m.Box("door", {-0.08f, 0, -0.52f}, {0.08f, 0.1f, -0.49f});
    return m;
}

// ---- icons ---------------------------------------------------------------------------
// The on-screen controls' icons are SVG files in content/icons, baked into flat models (one
// shape after another, each a little nearer the camera) that glow with their fill colours.
// The subset read: <svg viewBox>, <g> without transforms, <rect x y width height [rx]>,
// <circle cx cy r>, <polygon points>, <path d> with M L H V Z (upper or lower case), and
// fill="#rrggbb" (or "none"). The shapes must fill the viewBox: the first is the button.

using Ring = std::vector<std::pair<float, float>>;

std::map<std::string, std::string> Attributes(const std::string& tag) {
    static const std::regex attr(R"re(([A-Za-z_:][-\w:.]*)\s*=\s*"([^"]*)")re");
    std::map<std::string, std::string> out;
    for (std::sregex_iterator it(tag.begin(), tag.end(), attr), end; it != end; ++it) out[(*it)[1]] = (*it)[2];
    return out;
}

std::vector<float> Numbers(const std::string& text) {
    static const std::regex number(R"([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    std::vector<float> out;
    for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) out.push_back(std::stof(it->str()));
    return out;
}

float Number(const std::map<std::string, std::string>& a, const std::string& key, bool required = true) {
    auto it = a.find(key);
    if (it == a.end() || Numbers(it->second).size() != 1) {
        if (!required && it == a.end()) return 0;
        throw std::runtime_error("needs a number for " + key);
    }
    return Numbers(it->second)[0];
}

Ring Circle(float cx, float cy, float r, int segments = 32) {
    Ring ring;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * float(M_PI) * float(i) / float(segments);
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return ring;
}

Ring Rect(float x, float y, float w, float h, float rx) {
    if (rx <= 0) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    rx = std::min({rx, w / 2, h / 2});
    Ring ring;
    const std::pair<float, float> corners[] = {{x + w - rx, y + rx}, {x + w - rx, y + h - rx}, {x + rx, y + h - rx}, {x + rx, y + rx}};
    for (int c = 0; c < 4; ++c)  // quarter circles, from the top right corner round
        for (int i = 0; i <= 4; ++i) {
            float a = float(M_PI) / 2 * (float(c) + float(i) / 4) - float(M_PI) / 2;
            ring.emplace_back(corners[c].first + rx * std::cos(a), corners[c].second + rx * std::sin(a));
        }
    return ring;
}

/// The outlines of a path's data: one ring per subpath.
std::vector<Ring> PathRings(const std::string& d) {
    static const std::regex token(R"([A-DF-Za-df-z]|[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    std::vector<Ring> rings;
    char command = 0;
    std::vector<float> args;
    float x = 0, y = 0;
    auto run = [&](char c) {  // one segment of command c from the arguments gathered
        bool rel = std::islower(static_cast<unsigned char>(c));
        char up = char(std::toupper(static_cast<unsigned char>(c)));
        size_t need = up == 'H' || up == 'V' ? 1 : 2;
        if (args.size() != need) throw std::runtime_error(std::string("path command ") + c + " needs " + std::to_string(need) + " numbers");
        if (up == 'H') x = args[0] + (rel ? x : 0);
        else if (up == 'V') y = args[0] + (rel ? y : 0);
        else x = args[0] + (rel ? x : 0), y = args[1] + (rel ? y : 0);
        if (up == 'M') rings.emplace_back();
        if (rings.empty()) throw std::runtime_error("path does not start with M");
        rings.back().emplace_back(x, y);
        args.clear();
    };
    for (std::sregex_iterator it(d.begin(), d.end(), token), end; it != end; ++it) {
        std::string t = it->str();
        if (std::isalpha(static_cast<unsigned char>(t[0]))) {
            if (std::string("MmLlHhVvZz").find(t[0]) == std::string::npos)
                throw std::runtime_error("path command " + t + " is not read (M L H V Z only)");
            if (!args.empty()) throw std::runtime_error("path has stray numbers before " + t);
            command = t[0];
            if (command == 'Z' || command == 'z') command = 0;
            continue;
        }
        if (!command) throw std::runtime_error("path has numbers without a command");
        args.push_back(std::stof(t));
        if (args.size() == ((command | 0x20) == 'h' || (command | 0x20) == 'v' ? 1u : 2u)) {
            run(command);
            if (command == 'M') command = 'L';  // further pairs after a move draw lines
            if (command == 'm') command = 'l';
        }
    }
    if (!args.empty()) throw std::runtime_error("path ends inside a command");
    return rings;
}

std::vector<Ring> ShapeRings(const std::string& element, const std::map<std::string, std::string>& a) {
    if (element == "rect")
        return {Rect(Number(a, "x", false), Number(a, "y", false), Number(a, "width"), Number(a, "height"), Number(a, "rx", false))};
    if (element == "circle") return {Circle(Number(a, "cx", false), Number(a, "cy", false), Number(a, "r"))};
    if (element == "path") return PathRings(a.count("d") ? a.at("d") : "");
    std::vector<float> n = Numbers(a.count("points") ? a.at("points") : "");
    if (n.size() < 6 || n.size() % 2) throw std::runtime_error("polygon needs three or more x,y points");
    Ring ring;
    for (size_t i = 0; i < n.size(); i += 2) ring.emplace_back(n[i], n[i + 1]);
    return {ring};
}

/// An SVG colour "#rrggbb" or "#rgb" as 0..1 channels.
Rgb Fill(const std::string& text) {
    static const std::regex hex("#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})");
    std::smatch m;
    if (!std::regex_match(text, m, hex)) throw std::runtime_error("fill \"" + text + "\" is not #rrggbb");
    std::string h = m[1];
    if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
    auto channel = [&](int i) { return float(std::stoi(h.substr(size_t(i) * 2, 2), nullptr, 16)) / 255.0f; };
    return {channel(0), channel(1), channel(2)};
}

/// Bakes one SVG file into a flat model named after it: x right and y up about the viewBox's
/// centre, in its units, each shape 1 unit nearer the camera (-Z) than the one before.
Model Icon(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read the file");
    const std::string svg = text.str();
    static const std::regex tag(R"(<\s*([A-Za-z]+)\b([^>]*)>)");
    Model m("icons/" + file.stem().string());
    std::vector<float> box;
    int shapes = 0;
    for (std::sregex_iterator it(svg.begin(), svg.end(), tag), end; it != end; ++it) {
        std::string element = (*it)[1];
        auto a = Attributes((*it)[2]);
        if (a.count("transform") || a.count("stroke")) throw std::runtime_error("<" + element + "> has a transform or stroke (not read)");
        if (element == "svg") box = Numbers(a.count("viewBox") ? a.at("viewBox") : "");
        if (element == "svg" || element == "g" || element == "title" || element == "desc") continue;
        if (element != "rect" && element != "circle" && element != "polygon" && element != "path")
            throw std::runtime_error("<" + element + "> is not a shape modelgen reads (rect, circle, polygon, path)");
        if (box.size() != 4 || box[2] <= 0 || box[3] <= 0) throw std::runtime_error("<svg> needs viewBox=\"x y width height\"");
        std::string fill = a.count("fill") ? a.at("fill") : "#000000";
        if (fill == "none") continue;
        std::string part = "fill" + std::to_string(shapes);
        m.Colour(part, {0, 0, 0}, Fill(fill));
        for (Ring ring : ShapeRings(element, a)) {
            for (auto& [x, y] : ring) x -= box[0] + box[2] / 2, y = box[1] + box[3] / 2 - y;
            if (ring.size() < 3 || !m.Flat(part, ring, -float(shapes)))
                throw std::runtime_error("shape " + std::to_string(shapes + 1) + " (<" + element + ">) is not a simple outline");
        }
        ++shapes;
    }
    if (shapes == 0) throw std::runtime_error("has no shapes");
    return m;
}

bool Write(const Model& m, const std::filesystem::path& out) {
    std::filesystem::path file = out / (m.name() + ".gltf");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << m.Gltf().dump(1) << "\n";
    if (!f) {
        std::fprintf(stderr, "modelgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("modelgen: %s  %s\n", file.string().c_str(), m.Extent().c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: modelgen OUTPUT_DIR [ICON_DIR]\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    // Four wall colours, so that a street of the same block does not look cloned.
    const Model models[] = {Truck(), Tyre(), TyreFar(), AICar(), TrafficCone(), TrafficSignal(), BarrierPost(), BarrierArm(), Parcel(), FuelPump(), Container(), MixerDrum(), ExcavatorBucket(), ExcavatorTrack(), HookBlock(), LoaderBucket(), ForkliftMast(), ExcavatorHouse(), BoomSection(), DumpBody(), RecoveryBoom(), RecoveryWinch(), RecoveryCab(), RecoveryDeck(), RecoveryWheelLift(), LoaderRearFrame(), LoaderFrontFrame(), LoaderArms(),
                            Building("BuildingSand", {0.93f, 0.8f, 0.6f}, "facade-plaster"),
                            Building("BuildingBrick", {1, 1, 1}, "facade-brick"),
                            Building("BuildingSlate", {0.78f, 0.84f, 0.92f}, "facade-office"),
                            Building("BuildingStone", {0.86f, 0.85f, 0.82f}, "facade-plaster")};
    for (const Model& m : models)
        if (!Write(m, out)) return 1;
    if (argc < 3) return 0;
    std::vector<std::filesystem::path> icons;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2], failed))
        if (entry.path().extension() == ".svg") icons.push_back(entry.path());
    if (failed) {
        std::fprintf(stderr, "modelgen: cannot list %s: %s\n", argv[2], failed.message().c_str());
        return 1;
    }
    std::sort(icons.begin(), icons.end());
    for (const auto& svg : icons) {
        try {
            if (!Write(Icon(svg), out)) return 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "modelgen: %s: %s\n", svg.string().c_str(), e.what());
            return 1;
        }
    }
    return 0;
}
