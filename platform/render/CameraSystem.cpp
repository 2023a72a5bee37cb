#include "platform/render/CameraSystem.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/IndexedList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

namespace gw {

namespace {

const Collider* FirstEnabledCollider(const GameObject& object) {
    for (auto& c : object.components())
        if (auto* collider = dynamic_cast<const Collider*>(c.get()); collider && collider->enabled() && !c->destroyed())
            return collider;
    return nullptr;
}

} // namespace

CameraSystem::CameraSystem(World& world) : WorldSystem(world) {
    world.screenPointOf = [this](GameObject& o) { return ScreenPointOf(o); };
}

CameraSystem::~CameraSystem() { world().screenPointOf = nullptr; }

// ---- cameras ---------------------------------------------------------------------------

void CameraSystem::Add(Camera& camera) {
    if (camera.enableOrder_ != 0) return;
    camera.enableOrder_ = nextEnableOrder_++;
    cameras_.push_back(&camera);
}

void CameraSystem::Remove(Camera& camera) {
    if (camera.enableOrder_ == 0) return;
    camera.enableOrder_ = 0;
    std::erase(cameras_, &camera);
}

void CameraSystem::SortCameras() {
    // Insertion sort: a handful of cameras, almost always in order already, and it neither
    // allocates nor reorders equal depths.
    auto before = [](const Camera* a, const Camera* b) {
        return a->depth < b->depth || (a->depth == b->depth && a->enableOrder_ < b->enableOrder_);
    };
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && before(cameras_[j], cameras_[j - 1]); --j) std::swap(cameras_[j], cameras_[j - 1]);
}

const std::vector<Camera*>& CameraSystem::cameras() {
    SortCameras();
    return cameras_;
}

Camera* CameraSystem::CameraShowing(Vector3 world, int layer) {
    SortCameras();
    // Several cameras may draw the layer (each vehicle's controls camera, a scene's own
    // buttons): the one whose view holds the point is the one the player sees it through.
    Camera* inFront = nullptr;
    for (auto it = cameras_.rbegin(); it != cameras_.rend(); ++it) {
        if (!(*it)->Draws(layer)) continue;
        Vector3 v = (*it)->WorldToViewportPoint(world);
        if (v.z <= 0) continue;
        if (v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) return *it;
        if (!inFront) inFront = *it;
    }
    return inFront;
}

std::optional<Vector2> CameraSystem::ScreenPointOf(GameObject& object) {
    if (auto* ui = world().findSystem<UiSystem>())
        if (auto p = ui->ScreenPointOf(object)) return p;
    Vector3 centre = object.transform().position();
    if (const Collider* collider = FirstEnabledCollider(object)) centre = collider->bounds().center;
    else if (auto* r = object.GetComponent<MeshRenderer>()) centre = r->bounds().center;
    Camera* camera = CameraShowing(centre, object.layer());
    if (!camera) return std::nullopt;
    Vector3 p = camera->WorldToScreenPoint(centre);
    return Vector2{p.x, p.y};
}

// ---- renderers and text ----------------------------------------------------------------

void CameraSystem::Add(MeshRenderer& renderer) {
    // A scene switches renderers on and off as it plays (lights, pop-ups, an AI car's
    // blocker). Once the list is full it takes room for one renderer per object of the world,
    // so that those switches do not grow it in steady play.
    if (renderers_.size() == renderers_.capacity())
        renderers_.reserve(std::max(2 * renderers_.size(), world().objects().size()));
    AddIndexed(renderers_, renderer, &MeshRenderer::listIndex_);
}

void CameraSystem::Remove(MeshRenderer& renderer) {
    if (RemoveIndexed(renderers_, renderer, &MeshRenderer::listIndex_) && renderer.visible_) Announce(renderer, false);
}

void CameraSystem::Add(TextMesh& text) { AddIndexed(texts_, text, &TextMesh::listIndex_); }

void CameraSystem::Remove(TextMesh& text) { RemoveIndexed(texts_, text, &TextMesh::listIndex_); }

void CameraSystem::OnComponentDestroyed(Component& component) {
    // Switching off already happened and announced; this only drops what is left.
    if (auto* c = dynamic_cast<Camera*>(&component)) Remove(*c);
    else if (auto* r = dynamic_cast<MeshRenderer*>(&component)) RemoveIndexed(renderers_, *r, &MeshRenderer::listIndex_);
    else if (auto* t = dynamic_cast<TextMesh*>(&component)) Remove(*t);
}

// ---- visibility --------------------------------------------------------------------------

void CameraSystem::FrameEnd() { UpdateVisibility(); }

void CameraSystem::UpdateVisibility() {
    views_.clear();
    for (Camera* c : cameras_) {
        Rect px = c->pixelRect();
        if (px.width <= 0 || px.height <= 0) continue;  // an empty viewport shows nothing
        views_.push_back({Frustum::FromMatrix(c->viewProjectionMatrix()), c->cullingMask});
    }
    // Decide every change first, then announce: the components hearing them may switch
    // renderers and cameras on and off, which changes the lists walked here.
    changes_.clear();
    for (MeshRenderer* r : renderers_) {
        bool seen = SeenByAny(*r);
        if (seen != r->visible_) changes_.push_back({r, seen});
    }
    for (const Change& ch : changes_) {
        MeshRenderer& r = *ch.renderer;
        // Skip renderers switched off (and so already announced) by an earlier callback.
        if (r.listIndex_ >= 0 && r.visible_ != ch.visible) Announce(r, ch.visible);
    }
}

bool CameraSystem::SeenByAny(const MeshRenderer& renderer) const {
    int layer = renderer.gameObject().layer();
    if (layer < 0 || layer > 31) return false;
    uint32_t bit = 1u << layer;
    bool boundsKnown = false;
    Bounds box;
    for (const CameraView& v : views_) {
        if ((v.cullingMask & bit) == 0) continue;
        if (!boundsKnown) {
            box = renderer.bounds();
            boundsKnown = true;
        }
        if (v.frustum.Intersects(box)) return true;
    }
    return false;
}

void CameraSystem::Announce(MeshRenderer& renderer, bool visible) {
    renderer.visible_ = visible;
    // By index up to the count now: a callback may add components, which do not hear this.
    const auto& components = renderer.gameObject().components();
    size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyed() || !c->enabled()) continue;
        if (visible) c->OnBecameVisible();
        else c->OnBecameInvisible();
    }
}

} // namespace gw
