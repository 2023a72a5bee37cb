#pragma once
// Tangent-space normal maps from height fields, for texgen. A texture's relief is written as
// a height in texels per texel; its normal map stores, per texel, the unit normal of that
// surface in the texture's own frame: x along u (the image's columns), y along v (its rows,
// top to bottom, as the game's textures are laid out), z out of the surface. Heights are read
// wrapping round the image, so a tiling texture's normals tile with it.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace texgen {

struct Normal {
    float x, y, z;
};

/// The unit normals of a size × size height field (`height(x, y)` at texel centres), from
/// central differences: a flat area is (0, 0, 1).
inline std::vector<Normal> NormalsFromHeights(int size, const std::function<float(int, int)>& height) {
    std::vector<float> h(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) h[size_t(y) * size_t(size) + size_t(x)] = height(x, y);
    auto at = [&](int x, int y) { return h[size_t((y + size) % size) * size_t(size) + size_t((x + size) % size)]; };
    std::vector<Normal> out(h.size());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float du = 0.5f * (at(x + 1, y) - at(x - 1, y)), dv = 0.5f * (at(x, y + 1) - at(x, y - 1));
            const float len = std::sqrt(du * du + dv * dv + 1.0f);
            out[size_t(y) * size_t(size) + size_t(x)] = {-du / len, -dv / len, 1.0f / len};
        }
    return out;
}

/// A normal as the RGB a linear texture stores: each component from -1..1 to 0..255.
inline void EncodeNormal(Normal n, uint8_t rgb[3]) {
    auto code = [](float c) { return uint8_t(std::lround((std::fmax(-1.0f, std::fmin(1.0f, c)) * 0.5f + 0.5f) * 255.0f)); };
    rgb[0] = code(n.x);
    rgb[1] = code(n.y);
    rgb[2] = code(n.z);
}

} // namespace texgen
