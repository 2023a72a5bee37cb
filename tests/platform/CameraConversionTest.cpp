// World ↔ screen conversions of perspective and orthographic cameras, on full and partial
// viewports and turned cameras, checked against values worked out by hand on an 800 × 600
// screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

constexpr float kPixelTolerance = 0.01f;

struct CameraSetup {
    bool orthographic;
    float fovOrSize;  ///< vertical field of view (degrees) or orthographic size
    Rect rect;
    Vector3 position;
    Vector3 euler;    ///< degrees
};

struct ConversionCase {
    const char* what;
    CameraSetup camera;
    Vector3 world;
    Vector3 screen;  ///< expected (x, y) pixels and distance in front
};

// The bottom-right quarter of the screen: pixels (400, 0) to (800, 300), aspect 4:3.
constexpr Rect kBottomRight{0.5f, 0, 0.5f, 0.5f};
// A square of a third of the screen height, 1% in from the top-right corner: on 800 × 600 it
// is 199.8 pixels wide with its bottom-left corner at (592.2, 394.2).
constexpr float kMapW = 0.333f * 600 / 800;
constexpr Rect kMiniMap{0.99f - kMapW, 0.657f, kMapW, 0.333f};

const std::vector<ConversionCase> kCases = {
    // Perspective, 90° vertical, full screen, at the origin looking along +Z.
    {"centre of a full-screen view", {false, 90, {0, 0, 1, 1}, {}, {}}, {0, 0, 10}, {400, 300, 10}},
    // x = 10 at depth 10 with aspect 4/3: 0.75 of the half-width to the right.
    {"right of centre", {false, 90, {0, 0, 1, 1}, {}, {}}, {10, 0, 10}, {700, 300, 10}},
    {"above centre", {false, 90, {0, 0, 1, 1}, {}, {}}, {0, 5, 10}, {400, 450, 10}},
    // The same view squeezed into the bottom-right quarter: pixel offsets halve and shift.
    {"centre of the bottom-right quarter", {false, 90, kBottomRight, {}, {}}, {0, 0, 10}, {600, 150, 10}},
    {"right in the bottom-right quarter", {false, 90, kBottomRight, {}, {}}, {10, 0, 10}, {750, 150, 10}},
    {"below centre in the bottom-right quarter", {false, 90, kBottomRight, {}, {}}, {0, -5, 10}, {600, 75, 10}},
    // Orthographic size 5 in the quarter: half-height 5, half-width 20/3 world units,
    // whatever the depth.
    {"orthographic centre", {true, 5, kBottomRight, {1, 2, -10}, {}}, {1, 2, 0}, {600, 150, 10}},
    {"orthographic half-way up and right", {true, 5, kBottomRight, {1, 2, -10}, {}},
     {1 + 10.0f / 3, 4.5f, 3}, {700, 225, 13}},
    // Turned 90° about Y: forward is +X, right is −Z.
    {"yawed camera, centre", {false, 90, {0, 0, 1, 1}, {}, {0, 90, 0}}, {10, 0, 0}, {400, 300, 10}},
    {"yawed camera, toward −Z is right", {false, 90, {0, 0, 1, 1}, {}, {0, 90, 0}}, {10, 0, -7.5f}, {625, 300, 10}},
    {"yawed camera, above", {false, 90, {0, 0, 1, 1}, {}, {0, 90, 0}}, {10, 5, 0}, {400, 450, 10}},
    // A map camera 20 above the origin looking straight down (+Z of the world is up on screen).
    {"map camera, below it", {true, 10, kMiniMap, {0, 20, 0}, {90, 0, 0}}, {0, 0, 0}, {692.1f, 494.1f, 20}},
    {"map camera, north-east", {true, 10, kMiniMap, {0, 20, 0}, {90, 0, 0}}, {5, 0, 5}, {742.05f, 544.05f, 20}},
    // Behind the camera the distance is negative.
    {"behind the camera", {false, 90, {0, 0, 1, 1}, {}, {}}, {0, 0, -4}, {400, 300, -4}},
};

class CameraConversion : public ::testing::Test {
protected:
    CameraConversion() : world(WorldConfig{{}, {}, 800, 600, "en"}) {}

    Camera& Make(const CameraSetup& s) {
        SceneObject& o = world.CreateObject("Camera");
        o.transform().setPosition(s.position);
        o.transform().setEulerAngles(s.euler);
        Camera& c = o.AddComponent<Camera>();
        c.orthographic = s.orthographic;
        (s.orthographic ? c.orthographicSize : c.fieldOfView) = s.fovOrSize;
        c.rect = s.rect;
        return c;
    }

    static void ExpectNear(Vector3 got, Vector3 want, float tol, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, tol) << what;
        EXPECT_NEAR(got.y, want.y, tol) << what;
        EXPECT_NEAR(got.z, want.z, tol) << what;
    }

    World world;
};

TEST_F(CameraConversion, WorldToScreenMatchesHandWorkedPoints) {
    for (const auto& tc : kCases) {
        Camera& cam = Make(tc.camera);
        ExpectNear(cam.WorldToScreenPoint(tc.world), tc.screen, kPixelTolerance, tc.what);
    }
}

TEST_F(CameraConversion, ScreenToWorldTakesTheDistanceInFrontAndReturnsThePoint) {
    for (const auto& tc : kCases) {
        if (tc.screen.z <= 0) continue;  // a screen point behind the camera is not a view of it
        Camera& cam = Make(tc.camera);
        ExpectNear(cam.ScreenToWorldPoint(tc.screen), tc.world, 1e-3f, tc.what);
    }
}

TEST_F(CameraConversion, ViewportPointsAreFractionsOfTheCamerasOwnRectangle) {
    for (const auto& tc : kCases) {
        Camera& cam = Make(tc.camera);
        Rect px = cam.pixelRect();
        Vector3 v = cam.WorldToViewportPoint(tc.world);
        Vector3 expected{(tc.screen.x - px.x) / px.width, (tc.screen.y - px.y) / px.height, tc.screen.z};
        ExpectNear(v, expected, 1e-4f, tc.what);
        if (tc.screen.z > 0) ExpectNear(cam.ViewportToWorldPoint(v), tc.world, 1e-3f, tc.what);
    }
}

TEST_F(CameraConversion, RayThroughAScreenPointPassesThroughTheWorldPointSeenThere) {
    for (const auto& tc : kCases) {
        if (tc.screen.z <= 0) continue;
        Camera& cam = Make(tc.camera);
        Ray ray = cam.ScreenPointToRay(Vector2{tc.screen.x, tc.screen.y});
        Vector3 toPoint = tc.world - ray.origin;
        float along = Vector3::Dot(toPoint, ray.direction);
        EXPECT_GT(along, 0) << tc.what << ": the point lies ahead along the ray";
        float miss = (toPoint - ray.direction * along).magnitude();
        EXPECT_LT(miss, 1e-3f) << tc.what;
        // The ray starts on the near plane.
        float originDepth = Vector3::Dot(ray.origin - cam.transform().position(), cam.transform().forward());
        EXPECT_NEAR(originDepth, cam.nearClipPlane, 1e-4f) << tc.what;
        EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f) << tc.what;
    }
}

TEST_F(CameraConversion, OrthographicRaysRunParallelToTheViewDirection) {
    Camera& cam = Make({true, 5, kBottomRight, {1, 2, -10}, {0, 30, 0}});
    for (Vector2 screen : {Vector2{400, 0}, Vector2{600, 150}, Vector2{799, 299}})
        EXPECT_EQ(cam.ScreenPointToRay(screen).direction, cam.transform().forward());
}

TEST_F(CameraConversion, ProjectionMatricesAgreeWithTheConversions) {
    // The renderer draws with the matrices; the game converts with the functions. A point's
    // clip-space position after the divide must be its viewport point mapped to −1..1, and
    // its depth must run from −1 at the near plane to +1 at the far plane.
    for (const auto& tc : kCases) {
        if (tc.screen.z <= 0) continue;
        Camera& cam = Make(tc.camera);
        Vector3 ndc = cam.viewProjectionMatrix().MultiplyPoint(tc.world);
        Vector3 v = cam.WorldToViewportPoint(tc.world);
        EXPECT_NEAR(ndc.x, v.x * 2 - 1, 1e-4f) << tc.what;
        EXPECT_NEAR(ndc.y, v.y * 2 - 1, 1e-4f) << tc.what;
        EXPECT_GT(ndc.z, -1) << tc.what;
        EXPECT_LT(ndc.z, 1) << tc.what;
    }
    for (bool ortho : {false, true}) {
        Camera& cam = Make({ortho, ortho ? 5.0f : 60.0f, {0, 0, 1, 1}, {3, 1, 2}, {10, 20, 0}});
        Matrix4x4 vp = cam.viewProjectionMatrix();
        Vector3 fwd = cam.transform().forward(), pos = cam.transform().position();
        EXPECT_NEAR(vp.MultiplyPoint(pos + fwd * cam.nearClipPlane).z, -1, 1e-4f) << "near plane, ortho " << ortho;
        EXPECT_NEAR(vp.MultiplyPoint(pos + fwd * cam.farClipPlane).z, 1, 1e-3f) << "far plane, ortho " << ortho;
    }
}

TEST_F(CameraConversion, PixelRectIsTheViewportClampedToTheScreen) {
    struct RectCase {
        Rect rect;
        Rect pixels;
        float aspect;
    };
    const RectCase cases[] = {
        {{0, 0, 1, 1}, {0, 0, 800, 600}, 4.0f / 3},
        {kBottomRight, {400, 0, 400, 300}, 4.0f / 3},
        {{0.8f, 0.8f, 0.5f, 0.5f}, {640, 480, 160, 120}, 4.0f / 3},   // hangs off the top-right
        {{-0.25f, 0, 0.5f, 1}, {0, 0, 200, 600}, 1.0f / 3},           // hangs off the left
        {{0.5f, 0.5f, 0, 0.5f}, {400, 300, 0, 300}, 1},               // empty: aspect falls back to 1
    };
    for (const auto& rc : cases) {
        Camera& cam = Make({false, 60, rc.rect, {}, {}});
        Rect px = cam.pixelRect();
        EXPECT_NEAR(px.x, rc.pixels.x, 1e-3f);
        EXPECT_NEAR(px.y, rc.pixels.y, 1e-3f);
        EXPECT_NEAR(px.width, rc.pixels.width, 1e-3f);
        EXPECT_NEAR(px.height, rc.pixels.height, 1e-3f);
        EXPECT_NEAR(cam.aspect(), rc.aspect, 1e-5f);
    }
}

TEST_F(CameraConversion, ConversionsFollowTheScreenSize) {
    Camera& cam = Make({false, 90, kBottomRight, {}, {}});
    world.SetScreenSize(1920, 1080);
    // The quarter is now (960, 0)–(1920, 540), aspect 16:9.
    ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {1440, 270, 10}, kPixelTolerance, "centre");
    ExpectNear(cam.WorldToScreenPoint({16.0f / 9 * 5, 0, 10}), {1680, 270, 10}, kPixelTolerance, "right");
}

TEST_F(CameraConversion, CameraScaleDoesNotDistortTheView) {
    Camera& cam = Make({false, 90, {0, 0, 1, 1}, {}, {}});
    cam.transform().setLocalScale({3, 0.5f, 2});
    ExpectNear(cam.WorldToScreenPoint({10, 0, 10}), {700, 300, 10}, kPixelTolerance, "scaled camera");
}

} // namespace
} // namespace gw
