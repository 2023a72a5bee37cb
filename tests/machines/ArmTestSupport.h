// Small arm scenes built in code: a controls camera looking along +z at bars on the plane
// z = 0 (1920 × 1080 screen, 108 pixels per unit), a machine object whose children are its
// parts, and a task that owns it. One physics step per frame.
#pragma once
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/VariableHolder6.h"
#include "machines/CraneClosedReport.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

/// A task as the dual-machine task will be: it owns a crane and waits for its report.
class ArmTestTask : public Component, public CraneClosedReport {
    GW_COMPONENT(ArmTestTask)
};

namespace armtest {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kStep = 0.02f;

/// One part of the machine and its bar. Bars named with an unknown anchor ("XX") stay
/// where they are put, so thumb offsets are exact.
struct Part {
    std::string bar = "HoriXX";
    int mode = 0;
    int axis = 0;
    float min = 0, max = 90;
    bool reversed = false;
    Vector3 barAt;         ///< world position of the bar (on z = 0)
    Vector3 startEuler;    ///< the part's local Euler angles at start
};

inline json Obj(int id, const std::string& name, int parent, json components = json::array()) {
    json o = {{"id", id}, {"name", name}, {"components", components}};
    if (parent) o["parent"] = parent;
    return o;
}

inline json Vec(Vector3 v) { return {v.x, v.y, v.z}; }

class ArmWorld : public ::testing::Test {
protected:
    static constexpr int kCam = 1, kFlags = 2, kMachine = 3, kControls = 4, kTask = 5;
    static int PartId(size_t i) { return 10 + static_cast<int>(i); }
    static int BarId(size_t i) { return 30 + static_cast<int>(i); }
    static int ThumbId(size_t i) { return 50 + static_cast<int>(i); }

    void SetUp() override {
        dir = fs::temp_directory_path() / ("gw-arm-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directory_symlink(fs::path(GW_SOURCE_DIR) / "content" / "sounds", dir / "sounds");
        config.contentDir = dir;
        config.dataDir = dir / "data";
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        world.reset();
        fs::remove_all(dir);
    }

    /// The camera, flags, controls parent and task; machine objects come from the test.
    json Base() {
        json cam = Obj(kCam, "ControlsCamera", 0,
                       {{{"type", "Camera"}, {"fields", {{"orthographic", true}, {"orthographicSize", 5}, {"nearClipPlane", 0.1},
                                                         {"farClipPlane", 20}, {"cullingMask", 32}}}}});
        cam["position"] = {0, 0, -5};
        json controls = Obj(kControls, "CraneControls", 0);
        controls["layer"] = 5;
        return {{"objects", {cam, Obj(kFlags, "InputFlags", 0, {{{"type", "VariableHolder6"}}}), controls,
                             Obj(kTask, "Task", 0, {{{"type", "ArmTestTask"}}})}}};
    }

    /// Adds parts and bars to the scene; the part objects are the machine's children after
    /// any it already has.
    static void AddParts(json& scene, const std::vector<Part>& parts) {
        for (size_t i = 0; i < parts.size(); ++i) {
            const Part& p = parts[i];
            json part = Obj(PartId(i), "Part" + std::to_string(i), kMachine,
                            {{{"type", "AudioSource"}, {"fields", {{"clip", "HydraulicWhine"}, {"loop", true}}}}});
            part["rotation"] = Vec(p.startEuler);
            json size = p.bar.starts_with("Vert") ? json{0.4, 2, 0.1} : p.bar.starts_with("Four") ? json{2, 2, 0.1} : json{2, 0.4, 0.1};
            json bar = Obj(BarId(i), p.bar, kControls, {{{"type", "Renderer"}, {"fields", {{"mesh", "box"}, {"size", size}}}}});
            bar["position"] = Vec(p.barAt);
            bar["layer"] = 5;
            json thumb = Obj(ThumbId(i), p.bar + "Thumb", BarId(i),
                             {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {0.4, 0.4, 0.1}}}}}});
            thumb["layer"] = 5;
            scene["objects"].push_back(part);
            scene["objects"].push_back(bar);
            scene["objects"].push_back(thumb);
        }
    }

    static json Refs(size_t n, int (*id)(size_t)) {
        json a = json::array();
        for (size_t i = 0; i < n; ++i) a.push_back({{"ref", id(i)}});
        return a;
    }

    /// The multi-joint controller's fields for these parts.
    static json MultiFields(const std::vector<Part>& parts) {
        json modes = json::array(), axes = json::array(), mins = json::array(), maxs = json::array(), rev = json::array();
        for (const Part& p : parts) {
            modes.push_back(p.mode);
            axes.push_back(p.axis);
            mins.push_back(p.min);
            maxs.push_back(p.max);
            rev.push_back(p.reversed);
        }
        return {{"VariableHolderScript", {{"ref", kFlags}}}, {"ControlsCam", {{"ref", kCam}}},
                {"CraneParts", Refs(parts.size(), PartId)}, {"CranePartsSound", Refs(parts.size(), PartId)},
                {"Bars", Refs(parts.size(), BarId)}, {"RotMovRop", modes}, {"CranePartAxis", axes},
                {"ItsMinLimit", mins}, {"ItsMaxLimit", maxs}, {"ChangeBarAxis", rev},
                {"CraneControlsObject", {{"ref", kControls}}}, {"ConnectedDualMachTaskScript", {{"ref", kTask}}}};
    }

    /// Writes and loads the scene; false (with the loader's message) when it is refused.
    bool Load(const json& scene, std::string* error = nullptr) {
        std::ofstream(dir / "scenes" / "Arm.json") << scene.dump();
        world = std::make_unique<World>(config);
        std::string why;
        bool ok = world->scenes().LoadSceneNow("Arm", &why);
        if (error) *error = why;
        else EXPECT_TRUE(ok) << why;
        if (ok) Frames(1);
        return ok;
    }

    SceneObject& Object(const std::string& name) {
        SceneObject* o = world->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    Transform& T(const std::string& name) { return Object(name).transform(); }
    VariableHolder6& Flags() { return *Object("InputFlags").GetComponent<VariableHolder6>(); }
    bool Reported() { return Object("Task").GetComponent<ArmTestTask>()->CraneIsClosedNow; }

    Vector2 Screen(Vector3 worldPoint) {
        Vector3 s = Object("ControlsCamera").GetComponent<Camera>()->WorldToScreenPoint(worldPoint);
        return {s.x, s.y};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kStep);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }
    /// A finger presses the thumb of a bar where it is.
    void Press(int finger, const std::string& thumb) {
        world->input().TouchBegan(finger, Screen(T(thumb).position()));
        Frames(1);
    }
    /// The held finger drags to a world point of the controls plane in short moves, so
    /// that its ray stays on the thumb it pulls (a thumb follows only while the ray hits).
    void DragTo(int finger, Vector3 to) {
        const Touch* t = world->input().FindTouch(finger);
        Vector3 from = Object("ControlsCamera").GetComponent<Camera>()->ScreenToWorldPoint({t->position.x, t->position.y, 5});
        from.z = to.z;
        int moves = static_cast<int>((to - from).magnitude() / 0.1f) + 1;
        for (int i = 1; i <= moves; ++i) {
            world->input().TouchMoved(finger, Screen(Vector3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moves))));
            Frames(1);
        }
    }
    void Lift(int finger) {
        const Touch* t = world->input().FindTouch(finger);
        world->input().TouchEnded(finger, t ? t->position : Vector2{});
        Frames(1);
    }
    /// Puts a held thumb at an exact world point (the finger alone could not hit fractions
    /// of a pixel), as its finger would leave it.
    void HoldThumbAt(const std::string& thumb, Vector3 at) { T(thumb).setPosition(at); }

    fs::path dir;
    WorldConfig config;
    std::unique_ptr<World> world;
};

} // namespace armtest
} // namespace gw
