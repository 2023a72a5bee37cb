// A machine's options button sits in the top bar beside the pause button, left of the
// mini-map's square on every shape of screen: it stays where the template has it, and its
// menu with it, as the screen changes (wider than 16:9 both keep to the left edge), and a
// tap opens and closes the menu on the narrowest.
// Level5's cement mixer, driven from a fresh start.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "vehicles/PlayerCarOptions6.h"
#include "world/MiniMap6.h"

namespace gw {
namespace {

class OptionsBesideMap : public careertest::LevelRun {
protected:
    OptionsBesideMap() : LevelRun("options-map") {}

    /// Level5 on a w × h screen, up to the mixer driven in its first task.
    void DriveMixer(int w, int h) {
        world->SetScreenSize(w, h);
        Load("Level5");
        Tap("PlayButton");
        Seconds(1);
        Tap("CloseBriefing1");
        Seconds(0.5f);
    }
    /// The options of the vehicle whose button is showing.
    PlayerCarOptions6& Options() {
        SceneObject& button = Object("OptionsButton");
        for (PlayerCarOptions6* o : world->FindComponents<PlayerCarOptions6>())
            if (o->OptionsMenuButt == &button) return *o;
        ADD_FAILURE() << "no vehicle owns the button showing";
        return *world->FindComponent<PlayerCarOptions6>();
    }
    /// The button's face on screen, in pixels from the bottom-left.
    Rect ButtonOnScreen() {
        PlayerCarOptions6& options = Options();
        const Bounds b = options.OptionsMenuButt->GetComponent<Renderer>()->bounds();
        const Vector3 lo = options.ControlsCam->WorldToScreenPoint(b.min());
        const Vector3 hi = options.ControlsCam->WorldToScreenPoint(b.max());
        return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    }
    static Rect MapOnScreen(int w, int h) {
        const Rect r = MiniMap6::Viewport(w, h);
        return {r.x * w, r.y * h, r.width * w, r.height * h};
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }
};

TEST_F(OptionsBesideMap, TheButtonClearsTheMapOnEveryShapeOfScreenAndStillOpensItsMenu) {
    DriveMixer(1920, 1080);
    ASSERT_TRUE(Object("MiniMap").activeInHierarchy()) << "the first task shows the map";
    PlayerCarOptions6& options = Options();
    Transform& button = options.OptionsMenuButt->transform();
    Transform& menu = options.OptionsMenu->transform();
    const Vector3 authored = button.localPosition(), menuAuthored = menu.localPosition();
    const Rect wide = ButtonOnScreen();
    EXPECT_FALSE(Overlap(wide, MapOnScreen(1920, 1080)));

    struct Shape { int w, h; };
    for (Shape s : {Shape{1024, 768}, Shape{1680, 1050}, Shape{1280, 1024}, Shape{2340, 1080}, Shape{1920, 1080}}) {
        world->SetScreenSize(s.w, s.h);
        Seconds(0.05f);
        const Rect face = ButtonOnScreen(), map = MapOnScreen(s.w, s.h);
        EXPECT_FALSE(Overlap(face, map)) << s.w << "x" << s.h;
        EXPECT_LE(face.xMax(), map.x) << s.w << "x" << s.h;
        if (s.w * 9 <= s.h * 16) {
            EXPECT_NEAR((button.localPosition() - authored).magnitude(), 0, 1e-6f) << "the template's place, " << s.w << "x" << s.h;
            EXPECT_NEAR((menu.localPosition() - menuAuthored).magnitude(), 0, 1e-6f) << s.w << "x" << s.h;
        } else {
            // Wider than 16:9 the top bar keeps to the left edge (its menu follows as it opens).
            EXPECT_NEAR(face.x, wide.x, 1) << "as far from the left edge as on 16:9, " << s.w << "x" << s.h;
        }
    }

    world->SetScreenSize(1024, 768);
    Seconds(0.05f);
    Tap("OptionsButton");
    EXPECT_TRUE(options.OptionsMenu->activeSelf());
    Tap("OptionsButton");
    EXPECT_FALSE(options.OptionsMenu->activeSelf());
}

} // namespace
} // namespace gw
