#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace gw {

class GlMesh;
class GlShader;

/// What one drawn copy of a mesh needs beyond the mesh: read by the lit and shadow shaders as
/// per-instance vertex attributes (locations 3 to 12, see ShaderSources).
struct MeshInstance {
    float model[16];        ///< object to world, column-major
    float normal[9];        ///< normals to world, column-major 3x3
    float color[4];         ///< material colour × the model part's base colour
    float emission[3];
    float receivesShadows;  ///< 1 or 0
    /// The texture array's layer (-1: none) and the tiling in the object's axes (repeats a metre;
    /// 0: the mesh's own texture coordinates).
    float texture[2];
};

/// One frame's copies of meshes for one pass, drawn with one instanced call per run of the
/// same mesh instead of one call per object: the city repeats a few meshes many times, and
/// per-call cost dominates on software and phone GPUs alike.
///
/// Opaque passes group by mesh: groups in the order of their nearest copy, copies near to far
/// within a group (hidden surfaces still mostly fail the depth test before shading), and a
/// later phase (the ground) after every earlier one. Blended passes keep the strict far to
/// near order, merging only neighbours that share a mesh.
///
/// Each copy names its variant: the program it is drawn with (with or without a texture, with
/// or without a shadow lookup) and whether its back faces are culled. Within a phase the copies
/// of one variant are drawn together, so a pass switches state at most once a variant and
/// phase; a blended pass switches where its order needs it. Culling halves the triangles a
/// closed mesh sends to the rasteriser and spares shading its far side where that is drawn
/// first.
class MeshBatches {
public:
    static constexpr int kTextured = 1;  ///< variant bits: the program's...
    static constexpr int kShadowed = 2;
    static constexpr int kProgramVariants = 4;
    static constexpr int kCulled = 4;  ///< ...and back faces culled (a closed mesh, not mirrored)
    /// The programs by the variant's program bits, each already set up for the pass.
    using Programs = std::array<const GlShader*, kProgramVariants>;

    MeshBatches() = default;  ///< the GL buffer is made at the first draw
    ~MeshBatches();
    MeshBatches(const MeshBatches&) = delete;
    MeshBatches& operator=(const MeshBatches&) = delete;

    void Clear();
    /// distance: any key that grows away from the eye (squared distance is fine); variant:
    /// which of the pass's programs draws the copy, and whether its back faces are culled.
    void Add(const GlMesh& mesh, float distance, int phase, const MeshInstance& instance, int variant = 0);
    bool empty() const { return items_.empty(); }
    /// Uploads this pass's instances and draws them with the bound program, or (`programs`)
    /// with each copy's variant's. Leaves face culling off.
    void DrawGrouped(const Programs* programs = nullptr);
    void DrawFarToNear(const Programs* programs = nullptr);

    struct Item {
        const GlMesh* mesh;  ///< only compared, never read here
        float distance;
        int phase;
        int group;  ///< rank of the mesh's nearest copy within its phase
        uint32_t index;  ///< into this pass's instances
        int variant = 0;  ///< the program's, within the phase
    };
    /// The opaque order: by phase and variant, then by group, near to far within a group.
    /// `ranks` is scratch space (kept by the caller so that a frame allocates nothing).
    static void SortGrouped(std::vector<Item>& items, std::vector<const GlMesh*>& ranks);

private:
    void Upload();
    void Issue(const Programs* programs);

    std::vector<Item> items_;
    std::vector<MeshInstance> instances_, ordered_;
    std::vector<const GlMesh*> ranks_;
    unsigned buffer_ = 0;
};

} // namespace gw
