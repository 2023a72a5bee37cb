#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/BoxTree.h"
#include "platform/render/Frustum.h"

namespace gw {
namespace {

/// A city block of boxes of mixed sizes around `origin`, some flat (zero height) and some
/// thin, as renderers' bounds are.
std::vector<Bounds> Field(Vector3 origin) {
    std::vector<Bounds> boxes;
    for (int i = 0; i < 900; ++i) {
        Vector3 c = origin + Vector3{float(i % 30) * 7 - 100, float(i % 7) * 3, float(i / 30) * 7 - 100};
        Vector3 size{1 + float(i % 5), i % 11 == 0 ? 0.0f : 1 + float(i % 3), 0.2f + float(i % 4)};
        boxes.push_back(Bounds(c, size));
    }
    return boxes;
}

Frustum ViewOf(const Matrix4x4& projection, Vector3 eye, Quaternion turn) {
    return Frustum::FromMatrix(projection * Matrix4x4::TRS(eye, turn, Vector3::one()).inverse());
}

// The tree hands over every box the frustum test accepts, and a box it marks inside (handed
// over without its own test) passes that test: across perspective and orthographic views
// that hold all, part or none of the field, near the origin and far from it, where float
// rounding of the planes' offsets is largest.
TEST(BoxTree, QueryHandsOverWhatTheFrustumTestAcceptsAndMarksOnlyBoxesThatPassIt) {
    struct Case {
        const char* name;
        Vector3 origin;  ///< of the field, and the views placed relative to it
        Matrix4x4 projection;
        Vector3 eye;
        Quaternion turn;
    };
    const Matrix4x4 chase = Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 120);
    const Matrix4x4 wide = Matrix4x4::Perspective(90, 1, 0.1f, 1000);
    const Matrix4x4 map = Matrix4x4::Orthographic(60, 60, 0.3f, 400);
    const Vector3 far{5000, 0, -7000};
    const Case cases[] = {
        {"chase view along the street", {}, chase, {0, 2, -110}, Quaternion::Euler(5, 0, 0)},
        {"chase view turned across", {}, chase, {-20, 3, 10}, Quaternion::Euler(10, 70, 0)},
        {"wide view over all", {}, wide, {0, 300, 0}, Quaternion::Euler(90, 0, 0)},
        {"map straight down", {}, map, {10, 200, 20}, Quaternion::Euler(90, 0, 0)},
        {"view away from the field", {}, chase, {0, 2, -110}, Quaternion::Euler(0, 180, 0)},
        {"chase view far from the origin", far, chase, far + Vector3{0, 2, -110}, Quaternion::Euler(5, 10, 0)},
        {"map far from the origin", far, map, far + Vector3{-30, 200, 0}, Quaternion::Euler(90, 0, 0)},
    };
    size_t markedInAll = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bounds> boxes = Field(c.origin);
        BoxTree tree;
        tree.Build(boxes);
        Frustum frustum = ViewOf(c.projection, c.eye, c.turn);
        std::vector<int> visits(boxes.size(), 0);
        tree.Query(frustum, [&](int32_t i, bool inside) {
            ++visits[size_t(i)];
            if (inside) {
                ++markedInAll;
                EXPECT_TRUE(frustum.Intersects(boxes[size_t(i)])) << "box " << i << " marked inside fails the test";
            }
        });
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_LE(visits[i], 1) << "box " << i << " handed over twice";
            if (frustum.Intersects(boxes[i])) {
                EXPECT_EQ(visits[i], 1) << "box " << i << " in view but not handed over";
            }
        }
    }
    EXPECT_GT(markedInAll, 500u) << "the views that hold the field whole hand boxes over by their nodes";
}

} // namespace
} // namespace gw
