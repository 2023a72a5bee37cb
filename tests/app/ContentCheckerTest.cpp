// The content checker on the shipped content and on broken copies of small scenes: each check
// fires with a line naming the file, the object and the field.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ContentChecker.h"
#include "app/ContentChecks.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

namespace fs = std::filesystem;

// Runs ContentChecker on the shipped content and on temporary copies with something broken in
// them, and compares the lines it returns. The fixture gives each test its own content folder,
// into which the test writes a build list and scenes. Scene text comes from a template with an
// override, from moved parents, or from shipped JSON that is parsed, edited and dumped again.
// Tests that edit whole shipped scenes check the unchanged copy first, so a later line can be put
// down to the edit. The expectations quote the checker's wording, so a reworded message must be
// changed here too.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

/// A content folder of its own: the shipped templates and resources, a build list and the
/// scenes a case writes.
class ContentCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs that happen side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("gw-content-check-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left behind by an earlier run under the same name would bring its scenes into
        // this test.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        const fs::path shipped = fs::path(GW_SOURCE_DIR) / "content";
        // Linked, not copied, so a write below one of these folders would land in the shipped
        // content. A test that has to change such a file must first replace the link with a real
        // copy, as the Level1 test does for templates. The scenes folder is not linked: a test
        // starts with none.
        for (const char* sub : {"templates", "resources", "sounds", "fonts", "models", "photos", "icons"})
            if (fs::exists(shipped / sub)) fs::create_directory_symlink(shipped / sub, dir / sub);
    }
    // remove_all deletes the links themselves and does not follow them, so the shipped folders
    // stay.
    void TearDown() override { fs::remove_all(dir); }

    // The temporary stream closes at the end of the statement, so the text is on disk before Check
    // reads it. The parent folder must exist, as ofstream creates none. An existing file is
    // replaced.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    /// A build list of the free mode S (0 and 31) and the empty career levels Level1 to LevelN.
    void WriteCareer(int levels) {
        // Indexes 0 and 31 are fixed, so levels has to stay below 31 or a career level would take
        // the free mode's place. S.json itself is left for the test to write.
        nlohmann::json list = {{"0", "S"}, {"31", "S"}};
        for (int i = 1; i <= levels; ++i) {
            list[std::to_string(i)] = "Level" + std::to_string(i);
            Write("scenes/Level" + std::to_string(i) + ".json", R"({"objects": []})");
        }
        Write("build.json", list.dump());
    }

    // Reads the folder afresh at each call, so a test can rewrite its scenes or build list and
    // check again.
    std::vector<std::string> Check() {
        Options o;
        o.contentDir = dir;
        return ContentChecker::Check(o);
    }

    fs::path dir;
};

TEST(ShippedContent, PassesEveryCheck) {
    Options o;
    o.contentDir = fs::path(GW_SOURCE_DIR) / "content";
    int scenes = 0;
    std::vector<std::string> problems = ContentChecker::Check(o, &scenes);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // Without this, a run that found no scenes to check would pass with an empty problem list.
    EXPECT_GE(scenes, 2);
}

/// An instance of a shipped template with one override that breaks it.
std::string Instance(const std::string& templ, const std::string& overrides) {
    // Both arguments go into the JSON as they are, without escaping; overrides must be complete
    // JSON objects, separated by commas if there are several. The instance has id 1, which the
    // refs in the cases count on.
    return R"({"objects": [{"id": 1, "template": ")" + templ + R"(", "overrides": [)" + overrides + "]}]}";
}

/// The shipped truck as a scene of its own (the rig's objects and the truck's body), with
/// objects of the rig moved to other parents (object id, new parent id): its children out of
/// the order the vehicle looks them up by.
std::string TruckWith(const std::vector<std::pair<int, int>>& moves) {
    const fs::path templates = fs::path(GW_SOURCE_DIR) / "content/templates";
    nlohmann::json rig = nlohmann::json::parse(std::ifstream(templates / "TruckRig.json"));
    const nlohmann::json truck = nlohmann::json::parse(std::ifstream(templates / "Truck.json"));
    // Only the parent changes, not the place in the list. The old parent loses a child and those
    // after it move up one: with the horn button 114 sent to 30, GearFwdPos becomes child 3 of the
    // pedals.
    for (auto& o : rig["objects"])
        for (auto [id, parent] : moves)
            if (o["id"] == id) o["parent"] = parent;
    // The truck's own objects hang from the rig's (instance 1): in one file, by the rig's ids.
    for (nlohmann::json o : truck["objects"]) {
        // Skips the truck's instance of the rig, whose objects are already in the list.
        if (o.contains("template")) continue;
        // Cuts off the instance part of the path: "1/30" becomes 30. This works for an instance id
        // of one digit.
        if (o["parent"].is_string()) o["parent"] = std::stoi(o["parent"].get<std::string>().substr(2));
        rig["objects"].push_back(o);
    }
    return rig.dump();
}

TEST_F(ContentCheck, EachCheckFiresOnABrokenCopyOfASmallScene) {
    // An override names its object from inside the instance ("1/2"), while a ref starts at the
    // scene and so has one step more ("1/1/130").
    const std::string truck = "{\"object\": \"1/2\", \"components\": {\"PlayerCar6\": ";
    const std::string task = "{\"object\": %, \"components\": {\"CarTask6\": ";
    auto taskOverride = [&](const char* id, const std::string& fields) {
        std::string t = task;
        // Puts the object id in place of the % mark, which has to stay the first one in the text.
        t.replace(t.find('%'), 1, id);
        // Closes the components and the override. The cases built on the truck text bring these
        // two braces themselves.
        return t + fields + "}}";
    };
    // One car but a single waypoint: enough to count as a route with traffic, too little for a car
    // to have a next point.
    const std::string route =
        R"({"objects": [{"id": 1, "name": "Route", "components": [{"type": "AICarRoute6"}]},
        {"id": 2, "name": "WayPoints", "parent": 1}, {"id": 3, "name": "Cars", "parent": 1},
        {"id": 4, "name": "WP00", "parent": 2}, {"id": 5, "template": "AICar", "name": "Car1", "parent": 3}]})";
    // lines is how many problems the case must give; only the first is compared with says. The
    // swapped steering controls give two because both exchanged entries are wrong.
    struct Case {
        const char* what;
        std::string scene;
        std::string says;
        size_t lines = 1;
    } cases[] = {
        {"steering controls out of the order SteerID looks them up by",
         Instance("Truck", truck + R"({"SteerControls": [{"ref": "1/1/130"}, {"ref": "1/1/120"}, {"ref": "1/1/140"}, {"ref": "1/1/150"}]}}})"),
         R"(S.json: object "TruckRig/Truck": PlayerCar6.SteerControls[0]: object "SteerButtonsControl" has no SteerWheel6)",
         2},
        {"too few steering controls", Instance("Truck", truck + R"({"SteerControls": [{"ref": "1/1/120"}]}}})"),
         "PlayerCar6.SteerControls: has 1 entries; the settings choose SteerID 0 to 3, so it needs 4"},
        {"no gas pedal", Instance("Truck", truck + R"({"GasPedalColl": null}}})"),
         "PlayerCar6.GasPedalColl: is empty: the gas pedal cannot be pressed"},
        {"fewer visual wheels than collider wheels", TruckWith({{24, 30}}),
         R"(PlayerCar6: child 1 must be the visible wheels (one child per collider wheel, 4), found "VisualWheels")"},
        {"lights out of the child order", TruckWith({{32, 40}, {33, 40}}),
         R"(PlayerCar6: child 2 must be the lights (child 1 brake, child 2 reverse, each with a Light), found "Lights")"},
        {"the horn button not at the pedals' child 3", TruckWith({{114, 30}}),
         R"(PlayerCar6: PedalsObject: child 3 must be the horn button (with a collider), found "GearFwdPos")"},
        {"a task id that is not its index", Instance("Level1Tasks", taskOverride("200", R"({"TaskID": 5})")),
         R"(object "Level1Career/Task2Roll": CarTask6.TaskID: is 5 but the task is AllTasks[1] of its organizer)"},
        {"the last task does not end the level", Instance("Level1Tasks", taskOverride("300", R"({"LastTask": false})")),
         "CarTask6.LastTask: is not set on the organizer's last task: the level can never be completed"},
        {"a task in the middle ends the level", Instance("Level1Tasks", taskOverride("100", R"({"LastTask": true})")),
         "CarTask6.LastTask: is set on AllTasks[0], which is not the last task"},
        {"nothing after a task", Instance("Level1Tasks", taskOverride("100", R"({"NextTaskPoint": null})")),
         "CarTask6.NextTaskPoint: is empty on a task that is not the last"},
        {"an organizer without tasks",
         Instance("Level1Tasks", R"({"object": 4, "components": {"TaskOrganizer6": {"AllTasks": []}}})"),
         R"(object "Level1Career/TaskOrganizer": TaskOrganizer6.AllTasks: is empty)"},
        {"signals that never turn green",
         Instance("TrafficJunction", R"({"object": 1, "components": {"RoadSignals6": {"DelayBetweenSignals": 0}}})"),
         R"(object "TrafficJunction": RoadSignals6.DelayBetweenSignals: is 0: no signal head stays green)"},
        {"a route whose cars can never drive on", route,
         R"(object "Route": AICarRoute6: the route has cars but 1 waypoint; its cars can never drive on)"},
        {"a button calling a method its target lacks",
         R"({"objects": [{"id": 1, "name": "Fade", "components": [{"type": "CamScreenFade6"}]},
            {"id": 2, "name": "Button", "components": [{"type": "UiButton", "fields": {"target": {"ref": 1}, "method": "FadeToBlak"}}]}]})",
         R"(object "Button": UiButton.method: names "FadeToBlak", which is not a registered method of its target's type CamScreenFade6)"},
        {"a text field telling an object that has no such method",
         R"({"objects": [{"id": 1, "name": "Name", "components": [{"type": "CamScreenFade6"}]},
            {"id": 2, "name": "Field", "components": [{"type": "TextEntryField", "fields": {"EndEditTarget": {"ref": 1}, "EndEditMessage": "Savee"}}]}]})",
         R"(object "Field": TextEntryField.EndEditMessage: names "Savee", which no component of "Name" offers)"},
    };
    // Both required indexes name the same scene, and the counts below hold only because its
    // problem is reported once, not once per index.
    Write("build.json", R"({"0": "S", "31": "S"})");
    for (const Case& c : cases) {
        Write("scenes/S.json", c.scene);
        std::vector<std::string> problems = Check();
        // An ASSERT because problems[0] is read next. It ends the whole test, so the cases after a
        // failing one are not run.
        ASSERT_EQ(problems.size(), c.lines) << c.what << "\n" << Joined(problems);
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << c.what << "\n" << problems[0];
        // rfind from position 0 that returns 0 means the line begins with the path.
        EXPECT_EQ(problems[0].rfind((dir / "scenes/S.json").string(), 0), 0u) << "names the file: " << problems[0];
    }
}

TEST_F(ContentCheck, TheBuildListMachineYardAndLoadErrorsAsTheGameReportsThem) {
    const std::string empty = R"({"objects": []})";
    Write("scenes/S.json", empty);
    Write("build.json", R"({"0": "S"})");
    // Searches the joined text, so this and the next check pin the wording but not the number of
    // problems.
    EXPECT_NE(Joined(Check()).find("build.json: no scene at build index 31"), std::string::npos);
    Write("build.json", R"({"0": "S", "31": "Gone"})");
    EXPECT_NE(Joined(Check()).find("build.json: build index 31: scene \"Gone\" has no file"), std::string::npos);

    // MachineYard is in no build list but is checked when it exists; a scene the loader
    // refuses is reported in the loader's own words.
    Write("build.json", R"({"0": "S", "31": "S"})");
    Write("scenes/MachineYard.json", Instance("Truck", R"({"object": "1/2", "components": {"PlayerCar6": {"GearRatio": []}}})"));
    std::vector<std::string> problems = Check();
    // Loads the same folder through the game's own scene loader to obtain its message. The
    // comparison below is exact, so neither side can change the text alone.
    World world(WorldConfig{.contentDir = dir, .dataDir = {}, .language = "en"});
    std::string loaderSays;
    ASSERT_FALSE(world.scenes().LoadSceneNow("MachineYard", &loaderSays));
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_EQ(problems[0], loaderSays);
    // Makes sure the refusal is about the emptied GearRatio and not about something else that both
    // sides would report alike.
    EXPECT_NE(loaderSays.find("GearRatio: needs at least"), std::string::npos) << loaderSays;
}

/// The shipped free mode with one change made to its objects, found by id (their order,
/// which orders the children, is kept).
std::string FreeModeWith(const std::function<void(nlohmann::json& byId)>& change) {
    std::ifstream in(fs::path(GW_SOURCE_DIR) / "content/scenes/FreeMode.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json byId = nlohmann::json::object();
    // Copies the objects into a map keyed by id as text. change edits these copies, so the scene
    // itself is untouched until they are written back.
    for (auto& o : scene["objects"]) byId[std::to_string(o["id"].get<int>())] = o;
    change(byId);
    // Walks the original array because the map sorts its keys as text, with "100" before "26". The
    // change may edit an object but must keep its id and entry: a removed entry would come back as
    // null, and one added under a new id would not reach the scene.
    for (auto& o : scene["objects"]) o = byId[std::to_string(o["id"].get<int>())];
    return scene.dump();
}

// Returns a reference into the object, so assigning to it edits the document. The first component
// of the type is taken. A missing type throws, which fails the test at the edit instead of
// checking a scene that was never changed.
nlohmann::json& Fields(nlohmann::json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no " + type);
}

TEST_F(ContentCheck, TheFreeModesListsAgreeWithTheYardAndTheLevelsItSellsInto) {
    // Each change makes one edit, and says is the part of the single resulting line that must
    // match. Removing one of 12 start positions, for example, leaves 11 against 12 vehicles.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        std::string says;
    } cases[] = {
        {"a level needing a vehicle the yard does not hold", [](nlohmann::json& o) { o["20010"]["name"] = "12"; },
         R"(object "FreeMode/UI/PauseMenu/CareerLevels/Level1/Level1RequiredVehicles/Level1Photos/12": names a required )"
         "vehicle that is not in the free mode's list (12 vehicles, 0 to 11)"},
        {"a start position missing", [](nlohmann::json& o) { Fields(o["600"], "TaskOrganizerFMode6")["AllVehiclesStartPos"].erase(10); },
         "TaskOrganizerFMode6.AllVehiclesStartPos: has 11 entries but AllVehiclesGO has 12: one per yard vehicle"},
        {"a gallery entry without its price", [](nlohmann::json& o) { o["2600"]["name"] = "Forklift"; },
         "TaskOrganizerFMode6.VehiclesMenu: child 6 ('Forklift') does not begin with its price as five digits"},
        {"a machine whose name promises the other kind of arm",
         [](nlohmann::json& o) { o["26"]["overrides"][0]["name"] = "ForkliftMDM"; },
         R"(object "FreeMode/ForkliftRig/ForkliftMDM": is a multi-joint machine by its name but its child 5 holds no CraneMulti6)"},
    };
    // Six levels match the level entries of the shipped free mode. With five or seven the baseline
    // would already have a problem, as the next test shows.
    WriteCareer(6);
    Write("scenes/S.json", FreeModeWith([](nlohmann::json&) {}));
    // The second Check runs only if this fails, to print the problems.
    ASSERT_TRUE(Check().empty()) << "the unchanged copy is clean\n" << Joined(Check());
    for (const Case& c : cases) {
        // FreeModeWith reads the shipped file again each time, so the changes of earlier cases do
        // not add up.
        Write("scenes/S.json", FreeModeWith(c.change));
        std::vector<std::string> problems = Check();
        ASSERT_EQ(problems.size(), 1u) << c.what << "\n" << Joined(problems);
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << c.what << "\n" << problems[0];
    }
}

TEST_F(ContentCheck, EveryCareerLevelHasALevelsMenuEntryThatLoadsIt) {
    Write("scenes/S.json", FreeModeWith([](nlohmann::json&) {}));
    // One level more than the menu has entries for, so Level7 is the one reported.
    WriteCareer(7);
    const std::vector<std::string> missing = Check();
    ASSERT_EQ(missing.size(), 1u) << Joined(missing);
    EXPECT_NE(missing[0].find(R"(object "FreeMode/UI/PauseMenu/ModesMenu": ModesMenu6.ModeLevelMenuObjs: lists no entry for )"
                              "the career level 'Level7' (build index 7): it can never be chosen"),
              std::string::npos)
        << missing[0];
    // The opposite case. Level6.json and Level7.json are still on disk from the call above; the
    // build list alone is shorter, and it is what decides that the entry Level6 has no scene.
    WriteCareer(5);
    const std::vector<std::string> problems = Check();
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_NE(problems[0].find(R"(object "FreeMode/UI/PauseMenu/CareerLevels/Level6": is a level entry but no scene of the )"
                               "build list is named 'Level6'"),
              std::string::npos)
        << problems[0];
    // Back to the matching number, so that the menu and the build list agree again before the next
    // object is broken.
    WriteCareer(6);
    // Removes the object's first component by position, so the edit depends on the order of
    // components in the shipped scene.
    Write("scenes/S.json", FreeModeWith([](nlohmann::json& o) { o["20403"]["components"].erase(0); }));
    EXPECT_NE(Joined(Check()).find("Level5\": has no RequiredVehiclesMenu6 as its child 1: the level never loads"), std::string::npos)
        << Joined(Check());
}

/// The object of a scene or template file with this name.
nlohmann::json& Named(nlohmann::json& doc, const std::string& name) {
    for (auto& o : doc["objects"])
        if (o.value("name", "") == name) return o;
    throw std::runtime_error("no object " + name);
}

// A file that cannot be opened gives parse an empty input, which throws and fails the test.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

TEST_F(ContentCheck, EachWayToMakeLevel1UnfinishableIsReportedWithTheObjectTheFieldAndWhy) {
    // The shipped Level1 and its tasks' template, each case breaking one field of the copy:
    // the game would load and run it, and the level would never finish.
    fs::remove(dir / "templates");
    // With the default options copy takes the files directly in the folder and leaves out
    // subfolders.
    fs::copy(fs::path(GW_SOURCE_DIR) / "content/templates", dir / "templates");
    const nlohmann::json shippedTasks = ReadJson(fs::path(GW_SOURCE_DIR) / "content/templates/Level1Tasks.json");
    const nlohmann::json shippedLevel = ReadJson(fs::path(GW_SOURCE_DIR) / "content/scenes/Level1.json");
    using Change = std::function<void(nlohmann::json& tasks, nlohmann::json& level)>;
    auto write = [&](const Change& change, const std::vector<std::string>& scenes) {
        // Starts from the shipped documents each time, so a case carries nothing over from the one
        // before.
        nlohmann::json tasks = shippedTasks, level = shippedLevel;
        change(tasks, level);
        // Written even when a case changes only the level, because this puts back the template
        // that the previous case broke.
        Write("templates/Level1Tasks.json", tasks.dump());
        for (const std::string& scene : scenes) Write("scenes/" + scene + ".json", level.dump());
    };
    // The return type is spelled out because a lambda would otherwise return a copy, and edits
    // such as NeedCollisions = 0 would be lost.
    auto parking = [](nlohmann::json& tasks) -> nlohmann::json& { return Fields(Named(tasks, "ParkingSpot1"), "CarTaskComp6"); };
    const std::string spot = R"(object "Level1/Level1Career/Task1Park/ParkingSpot1": )";
    // Every text in says must occur in the one reported line: the object, the field and the reason
    // are given as separate parts where other words may stand between them.
    struct Case {
        const char* what;
        Change change;
        std::vector<std::string> says;
    } cases[] = {
        {"a parking area that needs no collider inside", [&](auto& t, auto&) { parking(t)["NeedCollisions"] = 0; },
         {spot + "CarTaskComp6.NeedCollisions: is 0", "the task can never complete"}},
        {"a parking area that needs more colliders than the truck has",
         [&](auto& t, auto&) { parking(t)["NeedCollisions"] = 3; },
         {spot + "CarTaskComp6.NeedCollisions: is 3 but the vehicle \"Truck\" has 2 \"Parking\" colliders"}},
        {"a parking area without a collider", [](auto& t, auto&) { Named(t, "ParkingSpot1")["components"].erase(0); },
         {spot + "has a CarTaskComp6 but no collider", "the level cannot finish"}},
        {"a parking area of no size", [](auto& t, auto&) { Fields(Named(t, "ParkingSpot1"), "BoxCollider")["size"] = {5, 0, 9}; },
         {spot + "BoxCollider: has no size", "the level cannot finish"}},
        {"a parking area at an infinite position (1e39 is beyond a float)",
         [](auto& t, auto&) { Named(t, "ParkingSpot1")["position"] = {2.5, 1e39, 10}; },
         {"ParkingSpot1", "position: expected [x, y, z]", "is not a finite 32-bit number"}},
        {"a task whose tag names no task kind", [](auto& t, auto&) { Named(t, "Task1Park")["tag"] = "Truck"; },
         {spot + "CarTaskComp6: its task object \"Task1Park\" has the tag \"Truck\", which begins with none of "
                 "\"Car\", \"Dual\", \"Reco\""}},
        {"a drive task without its vehicle", [](auto& t, auto&) { Fields(Named(t, "Task1Park"), "CarTask6")["PlayerCarScript"] = nullptr; },
         {R"(object "Level1/Level1Career/Task1Park": CarTask6.PlayerCarScript: is empty)", "the level cannot finish"}},
        {"a model the content lacks", [](auto& t, auto&) { Fields(Named(t, "ParkingSpot1"), "Renderer")["mesh"] = "model";
                                                            Fields(Named(t, "ParkingSpot1"), "Renderer")["model"] = "models/Gone.gltf"; },
         {spot + "Renderer.model: names \"models/Gone.gltf\", which the content folder lacks"}},
        {"a sprite the content lacks",
         [](auto&, auto& l) {
             // The additional braces around the component make a list holding one object. The new
             // object has no parent, so the message names it "Badge" without a Level1 path.
             l["objects"].push_back({{"id", 9990}, {"name", "Badge"}, {"components", {{{"type", "UiImage"}, {"fields", {{"sprite", "UI/Sprites/Gone"}}}}}}});
         },
         {R"(object "Badge": UiImage.sprite: names "UI/Sprites/Gone", which the content folder lacks)"}},
        {"a sound the content lacks",
         [](auto&, auto& l) {
             l["objects"].push_back({{"id", 9991}, {"name", "Horn"}, {"components", {{{"type", "AudioSource"}, {"fields", {{"clip", "Gone"}}}}}}});
         },
         {R"(object "Horn" (id 9991): AudioSource.clip: sound 'Gone')", "sounds/Gone.wav"}},
        {"a day of no seconds", [](auto& t, auto&) { Fields(Named(t, "TaskOrganizer"), "DayNightController6")["secondsInFullDay"] = 0; },
         {"TaskOrganizer", "secondsInFullDay must be at least 1 second, got 0"}},
    };
    // The scenes folder starts empty, so the base scene has to be brought in before S can load.
    fs::copy_file(fs::path(GW_SOURCE_DIR) / "content/scenes/CareerLevel.json", dir / "scenes/CareerLevel.json");  // Level1's base
    Write("build.json", R"({"0": "S", "31": "S"})");
    write([](auto&, auto&) {}, {"S"});
    ASSERT_TRUE(Check().empty()) << "the unchanged copy is clean\n" << Joined(Check());
    for (const Case& c : cases) {
        write(c.change, {"S"});
        std::vector<std::string> problems = Check();
        // Exactly one line: a broken field must not set off further messages from other checks or
        // from the loader.
        ASSERT_EQ(problems.size(), 1u) << c.what << "\n" << Joined(problems);
        for (const std::string& part : c.says) EXPECT_NE(problems[0].find(part), std::string::npos) << c.what << "\n" << problems[0];
    }

    // A fault of the template is one line naming every scene that uses it, whether the
    // checks or the loader find it.
    Write("build.json", R"({"0": "S", "1": "T", "2": "U", "31": "S"})");
    // cases[0] is a value that the checks object to and cases[4] a position that the loader
    // refuses. They are picked by index, so a case inserted before them in the table would change
    // what is tested here.
    for (const Case& c : {cases[0], cases[4]}) {
        // S, T and U are copies of the same level and share the one template, so three scenes meet
        // the same fault.
        write(c.change, {"S", "T", "U"});
        std::vector<std::string> problems = Check();
        ASSERT_EQ(problems.size(), 1u) << c.what << "\n" << Joined(problems);
        EXPECT_NE(problems[0].find("(found in 3 scenes: S, T, U)"), std::string::npos) << c.what << "\n" << problems[0];
    }
}

} // namespace

} // namespace gw
