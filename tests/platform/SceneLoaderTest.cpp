// Scene and template files: a valid scene with references and a template instance, and each
// kind of error named with its file, object and field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace gw {

// Writes small JSON scenes and templates into a temporary folder, loads them into a world, and
// checks either the objects made or the text of the error. Tuning and Widget supply the fields for
// this: numbers, text, a vector, references and lists, registered by name so that the loader can
// fill them. The SceneFiles fixture prepares the folder, a build list and one template that many
// cases share. Cases that must fail go through LoadError, which loads a scene called "Bad" in a
// new world, checks that nothing stayed behind and hands back the message.
struct Tuning {
    GW_STRUCT(Tuning)
    float gain = 1;    ///< ratio
    std::string label;
};
// The strings given here are the keys a file uses inside a list entry. A key that is left out
// keeps the member's initial value, so an entry written as {} has a gain of 1.
GW_REGISTER(Tuning) {
    type.Field("gain", &Tuning::gain);
    type.Field("label", &Tuning::label);
}

// A component with a field of each kind the tests load: plain values, a vector, references to an
// object, a transform and another component, a list of references and a list of structs.
class Widget : public Component {
    GW_COMPONENT(Widget)
public:
    int Count = 7;             ///< default kept when the file omits it
    float Speed = 0;           ///< units/s
    bool Flag = false;
    std::string Label;
    Vector3 Offset;
    SceneObject* Target = nullptr;
    Transform* Anchor = nullptr;
    Widget* Partner = nullptr;
    std::vector<SceneObject*> Items;
    std::vector<Tuning> Tunings;
    // Not registered, so no file can set it. It records whether Target was already filled in when
    // OnCreate ran, which tells the tests that fields and references are set before the callback.
    bool sawTargetOnCreate = false;
    void OnCreate() override { sawTargetOnCreate = Target != nullptr; }
};
// Field names here are both the JSON keys and the names in error messages, as in "Widget.Count".
// Renaming one breaks the scenes and the expected messages together.
GW_REGISTER(Widget) {
    type.Field("Count", &Widget::Count)
        .Field("Speed", &Widget::Speed)
        .Field("Flag", &Widget::Flag)
        .Field("Label", &Widget::Label)
        .Field("Offset", &Widget::Offset)
        .Field("Target", &Widget::Target)
        .Field("Anchor", &Widget::Anchor)
        .Field("Partner", &Widget::Partner)
        .Field("Items", &Widget::Items)
        .Field("Tunings", &Widget::Tunings);
}

namespace {

namespace fs = std::filesystem;

// Each test gets its own content folder with the scenes and templates subfolders, and a config
// that points a World at it. Worlds are made inside the tests, after their files are written.
class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gw-scene-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        // Build indices are keys and need not be consecutive: 31 follows 0 here, and LoadScene(31)
        // in a later test reaches "Other" through this list.
        Write("build.json", R"({"0": "Main", "31": "Other"})");
        // The root's Target points at the part by an id that is local to the template. The Widget
        // has the id 10, so a scene that gives its instance the id 4 can name this component as
        // "4/10".
        Write("templates/Gadget.json", R"({"objects": [
            {"id": 1, "name": "GadgetRoot", "components": [{"type": "Widget", "id": 10, "fields": {"Target": {"ref": 2}, "Count": 1}}]},
            {"id": 2, "name": "GadgetPart", "parent": 1, "position": [0, 1, 0]}
        ]})");
        config.contentDir = dir;
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and a
    // load on the next line sees the whole text.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

public:
    // A public way to Write for WriteTemplateTower, which is a free function and cannot call a
    // protected member.
    void WriteFile(const std::string& rel, const std::string& text) { Write(rel, text); }

protected:
    // Returns the message of a load that must fail. The scene is always stored as Bad.json, which
    // is why the tables expect that name in messages about the scene itself.
    std::string LoadError(const std::string& scene) {
        Write("scenes/Bad.json", scene);
        // A new world for each call starts with no objects, so the check for an empty world below
        // speaks of this load alone.
        World world(config);
        std::string error;
        EXPECT_FALSE(world.scenes().LoadSceneNow("Bad", &error));
        EXPECT_TRUE(world.objects().empty()) << "a failed load leaves nothing behind";
        return error;
    }
    fs::path dir;
    WorldConfig config;
};

TEST_F(SceneFiles, ValidSceneWithReferencesAndATemplateInstance) {
    // References point forward as well as back: Root names objects 2 and 3 and the component
    // "4/10" before they appear in the text. So ids can only be resolved once all the objects are
    // known. In the overrides, "object" is an id of the template, while the reference to 100 is an
    // id of this scene.
    Write("scenes/Main.json", R"({"objects": [
        {"id": 1, "name": "Root", "tag": "Vehicle", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Widget", "id": 100, "fields": {
            "Speed": 2.5, "Flag": true, "Label": "进度: ", "Offset": [1, 0, 0], "Target": {"ref": 3},
            "Anchor": {"ref": 2}, "Partner": {"ref": "4/10"}, "Items": [{"ref": 2}, {"ref": 3}],
            "Tunings": [{"gain": 2, "label": "a"}, {}]}}]},
        {"id": 2, "name": "Child", "parent": 1, "position": [0, 0, 1]},
        {"id": 3, "name": "Hidden", "active": false},
        {"id": 4, "template": "Gadget", "name": "Gadget1", "parent": 1,
         "overrides": [{"object": 2, "name": "RenamedPart"},
                       {"object": 1, "components": {"Widget": {"Count": 9, "Partner": {"ref": 100}}}}]}
    ]})");
    World world(config);
    // Without the build list the loader could not tell the index of "Main", which the last check
    // of this test expects to be 0.
    ASSERT_TRUE(world.scenes().LoadBuildList());
    std::string error;
    ASSERT_TRUE(world.scenes().LoadSceneNow("Main", &error)) << error;
    SceneObject* root = world.Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Vehicle");
    EXPECT_EQ(root->layer(), 5);
    auto* w = root->GetComponent<Widget>();
    // Root's fields leave Count out, so the initial 7 of the class has to survive the load.
    EXPECT_EQ(w->Count, 7);
    EXPECT_EQ(w->Speed, 2.5f);
    EXPECT_TRUE(w->Flag);
    EXPECT_EQ(w->Label, "进度: ");
    EXPECT_EQ(w->Target->name(), "Hidden");
    EXPECT_FALSE(w->Target->activeSelf());
    EXPECT_TRUE(w->sawTargetOnCreate) << "fields are set before creation callbacks";
    EXPECT_EQ(w->Anchor, &world.Find("Child")->transform());
    // The child sits one unit in front of a parent turned 90 degrees: +Z becomes +X.
    EXPECT_TRUE(world.Find("Child")->transform().position() == Vector3(2, 2, 3));
    ASSERT_EQ(w->Items.size(), 2u);
    ASSERT_EQ(w->Tunings.size(), 2u);
    EXPECT_EQ(w->Tunings[0].gain, 2.0f);
    // The second list entry is {}, so its gain is the struct's initial value, while the first was
    // set to 2.
    EXPECT_EQ(w->Tunings[1].gain, 1.0f);
    SceneObject* gadget = world.Find("Gadget1");
    ASSERT_NE(gadget, nullptr);
    EXPECT_EQ(gadget->transform().parent(), &root->transform());
    auto* gw = gadget->GetComponent<Widget>();
    EXPECT_EQ(gw->Count, 9) << "an override wins over the template's value";
    EXPECT_EQ(gw->Partner, w) << "override references resolve in the instancing file";
    EXPECT_EQ(w->Partner, gw);
    EXPECT_EQ(gw->Target->name(), "RenamedPart") << "template references stay inside the instance";
    EXPECT_EQ(world.scenes().activeBuildIndex(), 0);
}

// Each row pairs one broken scene with the pieces of text its message must hold, so wording may
// change around them. The number rows sit just past a limit: the largest float is about 3.4e38, so
// 3.5e38 is already too big, and 3000000000 does not fit an int, which ends at 2147483647. Those
// values must be refused, not turned into infinity or wrapped around.
TEST_F(SceneFiles, EachKindOfErrorNamesFileObjectAndField) {
    struct Case {
        const char* scene;
        std::vector<std::string> mentions;
    } cases[] = {
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Nope"}]}]})", {"Bad.json", "\"A\"", "Nope", "unknown component"}},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Widget", "fields": {"Cout": 1}}]}]})", {"\"A\"", "Widget.Cout", "unknown field"}},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Widget", "fields": {"Count": 1.5}}]}]})", {"\"A\"", "Widget.Count", "integer"}},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Widget", "fields": {"Label": 3}}]}]})", {"Widget.Label", "string"}},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Widget", "fields": {"Target": {"ref": 99}}}]}]})", {"\"A\"", "Widget.Target", "unknown id 99"}},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Widget", "fields": {"Partner": {"ref": 2}}}]}, {"id": 2, "name": "B"}]})", {"Widget.Partner", "no component"}},
        {R"({"objects": [{"id": 1, "name": "A", "parent": 7}]})", {"\"A\"", "parent", "unknown id 7"}},
        {R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})", {"\"B\"", "duplicate id"}},
        {R"({"objects": [{"id": 1, "name": "A", "positon": [0, 0, 0]}]})", {"\"A\"", "positon", "unknown key"}},
        {R"({"objects": [{"id": 1, "name": "A", "position": [0, 0]}]})", {"\"A\"", "position", "[x, y, z]"}},
        // Numbers a float cannot hold finitely, in every transform key and kind of field.
        {R"({"objects": [{"id": 1, "name": "A", "position": [0, 1e39, 0]}]})", {"\"A\"", "position", "not a finite 32-bit number"}},
        {R"({"objects": [{"id": 1, "name": "A", "rotation": [-1e39, 0, 0]}]})", {"\"A\"", "rotation", "not a finite 32-bit number"}},
        {R"({"objects": [{"id": 1, "name": "A", "scale": [1, 1, 3.5e38]}]})", {"\"A\"", "scale", "not a finite 32-bit number"}},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Widget", "fields": {"Speed": 1e39}}]}]})", {"Widget.Speed", "not a finite 32-bit number"}},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Widget", "fields": {"Offset": [0, 0, -1e300]}}]}]})", {"Widget.Offset", "not a finite 32-bit number"}},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Widget", "fields": {"Tunings": [{"gain": 1e39}]}}]}]})", {"Widget.Tunings", "gain", "not a finite 32-bit number"}},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Widget", "fields": {"Count": 3000000000}}]}]})", {"Widget.Count", "out of the field's range"}},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Widget", "fields": {"Count": -3000000000}}]}]})", {"Widget.Count", "out of the field's range"}},
        {R"({"objects": [{"id": 1, "name": "A", "template": "Missing"}]})", {"\"A\"", "template not found"}},
        {R"({"objects": [{"id": 1, "name": "A", "parent": 2}, {"id": 2, "name": "B", "parent": 1}]})", {"cycle"}},
        {R"({"objects": [{"name": "A"}]})", {"missing \"id\""}},
        {R"({"objects": [)", {"Bad.json", "not valid JSON"}},
        {R"([1, 2])", {"Bad.json", "\"objects\""}},
    };
    // Every piece is looked for separately, so their order in the message does not matter and a
    // failure names the one that is absent.
    for (auto& c : cases) {
        std::string error = LoadError(c.scene);
        for (auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << "error \"" << error << "\" lacks " << m;
    }
}

// Wraps the inner text in as many array brackets as asked: a depth of 2 gives [[0]].
std::string Nested(int depth, const std::string& inner = "0") {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

/// Template Tn holds `count` instances of Tn+1, the last one a plain object.
void WriteTemplateTower(SceneFiles& files, int levels, int count) {
    // Writes T0, T1 and so on, one file per level. With 2 levels and a count of 3, T0 holds a root
    // and three instances of T1, and T1 holds a root alone.
    for (int level = 0; level < levels; ++level) {
        std::string objects = R"({"id": 0, "name": "Root"})";
        // The last template gets no instances. Otherwise it would name a template that was never
        // written, and the load would fail for that reason instead of for the number of objects.
        if (level + 1 < levels)
            for (int i = 1; i <= count; ++i)
                objects += R"(, {"id": )" + std::to_string(i) + R"(, "parent": 0, "template": "T)" +
                           std::to_string(level + 1) + "\"}";
        files.WriteFile("templates/T" + std::to_string(level) + ".json", "{\"objects\": [" + objects + "]}");
    }
}

// Input that is too deep, too large or too numerous must end in a short message before it uses up
// stack or memory. The oversized rows hold 4194304 characters of filling, which is the cap itself,
// so the JSON around it takes the file over. The number 1e400 is beyond a double, whose largest
// value is about 1.8e308, so it already fails in parsing, unlike 1e39, which parses and fails at
// the float field.
TEST_F(SceneFiles, HostileFilesFailWithAShortClearErrorAndLeaveNothing) {
    const std::string deepField = Nested(50000);
    struct Case {
        const char* what;
        // Runs just before the load, and is empty for rows whose scene needs no template of its
        // own.
        std::function<void()> prepare;  ///< writes the templates the scene needs
        std::string scene;
        std::vector<std::string> mentions;
    } cases[] = {
        // The value would otherwise be dumped whole, recursively, into the error message.
        {"a field value nested 50,000 deep", [] {},
         R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Widget", "fields": {"Count": )" + deepField + "}}]}]}",
         {"Bad.json", "not valid JSON", "nested more than 64 deep"}},
        {"a template nested 50,000 deep", [&] { Write("templates/Deep.json", R"({"objects": [{"id": 1, "x": )" + deepField + "}]}"); },
         R"({"objects": [{"id": 1, "name": "A", "template": "Deep"}]})",
         {"Deep.json", "nested more than 64 deep"}},
        {"a number beyond a double", [] {},
         R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Widget", "fields": {"Speed": 1e400}}]}]})",
         {"Bad.json", "not valid JSON", "1e400"}},
        // 16 levels of 10 instances would be 10^15 objects.
        {"templates that multiply without end", [this] { WriteTemplateTower(*this, 16, 10); },
         R"({"objects": [{"id": 1, "name": "Top", "template": "T0"}]})",
         {"more than 100000 objects", "template chain T0 > T1 > T2 > T3 > T4"}},
        // Parsed, a file takes about twenty times its size: a scene far bigger than any real
        // one is refused unread, before it can take the memory of a whole load.
        {"a scene file larger than the cap", [] {},
         R"({"objects": [], "pad": ")" + std::string(4u << 20, ' ') + "\"}",
         {"Bad.json", "larger than 4194304 bytes"}},
        {"a template file larger than the cap",
         [&] { Write("templates/Huge.json", R"({"objects": [{"id": 1, "name": ")" + std::string(4u << 20, 'h') + "\"}]}"); },
         R"({"objects": [{"id": 1, "name": "A", "template": "Huge"}]})",
         {"Huge.json", "larger than 4194304 bytes"}},
        {"a long name and a wrong value are shortened", [] {},
         R"({"objects": [{"id": 1, "name": ")" + std::string(5000, 'n') + R"(", "components": [{"type": "Widget", "fields": {"Count": [")" +
             std::string(2000, 'x') + "\"]}}]}]}",
         {"Widget.Count", "integer"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        std::string error = LoadError(c.scene);
        // The last row has a name of 5000 characters and a value of 2000, so this bound holds only
        // if long texts are cut before they go into the message.
        EXPECT_LT(error.size(), 400u) << "one short line, never a whole value";
        EXPECT_EQ(error.find('\n'), std::string::npos);
        for (auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << "error \"" << error << "\" lacks " << m;
    }
}

// Chains of parents are the deepest shape a load can produce, so work done once per level must not
// use stack per level. The reversed order adds the case where no parent has been read yet when its
// child names it.
TEST_F(SceneFiles, ParentChainsAsDeepAsTheObjectLimitLoadInFileOrderOrReversed) {
    constexpr int kDepth = 100000;  // the most objects one load may make
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "children listed before their parents" : "parents first");
        std::string objects;
        for (int i = 0; i < kDepth; ++i) {
            // Reversed, the first entry written has the id 99999 and the last has 0. The parent of
            // an object is id - 1 in both orders, so the resulting tree is the same.
            int id = reversed ? kDepth - 1 - i : i;
            objects += (objects.empty() ? "" : ", ") + std::string(R"({"id": )") + std::to_string(id);
            // Only id 0 has a name and no parent. It is the top from which the chain is walked
            // below.
            objects += id == 0 ? R"(, "name": "Top"})" : R"(, "parent": )" + std::to_string(id - 1) + "}";
        }
        // An entry takes about 32 bytes, so the file is about 3.2 MB and stays under the size cap
        // of 4194304 bytes. Longer entries could make the load fail on size before the object
        // limit is reached.
        Write("scenes/Chain.json", "{\"objects\": [" + objects + "]}");
        World world(config);
        std::string error;
        ASSERT_TRUE(world.scenes().LoadSceneNow("Chain", &error)) << error;
        ASSERT_EQ(world.objects().size(), static_cast<size_t>(kDepth));
        const Transform* top = &world.Find("Top")->transform();
        int depth = 0;
        // Goes down while there is exactly one child, so a fork or a gap would stop the count
        // early. For 100000 objects a whole chain has 99999 steps. A loop also needs no stack for
        // each level.
        for (const Transform* t = top; t->childCount() == 1; t = t->GetChild(0)) ++depth;
        EXPECT_EQ(depth, kDepth - 1) << "one chain, every link in place";
    }
    // One more object is over the limit, and a cycle at the end of a long chain is still found.
    std::string longer = R"({"id": 0})";
    // The loop runs up to kDepth inclusive and id 0 is already there, which makes 100001 objects,
    // one more than allowed.
    for (int i = 1; i <= kDepth; ++i) longer += R"(, {"id": )" + std::to_string(i) + R"(, "parent": )" + std::to_string(i - 1) + "}";
    EXPECT_NE(LoadError("{\"objects\": [" + longer + "]}").find("more than 100000 objects"), std::string::npos);
    // Object 0 hangs under 4999, and each of the others under the one before it, so the 5000
    // objects form a closed ring without a root.
    std::string cycle = R"({"id": 0, "parent": 4999})";
    for (int i = 1; i < 5000; ++i) cycle += R"(, {"id": )" + std::to_string(i) + R"(, "parent": )" + std::to_string(i - 1) + "}";
    EXPECT_NE(LoadError("{\"objects\": [" + cycle + "]}").find("cycle"), std::string::npos);
}

TEST_F(SceneFiles, DeferredLoadsHappenAtTheEndOfTheFrameAndKeepMarkedObjects) {
    Write("scenes/Main.json", R"({"objects": [{"id": 1, "name": "InMain"}]})");
    Write("scenes/Other.json", R"({"objects": [{"id": 1, "name": "InOther"}]})");
    World world(config);
    ASSERT_TRUE(world.scenes().LoadBuildList());
    ASSERT_TRUE(world.scenes().LoadSceneNow("Main"));
    SceneObject& kept = world.CreateObject("Manager");
    // Manager was made by code and not by a scene. Marking it is what carries it through the load
    // below, which removes InMain.
    world.KeepAcrossLoads(kept);
    std::vector<std::string> loaded;
    // Added after Main was loaded, so the list must hold "Other" alone.
    world.scenes().AddSceneLoadedHandler([&](const std::string& s) { loaded.push_back(s); });
    // Only asks for the load. The current scene stays whole for the rest of the frame, so code
    // that is still running keeps its objects, and the change comes within the next Step.
    world.scenes().LoadScene(31);
    EXPECT_NE(world.Find("InMain"), nullptr) << "nothing changes before the frame ends";
    world.Step(1.0f / 60);
    EXPECT_EQ(world.Find("InMain"), nullptr);
    EXPECT_NE(world.Find("InOther"), nullptr);
    EXPECT_NE(world.Find("Manager"), nullptr);
    EXPECT_EQ(loaded, std::vector<std::string>{"Other"});
    EXPECT_EQ(world.scenes().activeSceneName(), "Other");
}

/// Names of a transform's children, in order.
std::vector<std::string> ChildNames(const Transform& t) {
    std::vector<std::string> names;
    for (int i = 0; i < t.childCount(); ++i) names.push_back(t.GetChild(i)->sceneObject().name());
    return names;
}

// A level built as its designers would: a base scene shared by levels, a template whose root
// is an instance of another (a machine on the truck's rig), overrides by id and by path of
// names, and an added object placed among the template's children by its index.
TEST_F(SceneFiles, ABaseSceneAndATemplateRootAreExtendedAndOverriddenByPathOrId) {
    // Chassis has two children, Cab and Wheels, in this order. The added arm is expected between
    // them, and the Target reference to id 3 has to follow the cab after it is renamed.
    Write("templates/Rig.json", R"({"objects": [
        {"id": 1, "name": "Rig"},
        {"id": 2, "name": "Chassis", "parent": 1, "components": [{"type": "Widget", "fields": {"Count": 1, "Target": {"ref": 3}}}]},
        {"id": 3, "name": "Cab", "parent": 2},
        {"id": 4, "name": "Wheels", "parent": 2}
    ]})");
    // Object 1 is an instance of Rig and also the root of this template. An id with a slash steps
    // into it: "1/2" is the Chassis of that Rig and "1/4" its Wheels. Index 1 puts Arm after the
    // cab and before the wheels.
    Write("templates/Crane.json", R"({"objects": [
        {"id": 1, "template": "Rig", "name": "Crane", "overrides": [{"path": "Chassis/Cab", "name": "CraneCab"}]},
        {"id": 10, "name": "Arm", "parent": "1/2", "index": 1},
        {"id": 11, "name": "Boom", "parent": 10, "components": [{"type": "Widget", "fields": {"Target": {"ref": "1/4"}}}]}
    ]})");
    Write("scenes/Career.json", R"({"objects": [
        {"id": 1, "name": "Career"},
        {"id": 2, "name": "Sun", "parent": 1, "components": [{"type": "Widget", "fields": {"Speed": 1}}]}
    ]})");
    // Two ways of addressing meet here. In the scene's overrides a path starts at the root's name,
    // and "Career/Sun" must still be found although the override before it renames that root to
    // Level2. In an instance's overrides the path starts below the instance's root, so
    // "Chassis/Arm/Boom" does not mention Crane. The id "1/2" goes through Crane's object 1 to
    // Rig's object 2.
    Write("scenes/Main.json", R"({"base": "Career",
      "overrides": [{"object": 1, "name": "Level2"}, {"path": "Career/Sun", "components": {"Widget": {"Speed": 3, "Target": {"ref": 5}}}}],
      "objects": [
        {"id": 5, "template": "Crane", "name": "Crane1", "parent": 1,
         "overrides": [{"path": "Chassis/Arm/Boom", "components": {"Widget": {"Count": 4}}},
                       {"object": "1/2", "components": {"Widget": {"Count": 2}}}]}
    ]})");
    World world(config);
    ASSERT_TRUE(world.scenes().LoadBuildList());
    std::string error;
    ASSERT_TRUE(world.scenes().LoadSceneNow("Main", &error)) << error;
    SceneObject* level = world.Find("Level2");
    ASSERT_NE(level, nullptr) << "the base scene's root, renamed by an override of the scene";
    EXPECT_EQ(ChildNames(level->transform()), (std::vector<std::string>{"Sun", "Crane1"}))
        << "the base's objects first, then the scene's own";
    auto* sun = world.Find("Sun")->GetComponent<Widget>();
    EXPECT_EQ(sun->Speed, 3.0f) << "an override of the base found by its path of names";
    EXPECT_EQ(sun->Target, world.Find("Crane1")) << "its reference resolves in the overriding scene";
    SceneObject* chassis = world.Find("Chassis");
    EXPECT_EQ(ChildNames(chassis->transform()), (std::vector<std::string>{"CraneCab", "Arm", "Wheels"}))
        << "the added arm sits at the index it asks for; the template's cab is renamed through its path";
    EXPECT_EQ(chassis->GetComponent<Widget>()->Count, 2) << "an override by id through two instances";
    // Rig wrote this reference as id 3, and Crane renamed that object, so the link follows the
    // object and not its name.
    EXPECT_EQ(chassis->GetComponent<Widget>()->Target, world.Find("CraneCab"));
    auto* boom = world.Find("Boom")->GetComponent<Widget>();
    EXPECT_EQ(boom->Count, 4) << "a path through the template's added objects";
    EXPECT_EQ(boom->Target, world.Find("Wheels")) << "the template reaches into the instance at its root";
}

TEST_F(SceneFiles, BadBasesPathsAndIndicesNameTheFileObjectAndField) {
    // The two scenes name each other as base. A scene based on Loop1 gives the chain Bad, Loop1,
    // Loop2, Loop1, and the error belongs to Loop2.json, where the chain closes.
    Write("scenes/Loop1.json", R"({"base": "Loop2", "objects": []})");
    Write("scenes/Loop2.json", R"({"base": "Loop1", "objects": []})");
    // Two children share the name Twin, so the path "Root/Twin" fits both and must be refused
    // instead of picking one. Their ids still tell them apart.
    Write("scenes/Base.json", R"({"objects": [{"id": 1, "name": "Root"}, {"id": 2, "name": "Twin", "parent": 1},
                                                 {"id": 3, "name": "Twin", "parent": 1}]})");
    // Some rows test limits that are easy to misread. Ids of a base and of the scene built on it
    // share one space, so a second id 2 is a duplicate. An index counts the object itself among
    // its parent's children: B is the only child of A, so 0 is its one valid index and 1 is past
    // the end.
    struct Case {
        const char* scene;
        std::vector<std::string> mentions;
    } cases[] = {
        {R"({"base": "Nowhere", "objects": []})", {"Bad.json", "base", "base scene not found", "Nowhere.json"}},
        {R"({"base": 3, "objects": []})", {"Bad.json", "base", "name of a scene"}},
        {R"({"base": "Loop1", "objects": []})", {"Loop2.json", "base", "cycle", "Bad > Loop1 > Loop2 > Loop1"}},
        {R"({"base": "Base", "objects": [{"id": 2, "name": "Again"}]})", {"\"Again\"", "duplicate id"}},
        {R"({"base": "Base", "overrides": [{"path": "Root/Nobody", "active": false}], "objects": []})",
         {"Bad.json", "path \"Root/Nobody\"", "no object at this path"}},
        {R"({"base": "Base", "overrides": [{"path": "Root/Twin", "active": false}], "objects": []})",
         {"Bad.json", "path \"Root/Twin\"", "names 2 objects"}},
        {R"({"base": "Base", "overrides": [{"object": 2, "path": "Root/Twin"}], "objects": []})", {"one of them"}},
        {R"({"overrides": [], "objects": []})", {"Bad.json", "overrides", "only a scene with a \"base\""}},
        {R"({"objects": [{"id": 1, "name": "G", "template": "Gadget", "overrides": [{"path": "Gone", "tag": "X"}]}]})",
         {"Bad.json", "\"G\"", "path \"Gone\"", "no object"}},
        {R"({"objects": [{"id": 1, "name": "G", "template": "Gadget", "overrides": [{"object": 2, "parent": 1}]}]})",
         {"\"G\"", "override of object 2", "cannot change \"parent\""}},
        {R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B", "parent": 1, "index": 1}]})",
         {"\"B\"", "index", "past the last of the parent's 1 children"}},
        {R"({"objects": [{"id": 1, "name": "A", "index": 0}]})", {"\"A\"", "index", "without a parent"}},
        {R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B", "parent": 1, "index": -1}]})", {"\"B\"", "index"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        std::string error = LoadError(c.scene);
        for (auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << "error \"" << error << "\" lacks " << m;
    }
}

TEST_F(SceneFiles, InstanceATemplateUnderAParent) {
    World world(config);
    SceneObject& holder = world.CreateObject("Holder");
    // Creates the instance at once from code, without a scene file. The checks below expect what a
    // scene's instance has: the given parent, a Target inside the instance and fields set before
    // OnCreate.
    SceneObject* g = world.scenes().InstanceTemplate("Gadget", &holder.transform());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->transform().parent(), &holder.transform());
    EXPECT_EQ(g->GetComponent<Widget>()->Target->name(), "GadgetPart");
    EXPECT_TRUE(g->GetComponent<Widget>()->sawTargetOnCreate);
    // A template that does not exist gives null, so callers have to check the result before using
    // it.
    EXPECT_EQ(world.scenes().InstanceTemplate("Missing"), nullptr);
}

} // namespace
} // namespace gw
