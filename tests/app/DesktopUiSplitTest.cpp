// The interface draws a sprite's inside with a plain fill and only its edges with the outline
// shader: the inside must hold only pixels that shader would give the plain fill, and the
// parts must cover the sprite once. Built only with the desktop front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/GlUiRenderer.h"

namespace gw {
namespace {

// The outline shader's signed distance to the rounded outline, in pixels, at a pixel centre.
float Distance(const Rect& px, float radius, float x, float y) {
    float r = std::min(radius, 0.5f * std::min(px.width, px.height));
    float qx = std::abs(x - (px.x + 0.5f * px.width)) - (0.5f * px.width - r);
    float qy = std::abs(y - (px.y + 0.5f * px.height)) - (0.5f * px.height - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.xMax(), b.xMax()) > std::max(a.x, b.x) && std::min(a.yMax(), b.yMax()) > std::max(a.y, b.y);
}

struct Case {
    const char* name;
    Rect px;
    float radius, border;
    bool marked, split;
};

TEST(DesktopUiSplit, InsideIsPlainFillAndPartsCoverTheSpriteOnce) {
    const Case cases[] = {
        {"full-window dim", {0, 0, 1280, 720}, 0, 0, false, true},
        {"dim at fractional pixels", {0.5f, 0.25f, 1279.2f, 719.6f}, 0, 0, false, true},
        {"card at fractional pixels", {207.4f, 100.6f, 865.3f, 519.2f}, 18.9f, 4.7f, false, true},
        {"border wider than the radius", {10, 10, 300, 84}, 2, 9.5f, false, true},
        {"pill: radius half its height", {40, 40, 300, 14}, 7, 0, false, false},
        {"round close button", {0, 0, 48, 48}, 24, 3, false, false},
        {"marked placeholder", {0, 0, 500, 300}, 6, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiSpriteSplit split = SplitSprite(c.px, c.radius, c.border, c.marked);
        ASSERT_EQ(split.inside.has_value(), c.split);
        std::vector<Rect> parts(split.edges, split.edges + split.edgeCount);
        if (split.inside) parts.push_back(*split.inside);
        double area = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            area += double(parts[i].width) * parts[i].height;
            EXPECT_GE(parts[i].x, c.px.x);
            EXPECT_GE(parts[i].y, c.px.y);
            EXPECT_LE(parts[i].xMax(), c.px.xMax());
            EXPECT_LE(parts[i].yMax(), c.px.yMax());
            for (size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(Overlap(parts[i], parts[j])) << i << " and " << j;
        }
        EXPECT_NEAR(area, double(c.px.width) * c.px.height, 1e-3 * c.px.width * c.px.height);
        if (!split.inside) continue;
        // Every pixel centre the inside covers: fully inside the outline (no smoothing) and
        // clear of the border's blend.
        const Rect& in = *split.inside;
        for (float y = std::floor(in.y) + 0.5f; y < in.yMax(); y += 1)
            for (float x = std::floor(in.x) + 0.5f; x < in.xMax(); x += 1) {
                if (x < in.x || y < in.y) continue;
                float d = Distance(c.px, c.radius, x, y);
                ASSERT_GE(0.5f - d, 1.0f) << x << "," << y;
                ASSERT_LE(d + c.border + 0.5f, 0.0f) << x << "," << y;
            }
    }
}

} // namespace
} // namespace gw
