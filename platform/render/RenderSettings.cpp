/*
 * Keeps a list of lights through an index held in the light itself, and searches that list for the
 * sun at every request.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/IndexedList.h"
#include "platform/render/Light.h"

namespace gw {

bool RenderSettings::SetShadowQuality(int value) {
    if (value != int(ShadowQuality::Disabled) && value != int(ShadowQuality::HardOnly)) return false;
    shadowQuality = ShadowQuality(value);
    return true;
}

Light* RenderSettings::sun() const {
    Light* best = nullptr;
    // The strict comparison keeps the earlier light on a tie: directional intensities 1, 2, 2 give
    // the second.
    for (Light* l : lights_)
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

void RenderSettings::Add(Light& light) { AddIndexed(lights_, light, &Light::listIndex_); }

void RenderSettings::Remove(Light& light) { RemoveIndexed(lights_, light, &Light::listIndex_); }

void RenderSettings::OnComponentDestroyed(Component& component) {
    if (auto* l = dynamic_cast<Light*>(&component)) Remove(*l);
}

} // namespace gw
