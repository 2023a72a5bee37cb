#pragma once

namespace gw {

class World;

/// Puts the stored shadow and sound settings into effect: the settings menu on a press, and
/// each level organizer when its scene starts.
struct AppliedSettings {
    /// 0: no shadows; 1: hard shadows only; any other value changes nothing.
    static void ApplyShadows(World& world, int setting);
    /// Master listener volume, 0 to 1.
    static void ApplyVolume(World& world, int setting);
};

} // namespace gw
