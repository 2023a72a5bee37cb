// The state dump lists a scene's objects in the order of its hierarchy, so that a scene
// composed of a base scene and templates dumps exactly as the same objects written out in one
// file: what the pinned scene states (tests/content/scene-states.sh) rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/StateDump.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

class StateDumpOrder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gw-state-dump-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        fs::remove_all(dir);
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    /// The dumped objects of a scene just loaded (the scene's name left out).
    nlohmann::json Objects(const std::string& scene) {
        World world(WorldConfig{.contentDir = dir, .dataDir = dir / "data", .language = "en"});
        std::string error;
        EXPECT_TRUE(world.scenes().LoadSceneNow(scene, &error)) << error;
        return StateDump::Of(world)["objects"];
    }
    fs::path dir;
};

TEST_F(StateDumpOrder, AComposedSceneDumpsAsTheSameObjectsWrittenFlat) {
    // One file: a level with its sun, and a rig whose arm sits between its cab and its wheels.
    Write("scenes/Flat.json", R"({"objects": [
        {"id": 1, "name": "Level"},
        {"id": 2, "name": "Sun", "parent": 1, "rotation": [50, 0, 0], "components": [{"type": "Light", "fields": {"intensity": 0.8}}]},
        {"id": 3, "name": "Rig", "parent": 1, "position": [0, 0, 5]},
        {"id": 4, "name": "Cab", "parent": 3, "position": [0, 2, 1]},
        {"id": 5, "name": "Arm", "parent": 3, "position": [0, 3, 0]},
        {"id": 6, "name": "Wheels", "parent": 3},
        {"id": 7, "name": "Wheel", "parent": 6, "position": [1, 0, 0]}
    ]})");
    // The same objects from a base scene, a template whose root is another template's instance,
    // overrides by path and by id, and an added object placed by its index.
    Write("scenes/Base.json", R"({"objects": [
        {"id": 1, "name": "Base"},
        {"id": 2, "name": "Sun", "parent": 1, "components": [{"type": "Light", "fields": {"intensity": 1}}]}
    ]})");
    Write("templates/Chassis.json", R"({"objects": [
        {"id": 1, "name": "Chassis"},
        {"id": 2, "name": "Cab", "parent": 1, "position": [0, 2, 1]},
        {"id": 3, "name": "Wheels", "parent": 1},
        {"id": 4, "name": "Wheel", "parent": 3, "position": [1, 0, 0]}
    ]})");
    Write("templates/Machine.json", R"({"objects": [
        {"id": 1, "name": "Rig", "template": "Chassis"},
        {"id": 5, "name": "Arm", "parent": 1, "index": 1, "position": [0, 3, 0]}
    ]})");
    Write("scenes/Composed.json", R"({"base": "Base",
        "overrides": [{"path": "Base", "name": "Level"}, {"path": "Base/Sun", "rotation": [50, 0, 0], "components": {"Light": {"intensity": 0.8}}}],
        "objects": [{"id": 3, "template": "Machine", "parent": 1, "position": [0, 0, 5]}]})");
    const nlohmann::json flat = Objects("Flat");
    ASSERT_EQ(flat.size(), 7u);
    EXPECT_EQ(flat[4]["path"], "Level/Rig/Arm") << "the hierarchy's order: the arm before the wheels";
    EXPECT_EQ(Objects("Composed").dump(), flat.dump()) << "created in another order, dumped the same";
}

} // namespace
} // namespace gw
