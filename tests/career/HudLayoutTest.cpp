// The driving screen is one layout in every level and in the free mode, on a 16:9 screen, a
// 4:3 tablet and a 19.5:9 phone: the fuel gauge, the balance, the pause button and the
// options button in the top bar, the mini-map's square at the top right, and no button,
// gauge, count or open options menu outside the screen or over another, or under the map.
// Their texts, measured with the interface font, stay inside the screen too, and a label
// lies over no other control's label or face.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Utf8.h"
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
    const SceneObject* owner = nullptr;  ///< a text's control: itself when it belongs to none
    std::optional<Rect> plate;           ///< a text's own face, if it has one
};

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.xMax() <= outer.xMax() + 1 && inner.yMax() <= outer.yMax() + 1;
}

/// Whether `inner` is `outer` or lies inside it.
bool Within(const SceneObject* inner, const SceneObject* outer) {
    for (const Transform* t = inner ? &inner->transform() : nullptr; t; t = t->parent())
        if (&t->sceneObject() == outer) return true;
    return false;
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
    /// Whether the camera draws the point at all: an object parked far outside its view (a
    /// vehicle's controls while another one is driven) is not on this screen.
    static bool NearView(Camera& cam, Vector3 p) {
        const Vector3 v = cam.WorldToViewportPoint(p);
        return v.x > -0.5f && v.x < 1.5f && v.y > -0.5f && v.y < 1.5f;
    }
    std::optional<Rect> OnScreen(const SceneObject& o) {
        const Renderer* face = o.GetComponent<Renderer>();
        Camera* cam = InterfaceCamera(o);
        if (!face || !cam || !face->enabled() || !NearView(*cam, face->bounds().center)) return std::nullopt;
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
            if (auto r = OnScreen(o)) out.push_back({o.name(), *r, &o, &o, std::nullopt});
        }
        return out;
    }
    /// The object a text labels: the nearest of it and its parents that takes touches or is
    /// a readout; the text itself when none is (a machine's title).
    const SceneObject* OwnerOf(const SceneObject& text) {
        for (const Transform* t = &text.transform(); t; t = t->parent()) {
            const SceneObject& o = t->sceneObject();
            const Collider* touch = o.GetComponent<Collider>();
            const bool readout = std::find(std::begin(kReadouts), std::end(kReadouts), o.name()) != std::end(kReadouts);
            if (readout || (touch && touch->enabled() && o.GetComponent<Renderer>())) return &o;
        }
        return &text;
    }
    /// The block of a text mesh in its own plane (world units before its transform), laid out
    /// as the renderer lays it out: the widest line, ascent to descent, its anchor at the
    /// origin; key hints shown, the wider form.
    static bool LocalBlock(UiFont& font, const TextMesh& mesh, Vector2& min, Vector2& max) {
        std::string scratch;
        const std::string_view text = TextMesh::Shown(mesh.text, true, scratch);
        if (text.empty()) return false;
        const float em = mesh.characterSize * float(mesh.fontSize) / 100.0f;
        float width = 0, line = 0;
        int lines = 1;
        char32_t previous = 0;
        for (size_t pos = 0; pos < text.size();) {
            const char32_t c = NextCodePoint(text, pos);
            if (c == U'\n') {
                width = std::max(width, line);
                line = 0, previous = 0, ++lines;
                continue;
            }
            if (previous) line += font.Kerning(previous, c);
            line += font.Advance(c);
            previous = c;
        }
        width = std::max(width, line) * em;
        const float height = (font.ascent() - font.descent()) * em + mesh.lineHeight() * float(lines - 1);
        const float ax = (int(mesh.anchor) % 3) * 0.5f, ay = 1 - (int(mesh.anchor) / 3) * 0.5f;
        min = {-ax * width, -ay * height};
        max = {min.x + width, min.y + height};
        return true;
    }
    /// Every text showing on the interface layers, with the control it labels.
    std::vector<Placed> Texts() {
        std::vector<Placed> out;
        UiFont* font = world->system<UiSystem>().font();
        if (!font) {
            ADD_FAILURE() << "no interface font";
            return out;
        }
        for (const auto& object : world->objects()) {
            const SceneObject& o = *object;
            const TextMesh* mesh = o.GetComponent<TextMesh>();
            if (!o.activeInHierarchy() || !mesh || !mesh->enabled() || mesh->color.a < 0.05f) continue;
            Camera* cam = InterfaceCamera(o);
            Vector2 lo, hi;
            if (!cam || !NearView(*cam, o.transform().position()) || !LocalBlock(*font, *mesh, lo, hi)) continue;
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            const Transform& t = o.transform();
            for (Vector2 c : {lo, hi, Vector2{lo.x, hi.y}, Vector2{hi.x, lo.y}}) {
                const Vector3 p = cam->WorldToScreenPoint(t.TransformPoint({c.x, c.y, 0}));
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            out.push_back({o.name() + " \"" + mesh->text + "\"", {x0, y0, x1 - x0, y1 - y0}, &o, OwnerOf(o), std::nullopt});
            // A label on a plate of its own (a pad's title): the plate stays on screen too.
            if (auto plate = OnScreen(o)) out.back().plate = *plate;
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
                // A control inside another (a pad's thumb) is part of it.
                if (!Within(shown[i].object, shown[j].object) && !Within(shown[j].object, shown[i].object)) {
                    EXPECT_FALSE(Overlap(shown[i].rect, shown[j].rect))
                        << where << ": " << shown[i].name << " " << Describe(shown[i].rect) << " and " << shown[j].name << " "
                        << Describe(shown[j].rect) << " overlap";
                }
        // The labels: inside the screen, and over no other control's label or face. A text
        // that lies wholly on a face that is not its control's (a gauge's name on its frame)
        // labels that face.
        std::vector<Placed> texts = Texts();
        for (Placed& t : texts) {
            EXPECT_TRUE(Contains(screen, t.rect)) << where << ": the text " << t.name << " at " << Describe(t.rect) << " leaves the screen";
            if (t.plate) {
                EXPECT_TRUE(Contains(screen, *t.plate))
                    << where << ": the plate of " << t.name << " at " << Describe(*t.plate) << " leaves the screen";
            }
            if (t.owner != t.object) {
                // A gauge's or a count's text stays on its strip.
                const bool readout = std::find(std::begin(kReadouts), std::end(kReadouts), t.owner->name()) != std::end(kReadouts);
                for (const Placed& p : shown)
                    if (readout && p.object == t.owner) {
                        EXPECT_TRUE(Contains(p.rect, t.rect))
                            << where << ": the text " << t.name << " " << Describe(t.rect) << " runs off " << p.name << " " << Describe(p.rect);
                    }
                continue;
            }
            for (const Placed& p : shown)
                if (Contains(p.rect, t.rect)) t.owner = p.object;
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (texts[i].owner != texts[j].owner) {
                    EXPECT_FALSE(Overlap(texts[i].rect, texts[j].rect))
                        << where << ": the texts " << texts[i].name << " " << Describe(texts[i].rect) << " and " << texts[j].name
                        << " " << Describe(texts[j].rect) << " overlap";
                }
            for (const Placed& p : shown)
                if (!Within(texts[i].object, p.object) && !Within(p.object, texts[i].owner) && p.object != texts[i].owner) {
                    EXPECT_FALSE(Overlap(texts[i].rect, p.rect))
                        << where << ": the text " << texts[i].name << " " << Describe(texts[i].rect) << " lies over " << p.name
                        << " " << Describe(p.rect);
                }
        }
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

// A 19.5:9 phone keeps the corner groups in its corners: the top bar and the steering wheel
// as far from the left edge, the pedals as far from the right edge as on a 16:9 screen; its
// pause menu's backdrop covers the whole screen.
TEST_F(HudLayout, OnAWidePhoneTheCornerGroupsKeepToTheCorners) {
    struct Edges {
        float fuelLeft, wheelLeft, gasRight;
    };
    auto edges = [&](Shape s) {
        world->SetScreenSize(s.w, s.h);
        StartLevel("Level1");
        Edges e{-1, -1, -1};
        for (const Placed& p : Controls()) {
            if (p.name == "FuelGaugeFrame") e.fuelLeft = p.rect.x;
            if (p.name == "GasPedal") e.gasRight = float(s.w) - p.rect.xMax();
        }
        // The wheel's face is its children's: its centre stands for it.
        SceneObject& wheel = Object("SteeringWheelControl");
        if (Camera* cam = InterfaceCamera(wheel)) e.wheelLeft = cam->WorldToScreenPoint(wheel.transform().position()).x;
        return e;
    };
    const Edges wide = edges({1920, 1080}), phone = edges({2340, 1080});
    ASSERT_GE(wide.fuelLeft, 0);
    ASSERT_GE(wide.gasRight, 0);
    ASSERT_GE(wide.wheelLeft, 0);
    EXPECT_NEAR(phone.fuelLeft, wide.fuelLeft, 2) << "the top bar";
    EXPECT_NEAR(phone.gasRight, wide.gasRight, 2) << "the pedals";
    EXPECT_NEAR(phone.wheelLeft, wide.wheelLeft, 2) << "the steering wheel";

    Tap("PauseButton");
    SceneObject& pause = Object("PauseMenu");
    ASSERT_TRUE(pause.activeInHierarchy());
    Camera* cam = InterfaceCamera(pause);
    ASSERT_NE(cam, nullptr);
    const Bounds b = pause.GetComponent<Renderer>()->bounds();
    const Vector3 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
    EXPECT_LE(std::min(lo.x, hi.x), 0) << "the backdrop leaves the left edge uncovered";
    EXPECT_GE(std::max(lo.x, hi.x), 2340) << "the backdrop leaves the right edge uncovered";
}

// On a phone (844 × 390 CSS pixels at three device pixels each, a fingertip of 48 CSS
// pixels) the small controls are drawn at least 44 CSS pixels across and the layout stays
// clear; a desktop browser's 16:9 screen, with the same fingertip, keeps the layout's sizes.
TEST_F(HudLayout, OnAPhoneTheSmallControlsAreDrawnAFingertipWide) {
    const char* const small[] = {"PauseButton", "OptionsButton", "GearLever", "HornButton"};
    auto sizes = [&](Shape s, float fingertip, bool freeMode) {
        world->SetScreenSize(s.w, s.h);
        world->input().SetFingertipPixels(fingertip);
        if (freeMode) StartFreeMode();
        else StartLevel("Level1");
        Seconds(0.1f);
        std::vector<Rect> out;
        const std::vector<Placed> shown = Controls();
        for (const char* name : small) {
            auto it = std::find_if(shown.begin(), shown.end(), [&](const Placed& p) { return p.name == name; });
            if (it == shown.end()) {
                if (!freeMode || std::string(name) != "HornButton") ADD_FAILURE() << name << " is not showing";
                out.push_back({});
            } else {
                out.push_back(it->rect);
            }
        }
        return out;
    };
    const Shape phone{2532, 1170};
    const float fingertip = 48 * 3;
    for (bool freeMode : {false, true}) {
        const std::string where = freeMode ? "FreeMode" : "Level1";
        const std::vector<Rect> grown = sizes(phone, fingertip, freeMode);
        for (size_t i = 0; i < grown.size(); ++i) {
            if (grown[i].width == 0) continue;
            EXPECT_GE(std::min(grown[i].width, grown[i].height), 44 * 3 - 1) << where << ": " << small[i] << " " << Describe(grown[i]);
        }
        ExpectClearLayout(where + " on a phone", {"PauseButton", "OptionsButton", "GearLever"});
        // What hangs from a grown control keeps its place: the balance under the fuel gauge.
        auto leftOf = [&](const char* name) {
            for (const Placed& p : Controls())
                if (p.name == name) return p.rect.x;
            ADD_FAILURE() << where << ": no " << name;
            return 0.0f;
        };
        const float phoneOffset = leftOf("HudMoney") - leftOf("FuelGaugeFrame");

        const std::vector<Rect> asLaidOut = sizes({1920, 1080}, 0, freeMode);
        EXPECT_NEAR(phoneOffset, (leftOf("HudMoney") - leftOf("FuelGaugeFrame")) * phone.h / 1080, 2)
            << where << ": the balance left its place under the fuel gauge";
        const std::vector<Rect> inABrowser = sizes({1920, 1080}, 48, freeMode);
        for (size_t i = 0; i < asLaidOut.size(); ++i) {
            EXPECT_NEAR(inABrowser[i].width, asLaidOut[i].width, 0.5f) << where << ": " << small[i];
            EXPECT_NEAR(inABrowser[i].height, asLaidOut[i].height, 0.5f) << where << ": " << small[i];
        }
    }
    world->input().SetFingertipPixels(0);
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

// The other levels' first tasks: Level2's tower crane (no fuel), Level4's excavator and
// Level6's recovery truck keep every control, count and label on screen and apart.
TEST_F(HudLayout, TheOtherLevelsKeepTheirControlsAndLabelsApart) {
    for (Shape s : kShapes) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        for (const char* level : {"Level2", "Level4", "Level6"}) {
            world->SetScreenSize(s.w, s.h);
            StartLevel(level);
            ExpectClearLayout(std::string(level) + " " + size, {"PauseButton"});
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
