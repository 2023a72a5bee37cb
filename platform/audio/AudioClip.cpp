/*
 * Looks a clip name up in the loading world's sound library and turns a failure into a DataError,
 * so a named clip never decodes to null.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/World.h"

namespace gw::detail {

const AudioClip* ResolveClip(const std::string& name, LoadContext& ctx) {
    World* world = ctx.world();
    if (!world) throw DataError("sound clip '" + name + "' named outside a scene");
    std::string error;
    const AudioClip* clip = world->system<AudioSystem>().clips().Get(name, &error);
    if (!clip) throw DataError(error);
    return clip;
}

} // namespace gw::detail
