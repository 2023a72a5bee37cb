#include "platform/render/CameraSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/IndexedList.h"
#include "platform/render/ModalPanel.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace gw {

std::optional<Vector2> (*CameraSystem::interfacePointOf)(World&, SceneObject&) = nullptr;
std::optional<Vector3> (*CameraSystem::shapeCentreOf)(const SceneObject&) = nullptr;

CameraSystem::CameraSystem(World& world) : WorldSystem(world) {
    world.screenPointOf = [this](SceneObject& o) { return ScreenPointOf(o); };
    world.watchedTransformChanged = [this](Transform& t) { WakeRenderersOf(t); };
    // Room for the views of every camera a level switches on in play (a machine's own, the
    // mini-map's), so that a pass that meets one more takes no heap memory.
    views_.reserve(kReservedViews);
    restingViews_.reserve(kReservedViews);
    panels_.reserve(16);  // the panels a level opens at once, so opening one takes no heap memory
}

CameraSystem::~CameraSystem() {
    world().screenPointOf = nullptr;
    world().watchedTransformChanged = nullptr;
}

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

std::optional<Vector2> CameraSystem::ScreenPointOf(SceneObject& object) {
    if (interfacePointOf)
        if (auto p = interfacePointOf(world(), object)) return p;
    Vector3 centre = object.transform().position();
    if (auto shape = shapeCentreOf ? shapeCentreOf(object) : std::nullopt) centre = *shape;
    else if (auto* r = object.GetComponent<Renderer>()) centre = r->bounds().center;
    Camera* camera = CameraShowing(centre, object.layer());
    if (!camera) return std::nullopt;
    Vector3 p = camera->WorldToScreenPoint(centre);
    return Vector2{p.x, p.y};
}

// ---- renderers and text ----------------------------------------------------------------

void CameraSystem::Add(Renderer& renderer) {
    // A scene switches renderers on and off as it plays (lights, pop-ups, an AI car's
    // blocker). Once the list is full it takes room for one renderer per object of the world,
    // so that those switches do not grow it in steady play.
    if (renderers_.size() == renderers_.capacity()) {
        size_t room = std::max(2 * renderers_.size(), world().objects().size());
        renderers_.reserve(room);
        // The lists of the incremental pass hold at most as many, the resting list also the
        // entries of renderers that left since the tree was last rebuilt.
        moving_.reserve(room);
        // A resting entry is seen once at most in a pass: the seen lists as large as it.
        seen_.reserve(2 * room + 128);
        seenBefore_.reserve(2 * room + 128);
        changes_.reserve(room);
        resting_.reserve(2 * room + 128);
        restingBounds_.reserve(2 * room + 128);
    }
    if (renderer.listIndex_ >= 0) return;
    AddIndexed(renderers_, renderer, &Renderer::listIndex_);
    renderer.stillPasses_ = 0;
    AddIndexed(moving_, renderer, &Renderer::movingIndex_);
}

void CameraSystem::Remove(Renderer& renderer) {
    if (!RemoveIndexed(renderers_, renderer, &Renderer::listIndex_)) return;
    Forget(renderer);
    if (renderer.visible_) Announce(renderer, false);
}

void CameraSystem::Forget(Renderer& renderer) {
    RemoveIndexed(moving_, renderer, &Renderer::movingIndex_);
    if (renderer.restingSlot_ >= 0) {
        resting_[size_t(renderer.restingSlot_)].renderer = nullptr;
        renderer.restingSlot_ = -1;
        ++deadResting_;
    }
}

void CameraSystem::Add(TextMesh& text) { AddIndexed(texts_, text, &TextMesh::listIndex_); }

void CameraSystem::Remove(TextMesh& text) { RemoveIndexed(texts_, text, &TextMesh::listIndex_); }

void CameraSystem::Add(ModalPanel& panel) { AddIndexed(panels_, panel, &ModalPanel::listIndex_); }

void CameraSystem::Remove(ModalPanel& panel) { RemoveIndexed(panels_, panel, &ModalPanel::listIndex_); }

int CameraSystem::topModalOrder() const {
    int top = 0;
    for (const ModalPanel* p : panels_) top = std::max(top, p->order);
    return top;
}

void CameraSystem::OnComponentDestroyed(Component& component) {
    // Switching off already happened and announced; this only drops what is left.
    if (auto* c = dynamic_cast<Camera*>(&component)) Remove(*c);
    else if (auto* r = dynamic_cast<Renderer*>(&component)) {
        RemoveIndexed(renderers_, *r, &Renderer::listIndex_);
        Forget(*r);
    }
    else if (auto* t = dynamic_cast<TextMesh*>(&component)) Remove(*t);
    else if (auto* p = dynamic_cast<ModalPanel*>(&component)) Remove(*p);
}

// ---- visibility --------------------------------------------------------------------------

void CameraSystem::FrameEnd() { UpdateVisibility(); }

bool CameraSystem::CameraView::operator==(const CameraView& o) const {
    if (cullingMask != o.cullingMask) return false;
    for (size_t i = 0; i < frustum.planes.size(); ++i) {
        const Frustum::Plane &a = frustum.planes[i], &b = o.frustum.planes[i];
        if (!(a.normal.x == b.normal.x && a.normal.y == b.normal.y && a.normal.z == b.normal.z &&
              a.distance == b.distance))
            return false;
    }
    return true;
}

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
    // Renderers came to rest since the last build, or half the tree's leaves have left.
    bool rebuild = resting_.size() != treeSize_ || (deadResting_ > 64 && 2 * deadResting_ > resting_.size());
    if (rebuild) RebuildTree();
    TestResting(rebuild);
    TestMoving();
    // In the order of the renderer list, as a walk of it would find them.
    std::sort(changes_.begin(), changes_.end(),
              [](const Change& a, const Change& b) { return a.renderer->listIndex_ < b.renderer->listIndex_; });
    for (const Change& ch : changes_) {
        Renderer& r = *ch.renderer;
        // Skip renderers switched off (and so already announced) by an earlier callback.
        if (r.listIndex_ >= 0 && r.visible_ != ch.visible) Announce(r, ch.visible);
    }
}

void CameraSystem::TestMoving() {
    for (size_t i = 0; i < moving_.size();) {
        Renderer& r = *moving_[i];
        Renderer::BoundsKey key = r.CurrentKey();
        r.stillPasses_ = key.Matches(r.passKey_) ? r.stillPasses_ + 1 : 0;
        r.passKey_ = key;
        bool seen = SeenByAny(r, r.boundsKnown_ && key.Matches(r.boundsKey_));
        if (seen != r.visible_) changes_.push_back({&r, seen});
        // Resting moves the list's last renderer into this slot: it is tested next.
        if (r.stillPasses_ >= kRestPasses) StartResting(r);
        else ++i;
    }
}

void CameraSystem::StartResting(Renderer& renderer) {
    RemoveIndexed(moving_, renderer, &Renderer::movingIndex_);
    int layer = renderer.sceneObject().layer();
    uint32_t bit = layer >= 0 && layer <= 31 ? 1u << layer : 0;
    renderer.restingSlot_ = int32_t(resting_.size());
    resting_.push_back({&renderer, bit});
    restingLayers_ |= bit;
    restingBounds_.push_back(renderer.bounds());
    // The seen lists hold up to every resting entry: they grow with the list, when it grows,
    // not in a later pass.
    if (seen_.capacity() < resting_.capacity()) {
        seen_.reserve(resting_.capacity());
        seenBefore_.reserve(resting_.capacity());
    }
    // From now on a move of the chain or a change of layer tells WakeRenderersOf first.
    renderer.transform().Watch();
}

void CameraSystem::WakeRenderersOf(Transform& transform) {
    for (auto& c : transform.sceneObject().components()) {
        auto* r = dynamic_cast<Renderer*>(c.get());
        if (!r || r->restingSlot_ < 0) continue;
        Forget(*r);
        r->stillPasses_ = 0;
        AddIndexed(moving_, *r, &Renderer::movingIndex_);
    }
}

void CameraSystem::RebuildTree() {
    size_t kept = 0;
    restingLayers_ = 0;
    for (size_t i = 0; i < resting_.size(); ++i) {
        if (!resting_[i].renderer) continue;
        restingLayers_ |= resting_[i].layerBit;
        resting_[kept] = resting_[i];
        restingBounds_[kept] = restingBounds_[i];
        resting_[kept].renderer->restingSlot_ = int32_t(kept);
        ++kept;
    }
    resting_.resize(kept);
    restingBounds_.resize(kept);
    deadResting_ = 0;
    tree_.Build(restingBounds_);
    treeSize_ = kept;
    seenBefore_.clear();  // its indices were of the old list
}

void CameraSystem::TestResting(bool rebuilt) {
    // Unmoved boxes in unchanged views: every resting renderer is as it was announced.
    if (!rebuilt && restingTested_ && views_ == restingViews_) return;
    if (++pass_ == 0) {
        for (Resting& e : resting_) e.seenPass = 0;
        pass_ = 1;
    }
    seen_.clear();
    for (const CameraView& v : views_) {
        if ((v.cullingMask & restingLayers_) == 0) continue;  // draws none of their layers
        tree_.Query(v.frustum, [&](int32_t i, bool inside) {
            Resting& e = resting_[size_t(i)];
            if (!e.renderer || e.seenPass == pass_ || (v.cullingMask & e.layerBit) == 0) return;
            if (!inside && !v.frustum.Intersects(restingBounds_[size_t(i)])) return;
            e.seenPass = pass_;
            seen_.push_back(i);
        });
    }
    for (int32_t i : seen_)
        if (Renderer* r = resting_[size_t(i)].renderer; !r->visible_) changes_.push_back({r, true});
    auto hidden = [&](size_t i) {
        const Resting& e = resting_[i];
        if (e.renderer && e.seenPass != pass_ && e.renderer->visible_) changes_.push_back({e.renderer, false});
    };
    // After a rebuild any resting renderer may have been announced visible; otherwise only
    // those seen in the last test can be.
    if (rebuilt)
        for (size_t i = 0; i < resting_.size(); ++i) hidden(i);
    else
        for (int32_t i : seenBefore_) hidden(size_t(i));
    std::swap(seen_, seenBefore_);
    restingViews_ = views_;
    restingTested_ = true;
}

namespace {

enum class Reach { Inside, Outside, Unsure };

/// Where a box of this centre, with no half-extent above `radius`, lies against a view: its
/// centre inside every plane (the box test passes, as it adds a reach of zero or more to the
/// same sums), clearly beyond one plane even with the largest reach (it fails), or unsure.
Reach Classify(const Frustum& frustum, Vector3 centre, float radius) {
    bool inside = true;
    for (const Frustum::Plane& p : frustum.planes) {
        float dot = Vector3::Dot(p.normal, centre);
        float at = dot + p.distance;
        if (at >= 0) continue;
        inside = false;
        float reach = radius * (std::fabs(p.normal.x) + std::fabs(p.normal.y) + std::fabs(p.normal.z));
        if (at + reach < -(1e-4f * (std::fabs(dot) + std::fabs(p.distance)) + 1e-4f)) return Reach::Outside;
    }
    return inside ? Reach::Inside : Reach::Unsure;
}

} // namespace

bool CameraSystem::SeenByAny(const Renderer& renderer, bool boundsCurrent) const {
    int layer = renderer.sceneObject().layer();
    if (layer < 0 || layer > 31) return false;
    uint32_t bit = 1u << layer;
    // A moved renderer is placed by its centre and a sphere first (one rotation of a point
    // instead of four of the box's axes); only the views it straddles need its box, which
    // decides exactly as testing the box against every view would.
    enum { Unknown, Sphere, Box } have = Unknown;
    Vector3 centre;
    float radius = 0;
    Bounds box;
    for (const CameraView& v : views_) {
        if ((v.cullingMask & bit) == 0) continue;
        if (have == Unknown) {
            if (boundsCurrent) {
                box = renderer.bounds();
                have = Box;
            } else {
                centre = renderer.WorldCentre();
                radius = renderer.BoundsRadius();
                have = Sphere;
            }
        }
        if (have == Sphere) {
            Reach reach = Classify(v.frustum, centre, radius);
            if (reach == Reach::Inside) return true;
            if (reach == Reach::Outside) continue;
            box = renderer.bounds();
            have = Box;
        }
        if (v.frustum.Intersects(box)) return true;
    }
    return false;
}

void CameraSystem::Announce(Renderer& renderer, bool visible) {
    renderer.visible_ = visible;
    // By index up to the count now: a callback may add components, which do not hear this.
    const auto& components = renderer.sceneObject().components();
    size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyed() || !c->enabled()) continue;
        if (visible) c->OnEnteredView();
        else c->OnLeftView();
    }
}

} // namespace gw
