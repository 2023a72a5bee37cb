/*
 * Loads a glTF or GLB file and flattens it into a model with one mesh per material. Load parses
 * the file, picks the root nodes and hands them to Flattener, whose AddScene walks the tree with
 * accumulated transforms and passes the primitives to AddPrimitive. That reads and checks the raw
 * buffers, bakes the node transform into the vertices, mirrors them to game axes and appends them
 * to the material's part. Failures travel up as false with a reason in why, which Load turns into
 * its error text.
 */
#include "platform/desktop/GltfModel.h"

#include <tiny_gltf.h>

#include <cstring>
#include <map>

#include "platform/math/Matrix4x4.h"

namespace gw {

namespace {

/// glTF to game axes: mirror x.
constexpr Vector3 Mirror(Vector3 v) { return {-v.x, v.y, v.z}; }

// A node carries either a full matrix, which is used as it is, or separate translation, rotation
// and scale, where a missing part keeps its default. glTF lists matrices column by column, and the
// values are copied in that order.
Matrix4x4 NodeMatrix(const tinygltf::Node& n) {
    Matrix4x4 m;
    if (n.matrix.size() == 16) {
        for (int i = 0; i < 16; ++i) m.m[size_t(i)] = float(n.matrix[size_t(i)]);
        return m;
    }
    Vector3 t, s = Vector3::one();
    Quaternion r;
    if (n.translation.size() == 3) t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
    if (n.scale.size() == 3) s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
    if (n.rotation.size() == 4)
        r = Quaternion{float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3])}.normalized();
    return Matrix4x4::TRS(t, r, s);
}

/// Reads an accessor's elements as floats (count x components), checked against its buffer.
bool ReadFloats(const tinygltf::Model& model, int index, int components, std::vector<float>& out, std::string* why) {
    if (index < 0 || size_t(index) >= model.accessors.size()) return *why = "accessor out of range", false;
    const tinygltf::Accessor& a = model.accessors[size_t(index)];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || tinygltf::GetNumComponentsInType(uint32_t(a.type)) != components)
        return *why = "an attribute is not " + std::to_string(components) + " floats", false;
    if (a.bufferView < 0 || size_t(a.bufferView) >= model.bufferViews.size()) return *why = "sparse or missing buffer view", false;
    const tinygltf::BufferView& view = model.bufferViews[size_t(a.bufferView)];
    if (view.buffer < 0 || size_t(view.buffer) >= model.buffers.size()) return *why = "buffer out of range", false;
    const std::vector<unsigned char>& data = model.buffers[size_t(view.buffer)].data;
    // For a view without a stride tinygltf gives the packed element size; a result of 0 or less is
    // refused below.
    int stride = a.ByteStride(view);
    size_t element = size_t(components) * sizeof(float);
    size_t start = view.byteOffset + a.byteOffset;
    // The last element needs just its own bytes, not a full stride: three vec3 at stride 32 from
    // start 0 end at 64 + 12 = 76. Testing the count first keeps count - 1 from wrapping round at
    // zero.
    if (stride <= 0 || (a.count > 0 && start + size_t(stride) * (a.count - 1) + element > data.size()) ||
        view.byteOffset + view.byteLength > data.size())
        return *why = "accessor runs past its buffer", false;
    out.resize(a.count * size_t(components));
    for (size_t i = 0; i < a.count; ++i) std::memcpy(&out[i * size_t(components)], &data[start + i * size_t(stride)], element);
    return true;
}

bool ReadIndices(const tinygltf::Model& model, int index, size_t vertexCount, std::vector<uint32_t>& out, std::string* why) {
    if (index < 0) {  // not indexed: consecutive triangles
        out.resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i) out[i] = uint32_t(i);
        return true;
    }
    if (size_t(index) >= model.accessors.size()) return *why = "index accessor out of range", false;
    const tinygltf::Accessor& a = model.accessors[size_t(index)];
    int size = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    if (a.bufferView < 0 || size_t(a.bufferView) >= model.bufferViews.size() || (size != 1 && size != 2 && size != 4))
        return *why = "bad index accessor", false;
    const tinygltf::BufferView& view = model.bufferViews[size_t(a.bufferView)];
    if (view.buffer < 0 || size_t(view.buffer) >= model.buffers.size()) return *why = "buffer out of range", false;
    const std::vector<unsigned char>& data = model.buffers[size_t(view.buffer)].data;
    int stride = a.ByteStride(view);
    size_t start = view.byteOffset + a.byteOffset;
    if (stride <= 0 || (a.count > 0 && start + size_t(stride) * (a.count - 1) + size_t(size) > data.size()))
        return *why = "index accessor runs past its buffer", false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = &data[start + i * size_t(stride)];
        // glTF stores little-endian numbers, so the bytes 44 and 1 make 44 + 256 = 300. The top
        // byte is widened to unsigned before the shift, as 24 places could push it into an int's
        // sign bit.
        uint32_t v = size == 1 ? *p : size == 2 ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
        // Checked against this primitive's own count, before AddPrimitive adds the part's base;
        // after that a stray index could land on another primitive's vertices.
        if (v >= vertexCount) return *why = "an index points past the vertices", false;
        out[i] = v;
    }
    return true;
}

// Collects the result while the tree is walked. It refers to the tinygltf model without owning it,
// so the model has to outlive it.
struct Flattener {
    const tinygltf::Model& model;
    std::map<int, size_t> partOfMaterial;
    GltfModel out;
    bool first = true;

    ModelPart& PartFor(int material) {
        // The size before adding is the position the new part will get; for a known material
        // emplace changes nothing and returns the old entry. Index -1, no material, gets a part of
        // its own that keeps the defaults.
        auto [it, added] = partOfMaterial.emplace(material, out.parts.size());
        if (added) {
            ModelPart& p = out.parts.emplace_back();
            if (material >= 0 && size_t(material) < model.materials.size()) {
                const tinygltf::Material& m = model.materials[size_t(material)];
                const auto& c = m.pbrMetallicRoughness.baseColorFactor;
                if (c.size() == 4) p.baseColor = {float(c[0]), float(c[1]), float(c[2]), float(c[3])};
                int texture = m.pbrMetallicRoughness.baseColorTexture.index;
                if (texture >= 0 && size_t(texture) < model.textures.size()) {
                    // A texture is kept by name only: an image at textures/wall.png becomes wall.
                    int image = model.textures[size_t(texture)].source;
                    if (image >= 0 && size_t(image) < model.images.size())
                        p.texture = std::filesystem::path(model.images[size_t(image)].uri).stem().string();
                }
                if (m.emissiveFactor.size() == 3)
                    p.emission = {float(m.emissiveFactor[0]), float(m.emissiveFactor[1]), float(m.emissiveFactor[2])};
            }
        }
        return out.parts[it->second];
    }

    bool AddPrimitive(const tinygltf::Primitive& prim, const Matrix4x4& world, std::string* why) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // lines and points: nothing to draw
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) return true;
        std::vector<float> p, n, uv;
        std::vector<uint32_t> idx;
        if (!ReadFloats(model, pos->second, 3, p, why)) return false;
        auto nrm = prim.attributes.find("NORMAL");
        if (nrm != prim.attributes.end() && !ReadFloats(model, nrm->second, 3, n, why)) return false;
        auto tex = prim.attributes.find("TEXCOORD_0");
        if (tex != prim.attributes.end() && !ReadFloats(model, tex->second, 2, uv, why)) return false;
        size_t count = p.size() / 3;
        // Normals and texture coordinates are optional, but when present they need one entry per
        // position: 24 vertices mean 72 position floats, 72 normal floats and 48 for the
        // coordinates.
        if ((!n.empty() && n.size() != p.size()) || (!uv.empty() && uv.size() / 2 != count))
            return *why = "a primitive's attributes differ in count", false;
        if (!ReadIndices(model, prim.indices, count, idx, why)) return false;
        // The inverse transpose keeps normals perpendicular under uneven scaling: with x scaled by
        // 2, the normal (1, 1, 0) turns to (0.5, 1, 0) before it is normalised.
        Matrix4x4 normalMatrix = world.inverse().transpose();
        ModelPart& part = PartFor(prim.material);
        // Indices count from the primitive's first vertex. If the part already holds 24 vertices,
        // index 3 becomes 27.
        auto base = uint32_t(part.mesh.vertices.size());
        for (size_t i = 0; i < count; ++i) {
            Vector3 v = Mirror(world.MultiplyPoint3x4({p[i * 3], p[i * 3 + 1], p[i * 3 + 2]}));
            Vector3 nv = n.empty() ? Vector3::up() : Mirror(normalMatrix.MultiplyVector({n[i * 3], n[i * 3 + 1], n[i * 3 + 2]}).normalized());
            Vector2 t = uv.empty() ? Vector2{} : Vector2{uv[i * 2], uv[i * 2 + 1]};
            part.mesh.vertices.push_back({v, nv, t});
            // The box starts as a point on the first vertex, so it does not stretch to the origin
            // for a model that lies away from it.
            if (first) out.bounds = Bounds(v, Vector3::zero());
            out.bounds.Encapsulate(v);
            first = false;
        }
        for (uint32_t i : idx) part.mesh.indices.push_back(base + i);
        return true;
    }

    /// Walks the node tree without recursion (a file may nest deeply).
    bool AddScene(const std::vector<int>& roots, std::string* why) {
        std::vector<std::pair<int, Matrix4x4>> stack;
        for (int r : roots) stack.push_back({r, Matrix4x4::identity()});
        size_t visited = 0;
        while (!stack.empty()) {
            // The pair is copied out, so it survives the pop and the pushes further down.
            auto [index, parent] = stack.back();
            stack.pop_back();
            if (index < 0 || size_t(index) >= model.nodes.size()) return *why = "node out of range", false;
            // glTF nodes have one parent at most, so more visits than nodes means a cycle.
            if (++visited > model.nodes.size()) return *why = "the node tree has a cycle or a shared node", false;
            const tinygltf::Node& node = model.nodes[size_t(index)];
            // The node's own transform acts first, then those of its parents.
            Matrix4x4 world = parent * NodeMatrix(node);
            if (node.mesh >= 0 && size_t(node.mesh) < model.meshes.size())
                for (const tinygltf::Primitive& prim : model.meshes[size_t(node.mesh)].primitives)
                    if (!AddPrimitive(prim, world, why)) return false;
            for (int c : node.children) stack.push_back({c, world});
        }
        return true;
    }
};

} // namespace

std::optional<GltfModel> GltfModel::Load(const std::filesystem::path& file, std::string* error) {
    tinygltf::TinyGLTF loader;
    // Images are the renderer's (one texture array for every model): only their names are read.
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                             void*) { return true; },
                          nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool binary = file.extension() == ".glb";
    bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file.string())
                     : loader.LoadASCIIFromFile(&model, &err, &warn, file.string());
    auto fail = [&](const std::string& why) -> std::optional<GltfModel> {
        if (error) *error = "model " + file.string() + ": " + why;
        return std::nullopt;
    };
    if (!ok) return fail(err.empty() ? "cannot be read" : err);
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        size_t scene = model.defaultScene >= 0 && size_t(model.defaultScene) < model.scenes.size() ? size_t(model.defaultScene) : 0;
        roots = model.scenes[scene].nodes;
    } else {  // no scene: every node that is nobody's child
        // With node 0 holding 1 and 2, just 0 is a root. If the nodes form nothing but cycles
        // there is no root, and loading ends at the triangle check below.
        std::vector<bool> child(model.nodes.size(), false);
        for (const tinygltf::Node& n : model.nodes)
            for (int c : n.children)
                if (c >= 0 && size_t(c) < child.size()) child[size_t(c)] = true;
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (!child[i]) roots.push_back(int(i));
    }
    Flattener f{model, {}, {}};
    std::string why;
    if (!f.AddScene(roots, &why)) return fail(why);
    if (f.out.parts.empty()) return fail("has no triangles");
    // out is a member, so it would be copied without the explicit move.
    return std::move(f.out);
}

} // namespace gw
