// Where an object appears on screen (World::screenPointOf, used by input scripts to tap
// buttons by name): the camera that draws the object's layer, the centre it aims at, and the
// cameras' draw order.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

constexpr int kControlsLayer = 5;

/// The usual pair: a perspective world camera (depth 0) drawing everything but the controls
/// layer, and an orthographic controls camera (depth 1, size 5) drawing only that layer into
/// the bottom-right quarter of an 800 × 600 screen, 100 units off to the side.
class ScreenPoint : public ::testing::Test {
protected:
    ScreenPoint() : world(WorldConfig{{}, {}, 800, 600, "en"}) {
        main = &world.CreateObject("MainCam").AddComponent<Camera>();
        main->fieldOfView = 90;
        main->cullingMask = ~(1u << kControlsLayer);
        SceneObject& c = world.CreateObject("ControlsCam");
        c.transform().setPosition({100, 0, 0});
        controls = &c.AddComponent<Camera>();
        controls->orthographic = true;
        controls->orthographicSize = 5;
        controls->depth = 1;
        controls->rect = {0.5f, 0, 0.5f, 0.5f};
        controls->cullingMask = 1u << kControlsLayer;
    }

    SceneObject& Make(const char* name, Vector3 at, int layer) {
        SceneObject& o = world.CreateObject(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        return o;
    }

    static void ExpectAt(std::optional<Vector2> p, Vector2 want) {
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->x, want.x, 0.01f);
        EXPECT_NEAR(p->y, want.y, 0.01f);
    }

    World world;
    Camera* main;
    Camera* controls;
};

TEST_F(ScreenPoint, PicksTheCameraThatDrawsTheLayer) {
    // The button lies in front of both cameras, but only the controls camera draws its layer.
    SceneObject& button = Make("GasPedal", {102.5f, 1.25f, 2}, kControlsLayer);
    button.AddComponent<BoxCollider>();
    world.Step(world.time().fixedDeltaTime);
    // Controls view: half-width 20/3, half-height 5 → 0.375 and 0.25 of the halves.
    ExpectAt(world.screenPointOf(button), {600 + 0.375f * 200, 150 + 0.25f * 150});

    SceneObject& crate = Make("Crate", {5, 0, 10}, 0);
    // The world camera draws layer 0.
    ExpectAt(world.screenPointOf(crate), {400 + 0.375f * 400, 300});
}

TEST_F(ScreenPoint, HighestDepthWinsAmongCamerasShowingThePoint) {
    controls->cullingMask = ~0u;  // now both draw layer 0
    // Far ahead, the point is within both views.
    SceneObject& o = Make("Thing", {100, 0, 200}, 0);
    ExpectAt(world.screenPointOf(o), {600, 150});
    controls->depth = -1;  // draw order changes with the plain field, no re-registration
    Vector3 viaMain = main->WorldToScreenPoint({100, 0, 200});
    ExpectAt(world.screenPointOf(o), {viaMain.x, viaMain.y});
}

TEST_F(ScreenPoint, ACameraWhoseViewHoldsThePointWinsOverAHigherOneThatMissesIt) {
    // Each vehicle's controls camera draws the controls layer; the player sees a control
    // through the one whose view holds it, whatever the depths.
    controls->cullingMask = ~0u;
    controls->depth = -1;
    SceneObject& o = Make("Thing", {100, 0, 10}, 0);  // off the world camera's view
    ExpectAt(world.screenPointOf(o), {600, 150});
    SceneObject& aside = Make("Aside", {300, 0, 10}, 0);  // in neither view: the highest in front
    Vector3 viaMain = main->WorldToScreenPoint({300, 0, 10});
    ExpectAt(world.screenPointOf(aside), {viaMain.x, viaMain.y});
}

TEST_F(ScreenPoint, SkipsCamerasTheObjectIsBehind) {
    controls->cullingMask = ~0u;
    // Both cameras look along +Z from z = 0, so z = −10 is behind both until the world
    // camera turns round.
    SceneObject& o = Make("Behind", {100, 0, -10}, 0);
    EXPECT_FALSE(world.screenPointOf(o).has_value()) << "behind every camera";
    main->transform().setEulerAngles({0, 180, 0});
    EXPECT_TRUE(world.screenPointOf(o).has_value()) << "the turned world camera faces it";
    EXPECT_EQ(world.system<CameraSystem>().CameraShowing({100, 0, -10}, 0), main);
}

TEST_F(ScreenPoint, NoCameraForTheLayerGivesNothing) {
    SceneObject& o = Make("Hidden", {0, 0, 10}, 7);
    main->cullingMask &= ~(1u << 7);
    EXPECT_FALSE(world.screenPointOf(o).has_value());
    main->setEnabled(false);
    main->cullingMask = ~0u;
    EXPECT_FALSE(world.screenPointOf(o).has_value()) << "a switched-off camera shows nothing";
}

TEST_F(ScreenPoint, AimsAtTheColliderThenTheRendererThenThePosition) {
    // Each object sits at (0, 0, 10) but its shape is offset by 2 upward; 2 at depth 10 is
    // 0.2 of the half-height, 60 pixels above the centre.
    SceneObject& withCollider = Make("Collider", {0, 0, 10}, 0);
    withCollider.AddComponent<BoxCollider>().center = {0, 2, 0};
    SceneObject& withRenderer = Make("Renderer", {0, 0, 10}, 0);
    withRenderer.AddComponent<Renderer>().center = {0, 2, 0};
    SceneObject& bare = Make("Bare", {0, 0, 10}, 0);
    world.Step(world.time().fixedDeltaTime);
    ExpectAt(world.screenPointOf(withCollider), {400, 360});
    ExpectAt(world.screenPointOf(withRenderer), {400, 360});
    ExpectAt(world.screenPointOf(bare), {400, 300});
}

TEST_F(ScreenPoint, CamerasAreListedInDrawOrder) {
    SceneObject& extra = world.CreateObject("Extra");
    Camera& overlay = extra.AddComponent<Camera>();
    overlay.depth = 1;  // ties with the controls camera: switched on later, drawn later
    EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{main, controls, &overlay}));
    main->depth = 5;
    EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{controls, &overlay, main}));
    extra.SetActive(false);
    EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{controls, main}));
}

} // namespace
} // namespace gw
