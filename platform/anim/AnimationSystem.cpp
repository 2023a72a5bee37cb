/*
 * Keeps the list of playing animations, without owning them, and samples each one at frame end.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animation.h"

namespace gw {

namespace {
constexpr size_t kPlayingReserve = 128;
}

AnimationSystem::AnimationSystem(World& world) : WorldSystem(world) { playing_.reserve(kPlayingReserve); }

void AnimationSystem::FrameEnd() {
    // Walked backwards: an animation that ends removes only itself, behind the walk.
    for (size_t i = playing_.size(); i-- > 0;) playing_[i]->Sample();
}

// The list holds plain pointers, so a destroyed animation has to leave it before the next
// FrameEnd.
void AnimationSystem::OnComponentDestroyed(Component& component) {
    if (auto* a = dynamic_cast<Animation*>(&component)) Remove(*a);
}

void AnimationSystem::Add(Animation& animation) {
    // Play on a running animation adds it again; a second entry would sample it twice a frame.
    if (std::find(playing_.begin(), playing_.end(), &animation) == playing_.end()) playing_.push_back(&animation);
}

void AnimationSystem::Remove(Animation& animation) { std::erase(playing_, &animation); }

} // namespace gw
