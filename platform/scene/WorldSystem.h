#pragma once

namespace gw {

class Component;
class SceneObject;
class World;

/// An engine service attached to a World (physics, cameras, audio): it gets the frame's
/// hook points and hears about destroyed objects and components.
class WorldSystem {
public:
    explicit WorldSystem(World& world) : world_(world) {}
    virtual ~WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;

    World& world() const { return world_; }

    /// At the start of a frame, once its input is fed and before any callback reads it.
    virtual void FrameStart() {}
    /// After the per-physics-step callbacks of one step: advance and deliver contacts.
    virtual void PhysicsStep(float dt) {}
    /// After the per-frame callbacks, routines and delayed calls of a frame.
    virtual void FrameEnd() {}
    /// Before a component is deleted.
    virtual void OnComponentDestroyed(Component& component) {}
    /// After a scene has loaded and switched on: loading used up what was kept for play, and
    /// the room play needs is made again here, before the scene's first frame.
    virtual void SceneLoaded() {}

private:
    World& world_;
};

} // namespace gw
