/*
 * Hands a stored setting straight to the world's render or audio system; the volume setting is a
 * whole number, 0 for silence and 1 for full.
 */
#include "core/AppliedSettings.h"

#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"

namespace gw {

void AppliedSettings::ApplyShadows(World& world, int setting) {
    world.system<RenderSettings>().SetShadowQuality(setting);
}

void AppliedSettings::ApplyVolume(World& world, int setting) {
    world.system<AudioSystem>().SetListenerVolume(static_cast<float>(setting));
}

} // namespace gw
