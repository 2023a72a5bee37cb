#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace gw {

/// The mipmap levels of square RGBA8 sRGB images, made on the CPU: each level halves the one
/// above with a 2 × 2 box filter, the colour averaged in linear light (as the GL's own mipmap
/// generation does for sRGB) and alpha as it is. A software renderer generates an sRGB array's
/// levels through per-texel power functions, a tenth of a second at start for the game's
/// textures; this takes a few milliseconds and gives every driver the same levels.
class MipChain {
public:
    /// The next level of `layers` square images of `size` texels a side, packed one after
    /// the other: `layers` images of size / 2 (at least 1) a side, packed alike.
    static std::vector<uint8_t> Halve(std::span<const uint8_t> level, int size, int layers);
    /// The same for images of data stored linear (normal maps): every channel averaged as it is.
    static std::vector<uint8_t> HalveLinear(std::span<const uint8_t> level, int size, int layers);
    /// Number of levels of a size × size image down to 1 × 1, the image itself included.
    static int LevelCount(int size);
};

} // namespace gw
