// The parts a generated model is made of and their glTF 2.0 export, shared by the art
// tools (modelgen writes the models, photogen the gallery's pictures).
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace modelparts {

struct V3 {
    float x, y, z;
};
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
struct Rgb {
    float r, g, b;
};

inline V3 Normal(V3 a, V3 b, V3 c) {
    V3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    V3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    float l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return l > 0 ? V3{n.x / l, n.y / l, n.z / l} : V3{0, 1, 0};
}

struct Uv {
    float u, v;
};

/// One material's triangles.
struct Part {
    Rgb colour;
    Rgb glow{0, 0, 0};
    /// A base-colour texture of content/textures (texgen) and the metres one repeat of it
    /// covers, laid on each face across its main axis; empty: none.
    std::string texture;
    float tile = 1;
    std::vector<V3> positions, normals;
    std::vector<Uv> uvs;
    std::vector<uint32_t> indices;

    /// The part in glTF's right-handed frame: x mirrored, triangles turned to keep their front.
    Part Mirrored() const {
        Part m = *this;
        for (V3& v : m.positions) v.x = -v.x;
        for (V3& n : m.normals) n.x = -n.x;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
        return m;
    }
    /// Texture coordinates of a point on a face with normal n: the plane across the normal's
    /// main axis, v running down walls (as the renderer's tiling lays them).
    Uv Planar(V3 p, V3 n) const {
        float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        Uv uv = ay >= ax && ay >= az ? Uv{p.x, p.z} : ax >= az ? Uv{p.z, -p.y} : Uv{p.x, -p.y};
        float t = tile > 0 ? tile : 1;
        return {uv.u / t, uv.v / t};
    }
    void Quad(V3 a, V3 b, V3 c, V3 d, V3 n) { Quad(a, b, c, d, n, {Planar(a, n), Planar(b, n), Planar(c, n), Planar(d, n)}); }
    void Quad(V3 a, V3 b, V3 c, V3 d, V3 n, const std::array<Uv, 4>& uv) {
        auto base = static_cast<uint32_t>(positions.size());
        for (V3 p : {a, b, c, d}) {
            positions.push_back(p);
            normals.push_back(n);
        }
        uvs.insert(uvs.end(), uv.begin(), uv.end());
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
};

inline std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? k[v & 63] : '=';
    }
    return out;
}

/// A model of named parts as one glTF 2.0 document (one mesh, one primitive and material per
/// part, the buffer embedded as base64), mirrored into glTF's right-handed frame; a part's
/// texture is named relative to the model, found in content/textures.
inline nlohmann::json Gltf(const std::string& modelName, const std::map<std::string, Part>& parts) {
    using nlohmann::json;
    std::vector<uint8_t> buffer;
    json accessors = json::array(), views = json::array(), primitives = json::array(), materials = json::array(),
         images = json::array(), textures = json::array();
    std::map<std::string, int> textureIndex;
    // Textures live in content/textures, beside the models' folder (icons are one deeper).
    std::string up = "../";
    for (char c : modelName)
        if (c == '/') up += "../";
    auto append = [&](const void* data, size_t bytes, int target) {
        while (buffer.size() % 4) buffer.push_back(0);
        size_t offset = buffer.size();
        buffer.resize(offset + bytes);
        std::memcpy(buffer.data() + offset, data, bytes);
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}, {"target", target}});
        return int(views.size()) - 1;
    };
    for (const auto& [partName, game] : parts) {
        if (game.indices.empty()) continue;
        const Part p = game.Mirrored();
        V3 lo = p.positions[0], hi = p.positions[0];
        for (V3 v : p.positions) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        int pv = append(p.positions.data(), p.positions.size() * sizeof(V3), 34962);
        int nv = append(p.normals.data(), p.normals.size() * sizeof(V3), 34962);
        int iv = append(p.indices.data(), p.indices.size() * sizeof(uint32_t), 34963);
        int a = int(accessors.size());
        accessors.push_back({{"bufferView", pv}, {"componentType", 5126}, {"count", p.positions.size()}, {"type", "VEC3"},
                             {"min", {lo.x, lo.y, lo.z}}, {"max", {hi.x, hi.y, hi.z}}});
        accessors.push_back({{"bufferView", nv}, {"componentType", 5126}, {"count", p.normals.size()}, {"type", "VEC3"}});
        accessors.push_back({{"bufferView", iv}, {"componentType", 5125}, {"count", p.indices.size()}, {"type", "SCALAR"}});
        json pbr = {{"baseColorFactor", {p.colour.r, p.colour.g, p.colour.b, 1}}, {"metallicFactor", 0}, {"roughnessFactor", 0.8}};
        json attributes = {{"POSITION", a}, {"NORMAL", a + 1}};
        if (!p.texture.empty()) {
            auto [at, added] = textureIndex.emplace(p.texture, int(textures.size()));
            if (added) {
                images.push_back({{"uri", up + "textures/" + p.texture + ".png"}});
                textures.push_back({{"source", int(images.size()) - 1}});
            }
            pbr["baseColorTexture"] = {{"index", at->second}};
            int tv = append(p.uvs.data(), p.uvs.size() * sizeof(Uv), 34962);
            accessors.push_back({{"bufferView", tv}, {"componentType", 5126}, {"count", p.uvs.size()}, {"type", "VEC2"}});
            attributes["TEXCOORD_0"] = int(accessors.size()) - 1;
        }
        materials.push_back({{"name", partName}, {"pbrMetallicRoughness", pbr}, {"emissiveFactor", {p.glow.r, p.glow.g, p.glow.b}}});
        primitives.push_back({{"attributes", attributes}, {"indices", a + 2}, {"material", int(materials.size()) - 1}});
    }
    json gltf = {{"asset", {{"version", "2.0"}, {"generator", "Groundwork modelgen"}}},
            {"scene", 0},
            {"scenes", {{{"nodes", {0}}}}},
            {"nodes", {{{"name", modelName}, {"mesh", 0}}}},
            {"meshes", {{{"name", modelName}, {"primitives", primitives}}}},
            {"materials", materials},
            {"accessors", accessors},
            {"bufferViews", views},
            {"buffers", {{{"byteLength", buffer.size()},
                          {"uri", "data:application/octet-stream;base64," + Base64(buffer)}}}}};
    if (!textures.empty()) {
        gltf["images"] = images;
        gltf["textures"] = textures;
    }
    return gltf;
}


} // namespace modelparts
