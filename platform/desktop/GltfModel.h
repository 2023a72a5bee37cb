#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/MeshData.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"

namespace gw {

/// The triangles of one glTF material, in the model's space converted to the game's
/// left-handed axes (glTF's right is -X; the game's is +X).
struct ModelPart {
    MeshData mesh;
    Color baseColor = Color::white();  ///< multiplies the renderer's colour
    Color emission = Color::black();   ///< adds to the renderer's emission
    /// The base-colour texture's name (its image file's stem, a layer of the game's
    /// textures), read through TEXCOORD_0; empty: none.
    std::string texture;
};

/// A glTF 2.0 model (.gltf or .glb) flattened into one mesh per material: every node of the
/// default scene with its transform applied. Surfaces take their materials' base and
/// emissive colours and the base-colour texture's name (the renderer holds the images
/// themselves, content/textures); skins and animations are not used.
struct GltfModel {
    std::vector<ModelPart> parts;
    Bounds bounds;  ///< around every vertex

    /// Reads a model; nullopt with a message naming the file and the problem.
    static std::optional<GltfModel> Load(const std::filesystem::path& file, std::string* error);
};

} // namespace gw
