// Renderer visibility events: an object moving into and out of a camera's view, a camera's
// culling mask dropping the object's layer, several cameras, and switching things off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/CameraSystem.h"
#include "platform/render/Frustum.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace gw {

namespace {
std::vector<std::string> g_seen;
}

/// Records visibility events as "<object>.visible" / "<object>.invisible"; can switch an
/// object off when it hears that it became visible.
class VisibilityProbe : public Component {
    GW_COMPONENT(VisibilityProbe)
public:
    SceneObject* switchOffOnVisible = nullptr;
    void OnEnteredView() override {
        g_seen.push_back(sceneObject().name() + ".visible");
        if (switchOffOnVisible) switchOffOnVisible->SetActive(false);
    }
    void OnLeftView() override { g_seen.push_back(sceneObject().name() + ".invisible"); }
};

GW_REGISTER(VisibilityProbe) {}

namespace {

using Events = std::vector<std::string>;

/// A 60° camera at the origin looking along +Z, far plane 100, on an 800 × 600 screen, and a
/// unit box with a probe.
class Visibility : public ::testing::Test {
protected:
    Visibility() : world(WorldConfig{{}, {}, 800, 600, "en"}) {
        g_seen.clear();
        camera = &world.CreateObject("Cam").AddComponent<Camera>();
        camera->farClipPlane = 100;
        box = &AddBox("Box", {0, 0, 10});
    }

    SceneObject& AddBox(const char* name, Vector3 at) {
        SceneObject& o = world.CreateObject(name);
        o.transform().setPosition(at);
        o.AddComponent<Renderer>();
        o.AddComponent<VisibilityProbe>();
        return o;
    }

    /// Runs a frame and returns the events it raised.
    Events Frame() {
        world.Step(1.0f / 60);
        return Take();
    }
    Events Take() { return std::exchange(g_seen, {}); }
    void MoveBox(Vector3 p) { box->transform().setPosition(p); }

    World world;
    Camera* camera;
    SceneObject* box;
};

TEST_F(Visibility, ObjectMovingThroughTheViewHearsEachChangeOnce) {
    EXPECT_EQ(Frame(), Events{"Box.visible"}) << "seen on the first frame";
    EXPECT_TRUE(box->GetComponent<Renderer>()->isVisible());
    EXPECT_EQ(Frame(), Events{}) << "staying in view raises nothing";
    MoveBox({0, 0, -10});
    EXPECT_EQ(Frame(), Events{"Box.invisible"}) << "behind the camera";
    EXPECT_EQ(Frame(), Events{});
    MoveBox({0, 0, 10});
    EXPECT_EQ(Frame(), Events{"Box.visible"}) << "back in front";
}

TEST_F(Visibility, EdgesOfTheViewCountTheWholeBox) {
    // At depth 10 the top plane is y = z·tan 30°; the unit box's lower back edge, at
    // (y − 0.5, z + 0.5), touches it when y = 0.5 + 10.5·tan 30° ≈ 6.562.
    struct EdgeCase {
        const char* what;
        Vector3 at;
        bool visible;
    };
    const EdgeCase cases[] = {
        {"just inside the top edge", {0, 6.50f, 10}, true},
        {"just outside the top edge", {0, 6.62f, 10}, false},
        {"just inside the far plane", {0, 0, 100.4f}, true},
        {"just beyond the far plane", {0, 0, 100.6f}, false},
        // Near plane 0.3: the box's far face at z + 0.5 must pass it.
        {"reaching past the near plane", {0, 0, -0.1f}, true},
        {"wholly before the near plane", {0, 0, -0.3f}, false},
        {"wide to the right, seen through the 4:3 aspect", {7.5f, 0, 10}, true},
        {"further right, out of view", {8.7f, 0, 10}, false},
    };
    for (const auto& c : cases) {
        MoveBox(c.at);
        Frame();
        EXPECT_EQ(box->GetComponent<Renderer>()->isVisible(), c.visible) << c.what;
    }
}

TEST_F(Visibility, CullingMaskDecidesWhichCamerasCount) {
    box->setLayer(8);
    Frame();
    camera->cullingMask &= ~(1u << 8);
    EXPECT_EQ(Frame(), Events{"Box.invisible"}) << "the only camera stopped drawing layer 8";
    camera->cullingMask = 1u << 8;
    EXPECT_EQ(Frame(), Events{"Box.visible"});
    box->setLayer(9);
    EXPECT_EQ(Frame(), Events{"Box.invisible"}) << "moving the object off the drawn layer";
}

TEST_F(Visibility, VisibleWhileAnyCameraSeesIt) {
    Frame();
    // A second camera far off to the side, looking at the box from the right.
    SceneObject& side = world.CreateObject("Side");
    side.transform().setPosition({50, 0, 10});
    side.transform().setEulerAngles({0, -90, 0});
    Camera& sideCam = side.AddComponent<Camera>();
    EXPECT_EQ(Frame(), Events{}) << "already visible";
    camera->setEnabled(false);
    EXPECT_EQ(Frame(), Events{}) << "the side camera still sees it";
    sideCam.cullingMask = 0;
    EXPECT_EQ(Frame(), Events{"Box.invisible"}) << "no camera draws it now";
    camera->setEnabled(true);
    EXPECT_EQ(Frame(), Events{"Box.visible"});
}

TEST_F(Visibility, EmptyViewportSeesNothing) {
    Frame();
    camera->rect = {0.5f, 0.5f, 0, 0};
    EXPECT_EQ(Frame(), Events{"Box.invisible"});
}

TEST_F(Visibility, SwitchingOffAVisibleRendererAnnouncesAtOnce) {
    Frame();
    box->SetActive(false);
    EXPECT_EQ(Take(), Events{"Box.invisible"}) << "heard during the switch-off, not a frame later";
    EXPECT_EQ(Frame(), Events{});
    box->SetActive(true);
    EXPECT_EQ(Frame(), Events{"Box.visible"});

    Renderer* r = box->GetComponent<Renderer>();
    r->setEnabled(false);
    EXPECT_EQ(Take(), Events{"Box.invisible"}) << "the renderer's own switch";
    r->setEnabled(true);
    EXPECT_EQ(Frame(), Events{"Box.visible"});
}

TEST_F(Visibility, SwitchingOffAnUnseenRendererSaysNothing) {
    MoveBox({0, 0, -10});
    Frame();
    box->SetActive(false);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(Visibility, ParentSwitchedOffHidesChildRenderers) {
    Frame();
    SceneObject& holder = world.CreateObject("Holder");
    box->transform().SetParent(&holder.transform());
    holder.SetActive(false);
    EXPECT_EQ(Take(), Events{"Box.invisible"});
}

TEST_F(Visibility, CallbackSwitchingOffAnotherRendererIsSafe) {
    // Both boxes come into view in the same frame; the first to hear it switches the other
    // off, which must then neither hear "visible" nor leave a stale entry behind.
    MoveBox({0, 0, -10});
    SceneObject& other = AddBox("Other", {0, 0, -10});
    Frame();
    box->GetComponent<VisibilityProbe>()->switchOffOnVisible = &other;
    other.GetComponent<VisibilityProbe>()->switchOffOnVisible = box;
    MoveBox({0, 0, 10});
    other.transform().setPosition({1, 0, 10});
    Events e = Frame();
    ASSERT_EQ(e.size(), 1u) << "only one of the two hears it";
    SceneObject& survivor = e[0] == "Box.visible" ? *box : other;
    EXPECT_TRUE(survivor.GetComponent<Renderer>()->isVisible());
    EXPECT_EQ(world.system<CameraSystem>().renderers().size(), 1u);
    EXPECT_EQ(Frame(), Events{});
}

TEST_F(Visibility, RotatedAndScaledBoundsDecideVisibility) {
    // A long thin bar whose centre is out of view but whose end reaches in once turned.
    MoveBox({12, 0, 10});
    box->transform().setLocalScale({1, 20, 1});
    Frame();
    EXPECT_FALSE(box->GetComponent<Renderer>()->isVisible()) << "upright it stays at x = 12 ± 0.5";
    box->transform().setEulerAngles({0, 0, 90});
    Frame();
    EXPECT_TRUE(box->GetComponent<Renderer>()->isVisible()) << "laid along X it spans x = 2 … 22";
    Bounds b = box->GetComponent<Renderer>()->bounds();
    EXPECT_EQ(b.min(), (Vector3{2, -0.5f, 9.5f}));
    EXPECT_EQ(b.max(), (Vector3{22, 0.5f, 10.5f}));
}

} // namespace
} // namespace gw

namespace gw {
namespace {

// Whether a point is inside a renderer's mesh box as posed: the test by which a camera inside
// a cab or a wall sees past it.
// The pass tests resting renderers only when a view changes, through a tree of their bounds;
// frame by frame, through panning and jumping cameras, boxes that move, rest, wake when a
// parent moves, change layer, are switched off and on or re-parented, it must announce
// exactly what testing every renderer against every camera announces, in the same order.
TEST(VisibilityIncremental, AnnouncesWhatTestingEveryRendererAnnouncesFrameByFrame) {
    g_seen.clear();
    World world(WorldConfig{{}, {}, 800, 600, "en"});
    Camera& main = world.CreateObject("Main").AddComponent<Camera>();
    main.farClipPlane = 60;
    main.cullingMask = 1u << 0;
    Camera& second = world.CreateObject("Second").AddComponent<Camera>();
    second.farClipPlane = 200;
    second.cullingMask = 1u << 9;
    second.transform().setPosition({0, 80, 0});
    second.transform().setRotation(Quaternion::Euler(90, 0, 0));
    std::vector<SceneObject*> blocks, boxes;
    for (int b = 0; b < 12; ++b) {
        SceneObject& block = world.CreateObject("Block" + std::to_string(b));
        block.transform().setPosition({float(b % 4) * 30 - 45, 0, float(b / 4) * 30 - 30});
        if (b % 3 == 2) block.transform().setLocalScale({2, 1, 0.5f});  // scaled and turned parts too
        if (b % 3 == 1) block.transform().setRotation(Quaternion::Euler(0, 30, 10));
        blocks.push_back(&block);
        for (int i = 0; i < 25; ++i) {
            SceneObject& o = world.CreateObject("B" + std::to_string(b * 25 + i), &block.transform());
            o.transform().setLocalPosition({float(i % 5) * 5 - 10, float(i % 3), float(i / 5) * 5 - 10});
            o.AddComponent<Renderer>().size = {1 + float(i % 4), 1, 1};
            o.AddComponent<VisibilityProbe>();
            boxes.push_back(&o);
        }
    }
    auto& cameras = world.system<CameraSystem>();
    auto expectedOf = [&](const Renderer& r) {
        int layer = r.sceneObject().layer();
        for (Camera* c : cameras.cameras()) {
            Rect px = c->pixelRect();
            if (px.width <= 0 || px.height <= 0 || !c->Draws(layer)) continue;
            if (Frustum::FromMatrix(c->viewProjectionMatrix()).Intersects(r.bounds())) return true;
        }
        return false;
    };
    std::map<const Renderer*, bool> last;
    size_t mostResting = 0;
    for (int frame = 1; frame <= 1400; ++frame) {
        // The scene's changes before the frame.
        float t = float(frame) * 0.05f;
        if (frame > 200 && frame < 400) main.transform().setRotation(Quaternion::Euler(0, t * 20, 0));
        if (frame == 600) main.transform().setPosition({0, 0, -40});
        if (frame == 1000) main.transform().setRotation(Quaternion::Euler(0, 180, 0));
        for (size_t i = 0; i < boxes.size(); i += 11)
            if (frame < 300 || (frame > 700 && frame < 760))
            {
                boxes[i]->transform().setLocalPosition({std::sin(t + float(i)) * 30, 0, std::cos(t) * 30});
                boxes[i]->transform().setLocalRotation(Quaternion::Euler(t * 40, t * 70 + float(i), 0));
            }
        if (frame == 500) blocks[5]->transform().setPosition({10, 0, 5});
        if (frame == 650)
            for (size_t i = 3; i < boxes.size(); i += 17) boxes[i]->setLayer(9);
        if (frame == 800)
            for (size_t i = 2; i < boxes.size(); i += 13) boxes[i]->SetActive(false);
        if (frame == 850)
            for (size_t i = 2; i < boxes.size(); i += 26) boxes[i]->SetActive(true);
        if (frame == 900) boxes[40]->transform().SetParent(&blocks[0]->transform(), false);
        if (frame == 1100) blocks[1]->SetActive(false);
        if (frame == 1150) blocks[1]->SetActive(true);
        // Switching off announces at once; keep the expected states in step with it.
        for (const std::string& e : std::exchange(g_seen, {}))
            for (auto& [r, v] : last)
                if (r->sceneObject().name() + ".invisible" == e) v = false;

        world.Step(1.0f / 60);
        Events expected;
        for (Renderer* r : cameras.renderers()) {
            bool seen = expectedOf(*r);
            if (seen != last[r]) expected.push_back(r->sceneObject().name() + (seen ? ".visible" : ".invisible"));
            last[r] = seen;
            ASSERT_EQ(r->isVisible(), seen) << r->sceneObject().name() << " at frame " << frame;
        }
        ASSERT_EQ(std::exchange(g_seen, {}), expected) << "frame " << frame;
        mostResting = std::max(mostResting, cameras.restingCount());
    }
    EXPECT_GT(mostResting, boxes.size() / 2) << "most boxes came to rest, so the tree was used";
}

TEST(RendererEncloses, UsesTheOrientedBoxWithItsCentreSizeAndScale) {
    World world(WorldConfig{{}, {}, 800, 600, "en"});
    SceneObject& o = world.CreateObject("Cab");
    auto& r = o.AddComponent<Renderer>();
    r.size = {2, 1, 4};       // x ±1, y ±0.5, z ±2 before the transform
    r.center = {0, 0.5, 0};   // y from 0 to 1
    o.transform().setPosition({10, 0, 0});
    o.transform().setRotation(Quaternion::Euler(0, 90, 0));  // local +Z along world +X
    o.transform().setLocalScale({1, 2, 1});                 // y from 0 to 2 in the world
    struct Case {
        Vector3 point;
        bool inside;
        const char* why;
    } cases[] = {
        {{10, 1, 0}, true, "the middle"},
        {{11.9f, 1.9f, 0}, true, "near a corner: the long side now runs along world x"},
        {{10, 1, 1.5f}, false, "inside the world bounds' width only before the turn"},
        {{10, 2.1f, 0}, false, "above the scaled height"},
        {{10, -0.1f, 0}, false, "below the shifted centre"},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Encloses(c.point), c.inside) << c.why;
    o.transform().setRotation(Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(r.bounds().Contains({11.8f, 1, 1.8f}));
    EXPECT_FALSE(r.Encloses({11.8f, 1, 1.8f})) << "in a corner of the world bounds, outside the turned box";
    r.mesh = PrimitiveMesh::Plane;
    EXPECT_FALSE(r.Encloses({10, 0, 0})) << "a plane encloses nothing";
}

} // namespace
} // namespace gw
