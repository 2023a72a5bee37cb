/*
 * Reaches a load's parts by child index and turns a missing child or object into null or a no-op,
 * so callers can chain these calls without checks.
 */
#include "machines/LiftLoad.h"

#include "platform/scene/SceneObject.h"

namespace gw {

SceneObject* LiftLoad::Child(Transform& load, int index) {
    Transform* child = index < load.childCount() ? load.GetChild(index) : nullptr;
    return child ? &child->sceneObject() : nullptr;
}

void LiftLoad::Tag(Transform& load, const std::string& tag) {
    if (SceneObject* collider = Child(load, kCollider)) collider->setTag(tag);
}

void LiftLoad::SetLayer(Transform& load, int layer) {
    // The load's own object and deeper descendants keep their layer.
    for (int i = 0; i < load.childCount(); ++i) load.GetChild(i)->sceneObject().setLayer(layer);
}

void LiftLoad::Show(SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace gw
