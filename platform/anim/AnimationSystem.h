#pragma once
#include <vector>

#include "platform/scene/WorldSystem.h"

namespace gw {

class Animation;

/// Samples every playing animation at the end of each frame, on game time.
class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world);

    void FrameEnd() override;
    void OnComponentDestroyed(Component& component) override;

    // Called by Animation when it starts and stops playing.
    void Add(Animation& animation);
    void Remove(Animation& animation);

private:
    std::vector<Animation*> playing_;
};

} // namespace gw
