/*
 * Treats a vehicle and the parts hung beside it as one rig: one function finds the rig, another
 * runs its rope, ram and hanging components once, in that order, outside the game loop, and the
 * last picks the renderers that count as shown.
 */
#include "freemode/VehicleLook.h"

#include "machines/CraneHydraulics6.h"
#include "machines/HangPlumb.h"
#include "machines/RopeController.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace gw::VehicleLook {

Transform& RigOf(SceneObject& vehicle) {
    Transform& t = vehicle.transform();
    return t.parent() ? *t.parent() : t;
}

void Settle(Transform& rig) {
    SceneObject& o = rig.sceneObject();
    for (auto* rope : o.GetComponentsInChildren<RopeController>(true)) rope->HangBelowReel();
    for (auto* ram : o.GetComponentsInChildren<CraneHydraulics6>(true)) ram->OnPhysicsStep();
    for (auto* hang : o.GetComponentsInChildren<HangPlumb>(true)) hang->OnUpdate();
}

std::vector<Renderer*> Drawn(Transform& rig, const Transform& vehicle) {
    std::vector<Renderer*> all, drawn;
    rig.sceneObject().GetComponentsInChildren<Renderer>(all, true);
    for (Renderer* r : all) {
        if (!r->enabled() || r->sceneObject().layer() != 0) continue;
        bool on = true;
        // A renderer on the rig itself never enters the loop and counts as on; one switched-off
        // object below the rig, other than the vehicle, drops it.
        for (const Transform* t = &r->transform(); on && t && t != &rig; t = t->parent())
            on = t == &vehicle || t->sceneObject().activeSelf();
        if (on) drawn.push_back(r);
    }
    return drawn;
}

} // namespace gw::VehicleLook
