// Rendering state as level data writes it (scene-file keys of cameras, renderers, lights and
// 3D text, with their errors) and as game code changes it (material colours, lighting).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Gives each test its own content directory on disk and sends scene text through the real loader,
// so the tests cover the whole path from JSON keys to component fields. A test builds its World
// from config and then calls Load, which writes the scene file and reports the loader's error.
class RenderSceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart, and the test name keeps tests within
        // one process apart, so no two share files.
        dir = fs::temp_directory_path() / ("gw-render-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an interrupted run left under the same name; a directory that doesn't
        // exist is not an error here.
        fs::remove_all(dir);
        // Creates the parent as well. It has to come before the write below, because an ofstream
        // doesn't create missing directories.
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"0": "Main"})";
        config.contentDir = dir;
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Loads a scene made of one object with the given components; returns the error, empty
    /// when it loaded.
    std::string Load(World& world, const std::string& components) {
        // The text goes between the brackets unchanged, so a caller can pass several
        // comma-separated components. Opening the file truncates it, so a second call replaces the
        // scene, and the temporary stream closes at the end of the statement, before the loader
        // reads the file.
        std::ofstream(dir / "scenes/Main.json")
            << R"({"objects": [{"id": 1, "name": "Thing", "components": [)" << components << "]}]}";
        std::string error;
        world.scenes().LoadSceneNow("Main", &error);
        return error;
    }

    fs::path dir;
    // Its contentDir is set only in SetUp, so each test constructs its World in its own body, not
    // as a fixture member.
    WorldConfig config;
};

// The values differ from the defaults checked in OmittedKeysKeepTheDefaults (field of view 40
// against 60, a cylinder against a box), so a key that the loader ignored would fail here.
TEST_F(RenderSceneFiles, EveryDocumentedKeyReachesItsField) {
    World world(config);
    std::string error = Load(world, R"(
        {"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 3, "fieldOfView": 40,
            "nearClipPlane": 0.1, "farClipPlane": 50, "rect": [0.5, 0, 0.5, 0.5], "cullingMask": 32,
            "depth": 2, "clearFlags": "depth", "backgroundColor": [0, 0, 0]}},
        {"type": "Renderer", "fields": {"mesh": "cylinder", "size": [2, 4, 2], "center": [0, 2, 0],
            "color": [1, 0, 0, 0.5], "emission": [0.34, 0.34, 0.34, 0], "castShadows": false,
            "receiveShadows": false}},
        {"type": "Light", "fields": {"type": "point", "color": [1, 0.9, 0.8], "intensity": 0.5,
            "range": 30, "shadows": true}},
        {"type": "TextMesh", "fields": {"text": "免费获取", "color": [1, 1, 0], "characterSize": 0.2,
            "fontSize": 48, "lineSpacing": 1.5, "anchor": "middleCenter", "alignment": "center"}})");
    // Stops the test on a failed load, since the lookups below are dereferenced without a null
    // check.
    ASSERT_EQ(error, "");
    SceneObject& o = *world.Find("Thing");

    const Camera& c = *o.GetComponent<Camera>();
    EXPECT_TRUE(c.orthographic);
    EXPECT_EQ(c.orthographicSize, 3);
    EXPECT_EQ(c.fieldOfView, 40);
    EXPECT_EQ(c.nearClipPlane, 0.1f);
    EXPECT_EQ(c.farClipPlane, 50);
    EXPECT_EQ(c.rect, (Rect{0.5f, 0, 0.5f, 0.5f}));
    // 32 is 1 << 5, so the camera draws layer 5 alone.
    EXPECT_EQ(c.cullingMask, 32u);
    EXPECT_EQ(c.depth, 2);
    EXPECT_EQ(c.clearFlags, CameraClearFlags::DepthOnly);
    EXPECT_EQ(c.backgroundColor, Color::black());

    const Renderer& r = *o.GetComponent<Renderer>();
    EXPECT_EQ(r.mesh, PrimitiveMesh::Cylinder);
    EXPECT_EQ(r.size, (Vector3{2, 4, 2}));
    EXPECT_EQ(r.center, (Vector3{0, 2, 0}));
    EXPECT_EQ(r.material.color, (Color{1, 0, 0, 0.5f}));
    // Emission has no field of its own on the renderer: the key ends up as a named colour in the
    // material.
    EXPECT_EQ(r.material.GetColor("_Emission"), (Color{0.34f, 0.34f, 0.34f, 0}));
    EXPECT_FALSE(r.castShadows);
    EXPECT_FALSE(r.receiveShadows);

    const Light& l = *o.GetComponent<Light>();
    EXPECT_EQ(l.type, LightType::Point);
    // The file gives three numbers, so alpha must come out the same as in a Color built from three
    // values.
    EXPECT_EQ(l.color, (Color{1, 0.9f, 0.8f}));
    EXPECT_EQ(l.intensity, 0.5f);
    EXPECT_EQ(l.range, 30);
    EXPECT_TRUE(l.shadows);

    const TextMesh& t = *o.GetComponent<TextMesh>();
    EXPECT_EQ(t.text, "免费获取");
    EXPECT_EQ(t.color, (Color{1, 1, 0}));
    EXPECT_EQ(t.characterSize, 0.2f);
    EXPECT_EQ(t.fontSize, 48);
    EXPECT_EQ(t.lineSpacing, 1.5f);
    EXPECT_EQ(t.anchor, TextAnchor::MiddleCenter);
    EXPECT_EQ(t.alignment, TextAlignment::Center);
}

// The components have no "fields" object at all, so its absence must be accepted too.
TEST_F(RenderSceneFiles, OmittedKeysKeepTheDefaults) {
    World world(config);
    ASSERT_EQ(Load(world, R"({"type": "Camera"}, {"type": "Renderer"}, {"type": "TextMesh"})"), "");
    SceneObject& o = *world.Find("Thing");
    const Camera& c = *o.GetComponent<Camera>();
    EXPECT_FALSE(c.orthographic);
    EXPECT_EQ(c.fieldOfView, 60);
    EXPECT_EQ(c.rect, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(c.cullingMask, 0xFFFFFFFFu) << "every layer";
    const Renderer& r = *o.GetComponent<Renderer>();
    EXPECT_EQ(r.mesh, PrimitiveMesh::Box);
    EXPECT_EQ(r.material.color, Color::white());
    EXPECT_EQ(r.material.emission(), Color::black());
    EXPECT_EQ(o.GetComponent<TextMesh>()->anchor, TextAnchor::UpperLeft);
}

// Each row pairs a refused component with fragments its error must contain. A value of the wrong
// form is expected to name the key as "Camera.rect" together with an accepted form, while an
// out-of-range number only needs the component and the field somewhere in the text.
TEST_F(RenderSceneFiles, BadValuesAreRefusedNamingTheField) {
    struct Case {
        const char* components;
        std::vector<std::string> mentions;
    } cases[] = {
        {R"({"type": "Renderer", "fields": {"mesh": "cube"}})", {"\"Thing\"", "Renderer.mesh", "\"box\""}},
        {R"({"type": "Renderer", "fields": {"mesh": "model"}})", {"Renderer", "model path"}},
        {R"({"type": "Renderer", "fields": {"size": [1, -1, 1]}})", {"Renderer", "size"}},
        {R"({"type": "Renderer", "fields": {"emission": "bright"}})", {"Renderer.emission", "[r, g, b]"}},
        {R"({"type": "Camera", "fields": {"rect": [0, 0, 1]}})", {"Camera.rect", "[x, y, width, height]"}},
        {R"({"type": "Camera", "fields": {"clearFlags": "skybox"}})", {"Camera.clearFlags", "\"depth\""}},
        {R"({"type": "Camera", "fields": {"nearClipPlane": 0}})", {"Camera", "nearClipPlane"}},
        {R"({"type": "Camera", "fields": {"nearClipPlane": 5, "farClipPlane": 2}})", {"Camera", "farClipPlane"}},
        {R"({"type": "Camera", "fields": {"fieldOfView": 180}})", {"Camera", "fieldOfView"}},
        {R"({"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 0}})", {"Camera", "orthographicSize"}},
        {R"({"type": "Camera", "fields": {"rect": [0, 0, -1, 1]}})", {"Camera", "rect"}},
        {R"({"type": "Light", "fields": {"type": "cone"}})", {"Light.type", "\"spot\""}},
        {R"({"type": "TextMesh", "fields": {"anchor": "middle"}})", {"TextMesh.anchor", "\"middleCenter\""}},
        {R"({"type": "TextMesh", "fields": {"fontSize": 0}})", {"TextMesh", "fontSize"}},
    };
    for (const auto& c : cases) {
        // A fresh World for each row keeps one failed load from affecting the next.
        World world(config);
        std::string error = Load(world, c.components);
        // A refused component must take its object with it: "Thing" may not remain half built.
        EXPECT_TRUE(world.objects().empty()) << c.components;
        for (const auto& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << "error \"" << error << "\" lacks " << m;
    }
}

TEST(RenderMaterial, NamedColoursAndTheMainColour) {
    Material m;
    EXPECT_EQ(m.GetColor("_Emission"), Color::black()) << "no emission until one is set";
    EXPECT_EQ(m.GetColor("_Tint"), Color::clear()) << "an unknown property reads as zero";
    // Checked after the reads above, so looking up an absent colour must not store it.
    EXPECT_FALSE(m.HasColor("_Emission"));
    // The day look's tree colour: 0.34 per channel as a byte, alpha 0.
    Color day{87 / 255.0f, 87 / 255.0f, 87 / 255.0f, 0};
    m.SetColor("_Emission", day);
    EXPECT_EQ(m.GetColor("_Emission"), day);
    EXPECT_TRUE(m.HasColor("_Emission"));
    m.SetColor("_Emission", Color::white());
    EXPECT_EQ(m.emission(), Color::white()) << "setting again replaces";
    EXPECT_EQ(m.colors().size(), 1u);
    // The alias works in both directions: a write by name lands in the field, and a write to the
    // field shows up when read by name. A separate copy under "_Color" would go stale.
    m.SetColor("_Color", Color::red());
    EXPECT_EQ(m.color, Color::red()) << "\"_Color\" is the main colour";
    m.color = Color::green();
    EXPECT_EQ(m.GetColor("_Color"), Color::green());
}

// If the two shared one default material, whitening A's emission would whiten B's as well.
TEST(RenderMaterial, EachRendererOwnsItsMaterial) {
    World world;
    auto& a = world.CreateObject("A").AddComponent<Renderer>();
    auto& b = world.CreateObject("B").AddComponent<Renderer>();
    a.material.SetColor("_Emission", Color::white());
    EXPECT_EQ(b.material.emission(), Color::black());
}

TEST(RenderLighting, ShadowQualityTakesOnlyTheStoredSettingValues) {
    World world;
    RenderSettings& rs = world.system<RenderSettings>();
    EXPECT_EQ(rs.shadowQuality, ShadowQuality::HardOnly);
    EXPECT_TRUE(rs.SetShadowQuality(0));
    EXPECT_EQ(rs.shadowQuality, ShadowQuality::Disabled);
    EXPECT_FALSE(rs.shadowsEnabled());
    // The refused values are tried while shadows are Disabled, so a fallback to the initial
    // HardOnly would be caught as well.
    EXPECT_FALSE(rs.SetShadowQuality(2)) << "any other value leaves the quality unchanged";
    EXPECT_FALSE(rs.SetShadowQuality(-1));
    EXPECT_EQ(rs.shadowQuality, ShadowQuality::Disabled);
    EXPECT_TRUE(rs.SetShadowQuality(1));
    EXPECT_EQ(rs.shadowQuality, ShadowQuality::HardOnly);
}

// Sun and Moon never set a type, so the test relies on a new Light being directional, and on its
// default intensity being above the moon's 0.2.
TEST(RenderLighting, LightsAreListedWhileSwitchedOnAndTheSunIsTheBrightestDirectional) {
    World world;
    SceneObject& sunObj = world.CreateObject("Sun");
    sunObj.transform().setEulerAngles({90, 0, 0});
    Light& sun = sunObj.AddComponent<Light>();
    Light& lamp = world.CreateObject("Lamp").AddComponent<Light>();
    lamp.type = LightType::Point;
    lamp.intensity = 5;
    Light& moon = world.CreateObject("Moon").AddComponent<Light>();
    moon.intensity = 0.2f;
    RenderSettings& rs = world.system<RenderSettings>();
    EXPECT_EQ(rs.lights().size(), 3u);
    EXPECT_EQ(rs.sun(), &sun) << "the point lamp is brighter but is not a sun";
    EXPECT_EQ(sun.direction(), Vector3::down()) << "pitched 90° it shines straight down";
    // The choice follows the current intensities: with 0 against 0.2 the moon takes over without a
    // frame being stepped.
    sun.intensity = 0;  // night
    EXPECT_EQ(rs.sun(), &moon);
    // Deactivating the object takes its light off the list at once, from three to two.
    moon.sceneObject().SetActive(false);
    EXPECT_EQ(rs.lights().size(), 2u);
    world.Destroy(lamp.sceneObject());
    // The destroyed lamp is checked only after a frame has run, unlike the deactivated moon.
    world.Step(1.0f / 60);
    // The sun is still listed at intensity 0, so being listed depends on being switched on and not
    // on brightness.
    EXPECT_EQ(rs.lights(), std::vector<Light*>{&sun});
}

} // namespace
} // namespace gw
