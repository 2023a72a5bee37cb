// The driving screen is one layout in every level and in the free mode, on a 16:9 screen, a
// 4:3 tablet and a 19.5:9 phone: the fuel gauge, the balance, the pause button and the
// options button in the top bar, the mini-map's square at the top right, and no button,
// gauge, count or open options menu outside the screen or over another, or under the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "world/MiniMap6.h"

namespace gw {
namespace {

struct Shape {
    int w, h;
};
constexpr Shape kShapes[] = {{1920, 1080}, {1440, 1080}, {2340, 1080}};

/// Readouts that take no touch but must stay readable: drawn clear of every control (the
/// gauges of the top bar and a task's count or fill bar under it).
const char* const kReadouts[] = {"FuelGaugeFrame", "HudMoney", "FillBarBack", "LoadsCount", "RolledCount", "CargoCountBacking"};

struct Placed {
    std::string name;
    Rect rect;  ///< pixels from the bottom-left
    const SceneObject* object = nullptr;
};

/// A pad's thumb lies on its pad by design: a control over its own parent is no overlap.
bool OnItsOwnPad(const Placed& a, const Placed& b) {
    return a.object->transform().parent() == &b.object->transform() || b.object->transform().parent() == &a.object->transform();
}

bool Overlap(const Rect& a, const Rect& b) {
    // A pixel of touching edges is not an overlap.
    return a.x + 1 < b.xMax() && b.x + 1 < a.xMax() && a.y + 1 < b.yMax() && b.y + 1 < a.yMax();
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height));
}

class HudLayout : public careertest::LevelRun {
protected:
    HudLayout() : LevelRun("hud-layout") {}

    /// The interface camera that draws the object: an orthographic overlay that draws its
    /// layer and has it between its near and far planes (each vehicle has its own), and
    /// within a screen's width and height of its view (a parked vehicle's controls keep
    /// their place in front of its own, unused overlay, far from the driven one's).
    Camera* InterfaceCamera(const SceneObject& o) {
        const float w = float(world->screenWidth()), h = float(world->screenHeight());
        for (Camera* c : Camera::allCameras(*world)) {
            if (!c->orthographic || c->clearFlags != CameraClearFlags::DepthOnly || !c->Draws(o.layer())) continue;
            const Vector3 at = c->WorldToScreenPoint(o.transform().position());
            if (at.z >= c->nearClipPlane && at.z <= c->farClipPlane && at.x > -w && at.x < 2 * w && at.y > -h && at.y < 2 * h)
                return c;
        }
        return nullptr;
    }
    std::optional<Rect> OnScreen(const SceneObject& o) {
        const Renderer* face = o.GetComponent<Renderer>();
        Camera* cam = InterfaceCamera(o);
        if (!face || !cam || !face->enabled()) return std::nullopt;
        const Bounds b = face->bounds();
        const Vector3 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
        return Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    }
    /// Every button (a collider with a face) and readout showing on the interface layers.
    std::vector<Placed> Controls() {
        std::vector<Placed> out;
        for (const auto& object : world->objects()) {
            const SceneObject& o = *object;
            if (!o.activeInHierarchy()) continue;
            const bool readout = std::find(std::begin(kReadouts), std::end(kReadouts), o.name()) != std::end(kReadouts);
            const Collider* touch = o.GetComponent<Collider>();
            if (!readout && !(touch && touch->enabled())) continue;
            if (auto r = OnScreen(o)) out.push_back({o.name(), *r, &o});
        }
        return out;
    }
    Rect Screen() const { return {0, 0, float(world->screenWidth()), float(world->screenHeight())}; }

    /// Where a one-line centred text shows: a line high and, with the font's glyphs at most
    /// about 0.6 of a line wide, no wider than that per character (enough to find a title
    /// written over a strip or a button).
    std::optional<Rect> TextOnScreen(const SceneObject& o) {
        const TextMesh* text = o.GetComponent<TextMesh>();
        Camera* cam = InterfaceCamera(o);
        if (!text || !cam || !text->enabled()) return std::nullopt;
        const Vector3 centre = o.transform().position();
        const float line = text->lineHeight() * o.transform().lossyScale().y;
        const float half = 0.3f * line * float(text->text.size());
        const Vector3 lo = cam->WorldToScreenPoint(centre - Vector3{half, line / 2, 0});
        const Vector3 hi = cam->WorldToScreenPoint(centre + Vector3{half, line / 2, 0});
        return Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    }
    /// The working machine's title (its ArmModeLabel) is on the screen and clear of every
    /// control and readout, the fill bars and counts under the top bar included.
    void ExpectTitleClear(const std::string& where) {
        SceneObject* title = nullptr;
        for (const auto& o : world->objects())
            if (o->name() == "ArmModeLabel" && o->activeInHierarchy()) title = o.get();
        ASSERT_NE(title, nullptr) << where << ": no machine title showing";
        const std::optional<Rect> r = TextOnScreen(*title);
        ASSERT_TRUE(r) << where << ": the title is drawn by no interface camera";
        const Rect screen = Screen();
        EXPECT_TRUE(r->x >= 0 && r->y >= 0 && r->xMax() <= screen.width && r->yMax() <= screen.height)
            << where << ": the title at " << Describe(*r) << " leaves the screen";
        for (const Placed& p : Controls())
            EXPECT_FALSE(Overlap(*r, p.rect)) << where << ": the title " << Describe(*r) << " runs into " << p.name << " "
                                              << Describe(p.rect);
    }

    /// Checks what shows now: inside the screen, nothing over another, nothing under the map.
    void ExpectClearLayout(const std::string& where, const std::vector<std::string>& mustShow) {
        const std::vector<Placed> shown = Controls();
        for (const std::string& name : mustShow)
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const Placed& p) { return p.name == name; }))
                << where << ": " << name << " is not showing";
        const Rect screen = Screen();
        for (const Placed& p : shown) {
            EXPECT_TRUE(p.rect.x >= -1 && p.rect.y >= -1 && p.rect.xMax() <= screen.width + 1 && p.rect.yMax() <= screen.height + 1)
                << where << ": " << p.name << " at " << Describe(p.rect) << " leaves the screen";
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(Overlap(shown[i].rect, shown[j].rect) && !OnItsOwnPad(shown[i], shown[j]))
                    << where << ": " << shown[i].name << " " << Describe(shown[i].rect) << " and " << shown[j].name << " "
                    << Describe(shown[j].rect) << " overlap";
        if (SceneObject* map = world->Find("MiniMap"); map && map->activeInHierarchy()) {
            const Rect v = MiniMap6::Viewport(int(screen.width), int(screen.height));
            const Rect square{v.x * screen.width, v.y * screen.height, v.width * screen.width, v.height * screen.height};
            for (const Placed& p : shown)
                EXPECT_FALSE(Overlap(p.rect, square)) << where << ": " << p.name << " " << Describe(p.rect) << " is under the map";
        }
    }
    /// The top bar: the pause button right of the fuel gauge and the balance, the options
    /// button right of the pause button, all at one height, in the same place everywhere.
    void ExpectTopBar(const std::string& where, std::vector<Rect>& seen) {
        const auto find = [&](const char* name) {
            for (const Placed& p : Controls())
                if (p.name == name) return p.rect;
            ADD_FAILURE() << where << ": no " << name;
            return Rect{};
        };
        const Rect fuel = find("FuelGaugeFrame"), money = find("HudMoney"), pause = find("PauseButton"),
                   options = find("OptionsButton");
        EXPECT_LT(fuel.xMax(), pause.x) << where;
        EXPECT_LT(money.yMax(), fuel.y + 1) << where << ": the balance under the fuel gauge";
        EXPECT_LT(pause.xMax(), options.x) << where;
        EXPECT_NEAR(pause.center().y, options.center().y, 0.02f * Screen().height) << where;
        for (const Rect& r : {fuel, money, pause, options}) seen.push_back(r);
    }

    void StartLevel(const char* scene) {
        Load(scene);
        Tap("PlayButton");
        Seconds(6);  // the briefing closes by itself after 5 seconds
    }
    void StartFreeMode() {
        world->prefs().SetInt("FreeMode", 1);  // the yard has been opened before: no tutorial
        Load("FreeMode");
        Seconds(0.5f);
    }
    void OpenOptions() {
        Tap("OptionsButton");
        Seconds(0.1f);
    }
};

// The truck in Level1 and in the free mode: the same top bar, in the same pixels, on
// every shape of screen, with the options menu open too.
TEST_F(HudLayout, TheTruckHasOneTopBarInTheLevelsAndTheFreeMode) {
    for (Shape s : kShapes) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        std::vector<Rect> level, yard;
        world->SetScreenSize(s.w, s.h);
        StartLevel("Level1");
        ASSERT_TRUE(Object("MiniMap").activeInHierarchy()) << size;
        ExpectClearLayout("Level1 " + size, {"PauseButton", "OptionsButton", "FuelGaugeFrame", "HudMoney", "GasPedal"});
        ExpectTopBar("Level1 " + size, level);
        OpenOptions();
        ExpectClearLayout("Level1 options " + size, {"CameraButton", "HeadLightsButton", "BeaconButton"});

        world->SetScreenSize(s.w, s.h);
        StartFreeMode();
        ExpectClearLayout("FreeMode " + size, {"PauseButton", "OptionsButton", "FuelGaugeFrame", "HudMoney", "GasPedal"});
        ExpectTopBar("FreeMode " + size, yard);
        OpenOptions();
        ExpectClearLayout("FreeMode options " + size, {"CameraButton", "HeadLightsButton", "BeaconButton"});

        ASSERT_EQ(level.size(), yard.size());
        for (size_t i = 0; i < level.size(); ++i) {
            EXPECT_NEAR(level[i].x, yard[i].x, 1) << size << " element " << i;
            EXPECT_NEAR(level[i].y, yard[i].y, 1) << size << " element " << i;
        }
    }
}

// The machines keep the truck's top bar; Level3's crane truck with its options menu open
// leaves the crane / drive switch free, and Level5's mixer its pour controls. Level4's
// excavator at work: its drive / arm switch beside its pads, clear of them, the fill bar and
// the title, and the title clear of the fill bar.
TEST_F(HudLayout, TheMachinesKeepTheTopBarAndTheirMenusCoverNoControl) {
    for (Shape s : kShapes) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        for (const char* level : {"Level3", "Level4", "Level5"}) {
            std::vector<Rect> bar;
            world->SetScreenSize(s.w, s.h);
            StartLevel(level);
            const std::string where = std::string(level) + " " + size;
            // The crane / drive switch shows in the lifting tasks, with the same top bar.
            // At work the excavator's top bar keeps the pause button and the balance only.
            std::vector<std::string> controls{"PauseButton", "HudMoney"};
            if (std::string(level) != "Level4") controls.insert(controls.end(), {"OptionsButton", "FuelGaugeFrame"});
            if (std::string(level) == "Level3") {
                for (const auto& o : world->objects())
                    if (o->name() == "SwitchMachineButton") o->SetActive(true);
                controls.push_back("SwitchMachineButton");
            }
            if (std::string(level) == "Level5") controls.push_back("FillBarBack");
            if (std::string(level) == "Level4") {
                Tap("SwitchMachineButton");  // from driving the excavator to its arm
                Seconds(0.5f);
                for (const char* name : {"SwitchMachineButton", "FillBarBack", "FourBL_SlewBoom", "FourBR_StickBucket"})
                    controls.push_back(name);
                ExpectTitleClear(where);
            }
            ExpectClearLayout(where, controls);
            if (std::string(level) == "Level4") {
                // Beside the left pad, where a thumb reaches it: above the pad and in its column.
                const auto rectOf = [&](const char* name) {
                    for (const Placed& p : Controls())
                        if (p.name == name) return p.rect;
                    return Rect{};
                };
                const Rect button = rectOf("SwitchMachineButton"), pad = rectOf("FourBL_SlewBoom");
                const std::optional<Rect> padTitle = OnScreen(Object("SlewBoomTitle"));
                ASSERT_TRUE(padTitle) << where;
                EXPECT_GT(button.y, padTitle->yMax()) << where << ": the switch is not above the pad and its title";
                EXPECT_LT(button.center().x, pad.xMax()) << where << ": the switch is not over the pad's column";
                EXPECT_LT(button.center().y, 0.6f * Screen().height) << where << ": the switch is out of a thumb's reach";
                continue;  // the excavator at work has no options button
            }
            ExpectTopBar(where, bar);
            OpenOptions();
            controls.push_back("CameraButton");
            ExpectClearLayout(where + " options", controls);
        }
    }
}

// Each level's first task opens on the mini-map (Level4's starts in the excavator, not the
// dumper that carries the map in the later tasks), and the legend under it names every
// kind of marker the map draws: the player, the task's target and the green fuel pump.
TEST_F(HudLayout, EveryLevelStartsOnTheMapAndItsLegendNamesEveryMarker) {
    world->SetScreenSize(1920, 1080);
    for (const char* level : {"Level1", "Level3", "Level4", "Level5", "Level6"}) {
        SCOPED_TRACE(level);
        StartLevel(level);
        EXPECT_TRUE(Object("MiniMap").activeInHierarchy()) << level << ": no mini-map in the first task";
        EXPECT_TRUE(Object("MiniMapLegend").activeInHierarchy()) << level;
    }
    // The fuel pump's square and its legend icon: one colour, and a word beside the icon.
    const Renderer* pump = Object("MapIconFuel").GetComponent<Renderer>();
    const Renderer* icon = Object("MiniMapLegendFuelIcon").GetComponent<Renderer>();
    ASSERT_TRUE(pump && icon);
    EXPECT_EQ(icon->material.emission(), pump->material.emission()) << "the legend's fuel icon is not the map's fuel colour";
    const TextMesh* word = Object("MiniMapLegendFuel").GetComponent<TextMesh>();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->text, "FUEL");
    // The three entries side by side inside the legend's strip, none over the next.
    const Rect strip = *OnScreen(Object("MiniMapLegend"));
    float lastRight = strip.x;
    for (const char* name : {"MiniMapLegendYouIcon", "MiniMapLegendTargetIcon", "MiniMapLegendFuelIcon"}) {
        const std::optional<Rect> r = OnScreen(Object(name));
        ASSERT_TRUE(r) << name;
        EXPECT_GT(r->x, lastRight) << name << " overlaps the entry before it";
        EXPECT_LT(r->xMax(), strip.xMax()) << name << " leaves the legend";
        lastRight = r->xMax();
    }
}

} // namespace
} // namespace gw
