#pragma once
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/WorldSystem.h"

namespace gw {

class Light;

/// How shadows are drawn. The numbers are the values the shadow setting stores.
enum class ShadowQuality { Disabled = 0, HardOnly = 1 };

/// The world's lighting environment: the ambient (environment) light, the shadow quality,
/// fog, and the enabled lights. Obtained with world.system<RenderSettings>().
class RenderSettings : public WorldSystem {
public:
    explicit RenderSettings(World& world) : WorldSystem(world) {}

    Color ambientLight = Color::white();  ///< environment light colour
    float ambientIntensity = 1;           ///< environment light multiplier; 0 is none
    ShadowQuality shadowQuality = ShadowQuality::HardOnly;
    bool fog = false;

    /// Sets the quality from its stored number (0 disabled, 1 hard only). Any other value
    /// leaves the quality unchanged and returns false.
    bool SetShadowQuality(int value);
    bool shadowsEnabled() const { return shadowQuality != ShadowQuality::Disabled; }

    /// Enabled lights of active objects, in the order they were switched on (last one moved
    /// into the gap of one switched off).
    const std::vector<Light*>& lights() const { return lights_; }
    /// The brightest enabled directional light, or nullptr.
    Light* sun() const;

    void OnComponentDestroyed(Component& component) override;

    // Called by Light when it is switched on and off.
    void Add(Light& light);
    void Remove(Light& light);

private:
    std::vector<Light*> lights_;
};

} // namespace gw
