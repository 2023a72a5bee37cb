// The texture array's mipmap levels made on the CPU: colour averaged in linear light, alpha as
// it is, layers kept apart. Built only with the desktop front end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/desktop/MipChain.h"

namespace gw {
namespace {

using Texel = std::vector<uint8_t>;

/// One 2 × 2 layer of four texels, halved to its one texel.
Texel HalveFour(const Texel& a, const Texel& b, const Texel& c, const Texel& d) {
    std::vector<uint8_t> level;
    for (const Texel* t : {&a, &b, &c, &d}) level.insert(level.end(), t->begin(), t->end());
    return MipChain::Halve(level, 2, 1);
}

TEST(MipChain, AveragesColourInLinearLightAndAlphaAsItIs) {
    struct Case {
        const char* what;
        Texel a, b, c, d, expected;
    };
    const Case cases[] = {
        // Half black, half white is half the light: sRGB 188, not the 128 of averaging codes.
        {"black and white", {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255},
         {188, 188, 188, 255}},
        // A flat colour stays exactly itself at every code (the tables round to the nearest).
        {"flat mid grey", {128, 64, 200, 255}, {128, 64, 200, 255}, {128, 64, 200, 255}, {128, 64, 200, 255},
         {128, 64, 200, 255}},
        {"flat darkest", {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
        // Alpha is coverage, averaged as it is (rounded to the nearest).
        {"alpha", {10, 10, 10, 0}, {10, 10, 10, 255}, {10, 10, 10, 0}, {10, 10, 10, 255}, {10, 10, 10, 128}},
        // Each channel on its own: one white texel in four is a quarter of the light.
        {"one red in four", {255, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {137, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HalveFour(c.a, c.b, c.c, c.d), c.expected);
    }
}

// Normal maps are numbers, not light: their levels average the codes, so that a normal leaning
// one way and one leaning the other make the straight one (128), not the sRGB mean's 188.
TEST(MipChain, LinearDataAveragesTheCodesThemselves) {
    const std::vector<uint8_t> level = {0, 128, 255, 0, 255, 128, 255, 255, 0, 128, 255, 0, 255, 128, 255, 255};
    EXPECT_EQ(MipChain::HalveLinear(level, 2, 1), (std::vector<uint8_t>{128, 128, 255, 128}));
}

TEST(MipChain, HalvesEachLayerOnItsOwnDownToOneTexel) {
    // Two 4 × 4 layers: the first all white, the second all black. Their levels never mix.
    std::vector<uint8_t> level(4 * 4 * 4, 255);
    level.resize(2 * 4 * 4 * 4, 0);
    int size = 4;
    for (int expectedSize : {2, 1, 1}) {
        level = MipChain::Halve(level, size, 2);
        size = expectedSize;
        ASSERT_EQ(level.size(), size_t(2 * size * size * 4));
        const size_t layer = size_t(size * size * 4);
        EXPECT_EQ(level.front(), 255) << "the white layer at " << size;
        EXPECT_EQ(level[layer], 0) << "the black layer at " << size;
        EXPECT_EQ(level[layer + 3], 0) << "its alpha at " << size;
    }
    EXPECT_EQ(MipChain::LevelCount(256), 9);
    EXPECT_EQ(MipChain::LevelCount(1), 1);
}

} // namespace
} // namespace gw
