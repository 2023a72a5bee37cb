#pragma once
#include <cstdint>
#include <string>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

/// The built-in shapes a renderer draws. Written in scene data as "box", "cylinder",
/// "sphere", "plane", "capsule" or "model".
enum class PrimitiveMesh { Box, Cylinder, Sphere, Plane, Capsule, Model };

template <> struct FieldCodec<PrimitiveMesh> {
    static const char* TypeName() { return "\"box\", \"cylinder\", \"sphere\", \"plane\", \"capsule\" or \"model\""; }
    static void Decode(const nlohmann::json& j, PrimitiveMesh& out, LoadContext&);
    static nlohmann::json Encode(PrimitiveMesh m);
};

/// Draws one mesh at its object's transform, with its own material, for every camera whose
/// culling mask holds the object's layer.
///
/// The mesh is centred on `center` in the object's local space and fills `size` (metres,
/// before the transform's scale): a box of that size; a cylinder or capsule along local Y,
/// size.y tall and size.x by size.z across; a sphere (ellipsoid) of those diameters; a plane
/// in local XZ facing +Y (size.y unused). A "model" mesh is loaded by the renderer from
/// `model` (a glTF file under content/) and scaled to fit the same box.
///
/// Visibility: at the end of every frame the world bounds are tested against the view of
/// every enabled camera that draws the layer. The object's components hear
/// OnEnteredView when the first such camera sees it and OnLeftView when none does
/// any more, or at once when the renderer is switched off while visible. A renderer that has
/// rested for a while is kept in CameraSystem's tree of resting bounds until its transform
/// chain moves or its object's layer changes; its shape fields (mesh, size, center) are read
/// again then, so edit them on a resting renderer through a move, or switch it off and on.
class Renderer : public Component {
    GW_COMPONENT(Renderer)
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Vector3 size = Vector3::one();  ///< metres, local, before scale
    Vector3 center;                 ///< metres, local, before scale
    std::string model;              ///< glTF path under content/, for mesh "model"
    /// A base-colour texture (content/textures/<name>.png), multiplied by the colour; empty:
    /// none. A model's parts bring their own textures from their glTF materials.
    std::string texture;
    /// Metres one repeat of the texture covers, laid on each face (seen along the face's
    /// main axis) in the object's own axes, so that it moves with the object; 0:
    /// the mesh's own texture coordinates (each face of a box shows the texture once).
    float textureTile = 0;
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    /// World-space box around the mesh at the object's current pose; recomputed only when the
    /// transform (or a parent) moved or the shape's fields changed since the last call.
    Bounds bounds() const;
    /// The mesh's box in the object's local space.
    Bounds localBounds() const;
    /// True when a world point lies inside the mesh's box as posed (oriented, not the world
    /// bounds): a camera there would see only the inside of the mesh. Flat meshes enclose
    /// nothing.
    bool Encloses(Vector3 worldPoint) const;
    /// The centre of bounds() (the same value), and a length no half-extent of bounds() can
    /// exceed whatever the rotation: cheaper than bounds() when the pose moved.
    Vector3 WorldCentre() const;
    float BoundsRadius() const;
    /// bounds() would return its cached value without deriving it again.
    bool boundsCurrent() const;
    /// Seen by at least one camera that draws its layer, as of the last visibility pass.
    bool isVisible() const { return visible_; }

    void OnEnable() override;
    void OnDisable() override;
    /// Negative sizes and tiles, a model mesh without a path and a texture name that is no
    /// plain file name are refused.
    void ValidateLevelData() const override;

private:
    friend class CameraSystem;
    /// What the cached world bounds were derived from.
    struct BoundsKey {
        uint64_t poseStamp = 0;
        PrimitiveMesh mesh = PrimitiveMesh::Box;
        Vector3 size, center;
        /// Exact, unlike Vector3's tolerant comparison: any edit of a field counts.
        bool Matches(const BoundsKey& o) const;
    };
    Bounds ComputeBounds() const;
    BoundsKey CurrentKey() const { return {transform().poseStamp(), mesh, size, center}; }
    mutable Bounds bounds_;
    mutable BoundsKey boundsKey_;
    mutable bool boundsKnown_ = false;
    int32_t listIndex_ = -1;  ///< slot in CameraSystem's list while enabled
    int32_t movingIndex_ = -1;  ///< slot in CameraSystem's list of renderers tested each frame
    int32_t restingSlot_ = -1;  ///< leaf in CameraSystem's tree of resting renderers
    uint32_t stillPasses_ = 0;  ///< visibility passes in a row with the same bounds
    BoundsKey passKey_;         ///< what the bounds were derived from at the last pass
    bool visible_ = false;    ///< the state last announced to the object's components
};

} // namespace gw
