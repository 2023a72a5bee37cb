/*
 * Decides which modal panel lies over an object or a screen point. Enabled panels register with
 * CameraSystem, and CoverAt walks that list, asking each candidate for its projected rectangle.
 * OrderOf works from the object's side instead, climbing its parents.
 */
#include "platform/render/ModalPanel.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/CameraSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(ModalPanel) { type.Field("order", &ModalPanel::order); }

void ModalPanel::OnEnable() { world().system<CameraSystem>().Add(*this); }

void ModalPanel::OnDisable() {
    if (auto* system = world().findSystem<CameraSystem>()) system->Remove(*this);
}

void ModalPanel::ValidateLevelData() const {
    // Order 0 stands for "no panel", and CoverAt starts from 0 and skips orders not above it, so
    // such a panel could never cover anything.
    if (order < 1) throw DataError("order must be 1 or more (0 is the order of what lies under no panel)");
}

int ModalPanel::OrderOf(const SceneObject& object) {
    int found = 0;
    // The climb goes on to the root because an outer panel can outrank an inner one: order 2
    // inside order 5 gives 5.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const ModalPanel* panel = t->sceneObject().GetComponent<ModalPanel>();
        if (panel && panel->enabled() && panel->listIndex_ >= 0) found = std::max(found, panel->order);
    }
    return found;
}

bool ModalPanel::ScreenRect(float& x0, float& y0, float& x1, float& y1) const {
    const Renderer* face = sceneObject().GetComponent<Renderer>();
    if (!face || !face->enabled()) return false;
    const Bounds b = face->bounds();
    Camera* camera = world().system<CameraSystem>().CameraShowing(b.center, sceneObject().layer());
    if (!camera) return false;
    const Vector3 lo = camera->WorldToScreenPoint(b.min()), hi = camera->WorldToScreenPoint(b.max());
    // The projection may swap the two corners, depending on which way the camera faces, so each
    // axis is sorted again.
    x0 = std::min(lo.x, hi.x);
    x1 = std::max(lo.x, hi.x);
    y0 = std::min(lo.y, hi.y);
    y1 = std::max(lo.y, hi.y);
    return true;
}

int ModalPanel::CoverAt(World& world, Vector2 screenPoint) {
    auto* system = world.findSystem<CameraSystem>();
    if (!system) return 0;
    int cover = 0;
    for (const ModalPanel* panel : system->modalPanels()) {
        float x0, y0, x1, y1;
        // The order is compared first, which spares the projection for panels that cannot raise
        // the result: with orders 1, 3, 2 all under the point, the third is skipped.
        if (panel->order <= cover || !panel->ScreenRect(x0, y0, x1, y1)) continue;
        if (screenPoint.x >= x0 && screenPoint.x <= x1 && screenPoint.y >= y0 && screenPoint.y <= y1) cover = panel->order;
    }
    return cover;
}

} // namespace gw
