#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Frustum.h"
#include "platform/scene/WorldSystem.h"

namespace gw {

class Camera;
class GameObject;
class MeshRenderer;
class TextMesh;

/// The drawable state of a World: its enabled cameras in draw order, its enabled renderers
/// and text meshes, and the renderers' visibility. Obtained with world.system<CameraSystem>()
/// (cameras, renderers and text meshes create it when they are switched on).
///
/// At the end of every frame each enabled renderer's world bounds are tested against the
/// view of every enabled camera that draws its layer (renderers × cameras, no allocation
/// once the lists have grown); a renderer that became visible to at least one of them, or
/// to none any more, tells its object's components.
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
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<TextMesh*>& textMeshes() const { return texts_; }

    /// The enabled camera with the highest depth that draws `layer` and has `world` in front
    /// of it, or nullptr.
    Camera* CameraShowing(Vector3 world, int layer);
    /// The screen pixel of an object's centre (its collider's bounds, else its renderer's,
    /// else its position) through CameraShowing; none when no camera shows it.
    std::optional<Vector2> ScreenPointOf(GameObject& object);

    /// Runs the visibility pass now (it also runs at every frame end).
    void UpdateVisibility();

    void FrameEnd() override;
    void OnComponentDestroyed(Component& component) override;

    // Called by the components when they are switched on and off.
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(TextMesh& text);
    void Remove(TextMesh& text);

private:
    struct CameraView {
        Frustum frustum;
        uint32_t cullingMask;
    };
    struct Change {
        MeshRenderer* renderer;
        bool visible;
    };
    void SortCameras();
    bool SeenByAny(const MeshRenderer& renderer) const;
    void Announce(MeshRenderer& renderer, bool visible);

    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<TextMesh*> texts_;
    std::vector<CameraView> views_;   ///< this pass's camera frusta, reused
    std::vector<Change> changes_;     ///< this pass's visibility changes, reused
    uint64_t nextEnableOrder_ = 1;
};

} // namespace gw
