#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/BoxTree.h"
#include "platform/render/Frustum.h"
#include "platform/scene/WorldSystem.h"

namespace gw {

class Camera;
class SceneObject;
class ModalPanel;
class Renderer;
class TextMesh;
class Transform;

/// The drawable state of a World: its enabled cameras in draw order, its enabled renderers
/// and text meshes, and the renderers' visibility. Obtained with world.system<CameraSystem>()
/// (cameras, renderers and text meshes create it when they are switched on).
///
/// At the end of every frame each enabled renderer's world bounds are tested against the
/// view of every enabled camera that draws its layer; a renderer that became visible to at
/// least one of them, or to none any more, tells its object's components, in the order of
/// renderers(). Most of a scene does not move, so the pass does not test every renderer:
/// - A renderer whose bounds stayed the same for kRestPasses passes rests: its bounds go
///   into a tree (BoxTree) rebuilt when renderers came to rest, and its transform chain is
///   watched (Transform::Watch). A move of that chain or a change of its object's layer
///   takes it out again before anything reads the moved pose.
/// - Each pass tests the renderers that do not rest one by one, and the resting ones only
///   when a camera's view changed or the tree was rebuilt: the nodes in view, box by box.
/// The result is the same as testing every renderer against every camera: the same boxes,
/// the same test, the same order of announcements. No allocation once the lists have grown.
///
/// What is left of the old behaviour: a renderer's shape fields are read when it starts
/// resting and when it moves, not every frame (see Renderer).
///
/// While it exists it answers World::screenPointOf: where an object appears on screen.
class CameraSystem : public WorldSystem {
public:
    explicit CameraSystem(World& world);
    ~CameraSystem() override;

    /// Enabled cameras of active objects, lowest depth first (equal depths: the one switched
    /// on first comes first). Depth is a plain field, so the order is refreshed on each call.
    const std::vector<Camera*>& cameras();
    /// Enabled renderers and text meshes of active objects (order: switched on, with the last
    /// one moved into the gap of one switched off).
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<TextMesh*>& textMeshes() const { return texts_; }
    /// Enabled modal panels of active objects, and the highest order among them (0: none
    /// open, the interface draws in one layer).
    const std::vector<ModalPanel*>& modalPanels() const { return panels_; }
    int topModalOrder() const;

    /// The enabled camera with the highest depth that draws `layer` and has `world` in front
    /// of it, or nullptr.
    Camera* CameraShowing(Vector3 world, int layer);
    /// The screen pixel of an object: the interface layer's answer for its own elements,
    /// else its centre (its collider's bounds, else its renderer's, else its position)
    /// through CameraShowing; none when no camera shows it.
    std::optional<Vector2> ScreenPointOf(SceneObject& object);

    /// What the folders above answer for ScreenPointOf, each installed by the folder that
    /// knows it (a static initialiser of the interface layer and of the physics layer), so
    /// that the cameras need include neither: where an interface element is on screen, and
    /// the centre of an object's first enabled collider. Unset: not asked.
    static std::optional<Vector2> (*interfacePointOf)(World& world, SceneObject& object);
    static std::optional<Vector3> (*shapeCentreOf)(const SceneObject& object);

    /// Runs the visibility pass now (it also runs at every frame end).
    void UpdateVisibility();

    void FrameEnd() override;
    void OnComponentDestroyed(Component& component) override;

    // Called by the components when they are switched on and off.
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(TextMesh& text);
    void Remove(TextMesh& text);
    void Add(ModalPanel& panel);
    void Remove(ModalPanel& panel);

    /// Passes with unchanged bounds after which a renderer rests.
    static constexpr uint32_t kRestPasses = 120;
    /// Renderers resting now (for tests).
    size_t restingCount() const { return resting_.size() - deadResting_; }

private:
    struct CameraView {
        Frustum frustum;
        uint32_t cullingMask;
        bool operator==(const CameraView& o) const;
    };
    /// A resting renderer as the tree holds it; renderer is null once it left.
    struct Resting {
        Renderer* renderer;
        uint32_t layerBit;
        uint32_t seenPass = 0;  ///< the last pass a view saw it in
    };
    struct Change {
        Renderer* renderer;
        bool visible;
    };
    void SortCameras();
    /// boundsCurrent: renderer.boundsCurrent(), which the caller has just worked out.
    bool SeenByAny(const Renderer& renderer, bool boundsCurrent) const;
    void Announce(Renderer& renderer, bool visible);
    /// This pass's changes of the renderers tested one by one; those that rested long enough
    /// are moved to the resting list.
    void TestMoving();
    /// This pass's changes of the resting renderers, when the views or the tree changed.
    void TestResting(bool rebuilt);
    void StartResting(Renderer& renderer);
    /// Takes a renderer out of the tree or the moving list, whichever holds it.
    void Forget(Renderer& renderer);
    /// The watched transform's object moves or changes layer: its resting renderers move.
    void WakeRenderersOf(Transform& transform);
    void RebuildTree();

    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<TextMesh*> texts_;
    std::vector<ModalPanel*> panels_;
    static constexpr size_t kReservedViews = 32;
    std::vector<CameraView> views_;   ///< this pass's camera frusta, reused
    std::vector<Change> changes_;     ///< this pass's visibility changes, reused
    std::vector<Renderer*> moving_;  ///< enabled renderers tested one by one
    std::vector<Resting> resting_;       ///< resting renderers, the tree's leaves
    std::vector<Bounds> restingBounds_;  ///< their bounds, as the tree was built from
    std::vector<int32_t> seen_, seenBefore_;  ///< resting renderers seen this and the last pass
    std::vector<CameraView> restingViews_;    ///< the views the resting renderers were tested in
    BoxTree tree_;
    size_t deadResting_ = 0;     ///< entries of resting_ whose renderer left
    size_t treeSize_ = 0;        ///< entries of resting_ the tree was built over
    bool restingTested_ = false; ///< restingViews_ holds the views of the last test
    uint32_t pass_ = 0;
    uint32_t restingLayers_ = 0;  ///< the layers of the resting renderers (and of some that left)
    uint64_t nextEnableOrder_ = 1;
};

} // namespace gw
