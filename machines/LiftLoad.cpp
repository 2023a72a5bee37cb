/*
 * Reaches a load's parts by child index and changes their tag, layer or visibility, doing nothing
 * for a part that is absent.
 */
#include "machines/LiftLoad.h"

#include "platform/scene/GameObject.h"

namespace gw {

GameObject* LiftLoad::Child(Transform& load, int index) {
    Transform* child = index < load.childCount() ? load.GetChild(index) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

void LiftLoad::Tag(Transform& load, const std::string& tag) {
    if (GameObject* collider = Child(load, kCollider)) collider->setTag(tag);
}

void LiftLoad::SetLayer(Transform& load, int layer) {
    // The load's own object and deeper descendants keep their layer.
    for (int i = 0; i < load.childCount(); ++i) load.GetChild(i)->gameObject().setLayer(layer);
}

void LiftLoad::Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace gw
