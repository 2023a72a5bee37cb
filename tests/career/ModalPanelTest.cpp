// Open panels lie over the controls: a task's briefing is drawn after, and hit before, every
// machine button under it (Level3's crane / drive switch sits under the first briefing), and
// the pause menu in turn lies over the briefing and its OK button.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "core/ControlHitTest.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraSystem.h"
#include "platform/render/ModalPanel.h"
#include "platform/render/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

class PanelsOverControls : public careertest::LevelRun {
protected:
    PanelsOverControls() : LevelRun("modal-panels") {}

    /// Where an object's renderer is on screen, through the camera that shows it.
    std::optional<Rect> RectOf(const SceneObject& o, Camera** shownBy = nullptr) {
        const Renderer* face = o.GetComponent<Renderer>();
        if (!face || !face->enabled()) return std::nullopt;
        const Bounds b = face->bounds();
        Camera* cam = world->system<CameraSystem>().CameraShowing(b.center, o.layer());
        if (!cam) return std::nullopt;
        if (shownBy) *shownBy = cam;
        const Vector3 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
        return Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    }
    static bool Inside(const SceneObject& o, const SceneObject& panel) {
        for (const Transform* t = &o.transform(); t; t = t->parent())
            if (&t->sceneObject() == &panel) return true;
        return false;
    }
    Collider* HitAt(Camera* cam, Vector2 p) {
        Touch touch;
        touch.position = p;
        touch.phase = TouchPhase::Began;
        return ControlHitTest::Hit(cam, touch);
    }

    /// Every control (an enabled collider with a face) outside the panel whose rectangle
    /// meets the panel's: it draws at a lower order, and a touch on the part the panel covers
    /// does not reach it. Returns how many such controls there were.
    int ExpectCovered(const SceneObject& panel, const std::string& where) {
        const std::optional<Rect> cover = RectOf(panel);
        if (!cover) {
            ADD_FAILURE() << where << ": " << panel.name() << " is not on screen";
            return 0;
        }
        const int panelOrder = ModalPanel::OrderOf(panel);
        EXPECT_GT(panelOrder, 0) << where;
        int covered = 0;
        for (const auto& object : world->objects()) {
            const SceneObject& o = *object;
            const Collider* touch = o.GetComponent<Collider>();
            if (!o.activeInHierarchy() || !touch || !touch->enabled() || Inside(o, panel)) continue;
            Camera* cam = nullptr;
            const std::optional<Rect> r = RectOf(o, &cam);
            if (!r || !cam || !cam->orthographic) continue;
            const float x0 = std::max(r->x, cover->x), x1 = std::min(r->xMax(), cover->xMax());
            const float y0 = std::max(r->y, cover->y), y1 = std::min(r->yMax(), cover->yMax());
            if (x1 - x0 < 2 || y1 - y0 < 2) continue;
            ++covered;
            EXPECT_LT(ModalPanel::OrderOf(o), panelOrder) << where << ": " << o.name() << " is drawn over " << panel.name();
            EXPECT_NE(HitAt(cam, {(x0 + x1) / 2, (y0 + y1) / 2}), touch)
                << where << ": " << o.name() << " takes a touch through " << panel.name();
        }
        return covered;
    }
};

TEST_F(PanelsOverControls, ABriefingCoversTheMachineButtonsAndThePauseMenuCoversTheBriefing) {
    world->SetScreenSize(1280, 720);
    Load("Level3");
    Tap("PlayButton");
    Seconds(0.5f);
    SceneObject& briefing = Object("TaskStartMenu1");
    ASSERT_TRUE(briefing.activeInHierarchy());
    for (const auto& o : world->objects())
        if (o->name() == "SwitchMachineButton") o->SetActive(true);
    Seconds(0.05f);
    EXPECT_GE(ExpectCovered(briefing, "the briefing"), 1) << "the crane / drive switch lies under the briefing";

    // Its own button still takes the touch: the panel is no wall to itself.
    SceneObject& ok = Object("CloseBriefing1");
    Camera* cam = nullptr;
    const std::optional<Rect> okRect = RectOf(ok, &cam);
    ASSERT_TRUE(okRect && cam);
    EXPECT_EQ(HitAt(cam, okRect->center()), ok.GetComponent<Collider>());

    // Paused during the briefing: the pause menu lies over the briefing, its OK button too.
    Tap("PauseButton");
    SceneObject& pause = Object("PauseMenu");
    ASSERT_TRUE(pause.activeInHierarchy());
    ASSERT_TRUE(briefing.activeInHierarchy());
    EXPECT_LT(ModalPanel::OrderOf(briefing), ModalPanel::OrderOf(pause));
    EXPECT_GE(ExpectCovered(pause, "the pause menu"), 1);
    EXPECT_NE(HitAt(cam, okRect->center()), ok.GetComponent<Collider>());

    // Closed, the panels cover nothing: the switch takes touches again.
    pause.SetActive(false);
    briefing.SetActive(false);
    Seconds(0.05f);
    SceneObject& toggle = Object("SwitchMachineButton");
    Camera* toggleCam = nullptr;
    const std::optional<Rect> t = RectOf(toggle, &toggleCam);
    ASSERT_TRUE(t && toggleCam);
    EXPECT_EQ(HitAt(toggleCam, t->center()), toggle.GetComponent<Collider>());
}

} // namespace
} // namespace gw
