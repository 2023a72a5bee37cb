#pragma once
#include <vector>

#include "platform/scene/WorldSystem.h"

namespace gw {

class ParticleEffect;

/// Simulates every enabled particle effect at the end of each frame, on game time.
class ParticleSystem : public WorldSystem {
public:
    explicit ParticleSystem(World& world);

    void FrameEnd() override;
    void OnComponentDestroyed(Component& component) override;

    // Called by ParticleEffect when it is switched on and off.
    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);
    /// Effects being simulated, for drawing.
    const std::vector<ParticleEffect*>& effects() const { return effects_; }

private:
    std::vector<ParticleEffect*> effects_;
    std::vector<ParticleEffect*> pass_;  ///< copy walked in FrameEnd: callbacks may switch effects off
};

} // namespace gw
