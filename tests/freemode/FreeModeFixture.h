// The shipped free-mode scene run in-process on a data folder of its own: runs of the game
// (a new World on the same folder, the preferences saved between them as at quit), taps on
// named objects through the camera that draws them, and every problem logged.
#pragma once
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "freemode/TaskOrganizerFMode6.h"
#include "persist/OwnedVehiclesFile.h"
#include "platform/math/Vector2.h"
#include "platform/io/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw::freemodetest {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;

class FreeModeWorld : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("gw-freemode-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
        fs::create_directories(data);
        config.contentDir = fs::path(GW_SOURCE_DIR) / "content";
        config.dataDir = data;
        Log::SetQuiet(true);
        Log::SetSink([this](std::string_view level, std::string_view line) {
            if (level != "info") problems.emplace_back(line);
        });
    }
    void TearDown() override {
        world.reset();
        Log::SetSink({});
        Log::SetQuiet(false);
        fs::remove_all(data);
    }

    /// A new run of the game in `scene`, two frames in (the organizer has started).
    void Run(const std::string& scene = "FreeMode") {
        Quit();
        world = std::make_unique<World>(config);
        world->prefs().Load();
        world->scenes().LoadBuildList();
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow(scene, &error)) << error;
    }
    /// Ends the run as the game does: the scene is unloaded, then the preferences saved.
    void Quit() {
        if (!world) return;
        world->scenes().LoadScene("MainMenu");
        world->Step(kFrame);
        world->prefs().Save();
        world.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    SceneObject& Object(const std::string& name) {
        SceneObject* o = world->Find(name);
        if (!o) throw std::runtime_error("no active object " + name);
        return *o;
    }
    /// A finger taps the named object (began in one frame, lifted in the next), then the
    /// press animations play out.
    void Tap(const std::string& name) {
        auto at = world->screenPointOf(Object(name));
        ASSERT_TRUE(at) << name << " is drawn";
        ASSERT_TRUE(at->x >= 0 && at->x <= world->screenWidth() && at->y >= 0 && at->y <= world->screenHeight())
            << name << " is off the screen, at " << at->x << ", " << at->y;
        world->input().TouchBegan(0, *at);
        Frames(1);
        world->input().TouchEnded(0, *at);
        Frames(30);
    }
    bool Active(const std::string& name) {
        SceneObject* o = world->Find(name);
        return o && o->activeInHierarchy();
    }
    TaskOrganizerFMode6& Organizer() { return *Object("FreeModeOrganizer").GetComponent<TaskOrganizerFMode6>(); }
    persist::OwnedVehiclesData Stored() {
        auto loaded = persist::OwnedVehiclesFile::Load(data / "VehiclesDetails.dat");
        EXPECT_TRUE(loaded) << loaded.error();
        return loaded ? loaded.value() : persist::OwnedVehiclesData{};
    }
    Preferences& prefs() { return world->prefs(); }
    /// A first start with the tutorial played through, so the yard is in play.
    void FirstStartPastTheTutorial() {
        Run();
        Frames(2);
        Tap("TutorialNextButton");
        Tap("CompanyNameField");  // the name slide takes no empty name
        world->input().TypeText("Kestrel");
        Frames(1);
        Tap("TutorialNextButton");
        Tap("TutorialNextButton");
    }
    void OpenGallery() {
        Tap("PauseButton");
        Tap("VehiclesButton");
    }
    /// Swipes the open gallery until entry `index` stands where entry 0 stands when the
    /// strip is home, as a player does: a stroke a card from the middle of the screen, which
    /// the strip covers wherever it stands; three frames of 110 pixels (3.3 units, more than
    /// a fifth of a card, the entries being 11 apart) turn it one card on, and the strip
    /// then rests on that card.
    void ShowGalleryEntry(int index) { SwipeToCard("VehiclesGallery", "00000Truck", index); }

    /// Swipes the open levels strip until level entry `index` stands where Level1 stands
    /// when the strip is home: a stroke a card along the row of name plates, across the
    /// entries' cards, which stand edge to edge; three frames of 110 pixels (3.3 units, more
    /// than a fifth of a card, the entries being 11 apart) turn it one card on, and the
    /// strip then rests on that card.
    void ShowLevelEntry(int index) { SwipeToCard("CareerLevels", "Level1PlateLabel", index); }
    /// Strokes the strip `name` along the row of `row` a card at a time, right to left or
    /// back, until it rests on card `index`.
    void SwipeToCard(const char* name, const char* row, int index) {
        Transform& strip = Object(name).transform();
        auto at = world->screenPointOf(Object(row));
        ASSERT_TRUE(at);
        const int from = static_cast<int>(std::lround(strip.localPosition().x / 11.0f));
        const float step = index > from ? 110.0f : -110.0f;
        for (int card = from; card != index; card += index > from ? 1 : -1) {
            Vector2 finger{world->screenWidth() / 2.0f, at->y};
            world->input().TouchBegan(2, finger);
            Frames(1);
            for (int i = 0; i < 3; ++i) {
                finger.x -= step;
                world->input().TouchMoved(2, finger);
                Frames(1);
            }
            world->input().TouchEnded(2, finger);
            Frames(1);
        }
        Frames(240);
        ASSERT_NEAR(strip.localPosition().x, 11.0f * index, 0.05f) << name << " rests on entry " << index;
    }

    fs::path data;
    WorldConfig config;
    std::unique_ptr<World> world;
    std::vector<std::string> problems;
};

} // namespace gw::freemodetest
