/*
 * Keeps a list of switched-on effects and steps them once per frame with the same time step.
 * Effects add and remove themselves, and destruction removes them too, so the list holds no
 * pointer to a destroyed effect.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>

#include "platform/particles/ParticleEffect.h"
#include "platform/scene/World.h"

namespace gw {

namespace {
constexpr size_t kEffectsReserve = 128;
}

ParticleSystem::ParticleSystem(World& world) : WorldSystem(world) {
    effects_.reserve(kEffectsReserve);
    pass_.reserve(kEffectsReserve);
}

void ParticleSystem::FrameEnd() {
    const float dt = world().time().deltaTime;
    pass_ = effects_;
    // An effect removed during this walk is still in the copy, so the enabled test has to skip it.
    for (ParticleEffect* e : pass_)
        if (e->isActiveAndEnabled()) e->Simulate(dt);
}

void ParticleSystem::OnComponentDestroyed(Component& component) {
    if (auto* e = dynamic_cast<ParticleEffect*>(&component)) Remove(*e);
}

void ParticleSystem::Add(ParticleEffect& effect) {
    // A second entry would simulate the effect twice per frame.
    if (std::find(effects_.begin(), effects_.end(), &effect) == effects_.end()) effects_.push_back(&effect);
}

void ParticleSystem::Remove(ParticleEffect& effect) { std::erase(effects_, &effect); }

} // namespace gw
