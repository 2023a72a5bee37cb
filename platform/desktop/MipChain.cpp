#include "platform/desktop/MipChain.h"

#include <array>
#include <cmath>

namespace gw {

namespace {

/// sRGB code → linear light, and linear light (in 1/65535 steps) → the nearest sRGB code,
/// made once: the halving reads two tables instead of calling power functions per texel.
struct SrgbTables {
    std::array<float, 256> toLinear{};
    std::vector<uint8_t> toSrgb = std::vector<uint8_t>(65536);

    SrgbTables() {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            toLinear[size_t(i)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        // Each linear value takes the code whose linear value is nearest: the codes' midpoints
        // split the range.
        int code = 0;
        for (size_t k = 0; k < toSrgb.size(); ++k) {
            const float v = float(k) / 65535.0f;
            while (code < 255 && v > 0.5f * (toLinear[size_t(code)] + toLinear[size_t(code) + 1])) ++code;
            toSrgb[k] = uint8_t(code);
        }
    }
};

const SrgbTables& Tables() {
    static const SrgbTables tables;
    return tables;
}

} // namespace

int MipChain::LevelCount(int size) {
    int levels = 1;
    for (; size > 1; size /= 2) ++levels;
    return levels;
}

namespace {

/// Halves packed square layers with a 2 × 2 box: `colour(a, b, c, d)` averages each of the
/// first three channels, alpha is averaged as it is (rounded to the nearest).
template <typename Average>
std::vector<uint8_t> HalveWith(std::span<const uint8_t> level, int size, int layers, Average colour) {
    const int half = size > 1 ? size / 2 : 1;
    // A 1-texel-wide source (never for the square layers here) repeats its texel.
    const int step = size > 1 ? 1 : 0;
    std::vector<uint8_t> out(size_t(half) * size_t(half) * 4 * size_t(layers));
    uint8_t* o = out.data();
    for (int layer = 0; layer < layers; ++layer) {
        const uint8_t* src = level.data() + size_t(layer) * size_t(size) * size_t(size) * 4;
        for (int y = 0; y < half; ++y) {
            const uint8_t* row0 = src + size_t(2 * y) * size_t(size) * 4;
            const uint8_t* row1 = src + size_t(2 * y + step) * size_t(size) * 4;
            for (int x = 0; x < half; ++x, o += 4) {
                const size_t a = size_t(2 * x) * 4, b = size_t(2 * x + step) * 4;
                for (size_t c = 0; c < 3; ++c) o[c] = colour(row0[a + c], row0[b + c], row1[a + c], row1[b + c]);
                o[3] = uint8_t((row0[a + 3] + row0[b + 3] + row1[a + 3] + row1[b + 3] + 2) / 4);
            }
        }
    }
    return out;
}

} // namespace

std::vector<uint8_t> MipChain::Halve(std::span<const uint8_t> level, int size, int layers) {
    const SrgbTables& t = Tables();
    return HalveWith(level, size, layers, [&t](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        const float sum = t.toLinear[a] + t.toLinear[b] + t.toLinear[c] + t.toLinear[d];
        return t.toSrgb[size_t(sum * (65535.0f / 4.0f) + 0.5f)];
    });
}

std::vector<uint8_t> MipChain::HalveLinear(std::span<const uint8_t> level, int size, int layers) {
    return HalveWith(level, size, layers,
                     [](uint8_t a, uint8_t b, uint8_t c, uint8_t d) { return uint8_t((a + b + c + d + 2) / 4); });
}

} // namespace gw
