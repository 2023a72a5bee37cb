// The machine yard played headless from input scripts that hold the machines' real thumbs
// by object name, reading the machines' poses back as the scripts go; its texts in a
// Chinese run.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "machines/CraneMulti6.h"
#include "machines/CraneSingle6.h"
#include "machines/MachineYard6.h"
#include "platform/scene/InputScript.h"
#include "platform/physics/Rope.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Strings.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "vehicles/PlayerCar6.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Fifty frames make one second, so the gap between two script lines divided by 50 is the time in
// seconds: from 12 to 262 is 250 frames, or 5 s.
constexpr float kFrame = 0.02f;  ///< one physics step per frame

// Gives each test its own world with the yard loaded. A test hands its touches to Script, plays
// them with RunTo, and reads the machines back through T, EulerX and Shown between the runs.
class MachineYard : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests that run side by side from
        // writing into each other's data.
        data = fs::temp_directory_path() / ("gw-yard-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run under the same name may have left. Load does not clear it, so
        // a second Load within a test keeps the data directory.
        fs::remove_all(data);
        Load("en");
    }
    /// The yard loaded anew, its texts in `language`.
    void Load(const std::string& language) {
        // The old world goes before the new one is built, so the two never use the same data
        // directory at once. Pointers and references into the old world end here.
        world.reset();
        WorldConfig config;
        config.contentDir = fs::path(GW_SOURCE_DIR) / "content";
        config.dataDir = data;
        config.language = language;
        world = std::make_unique<World>(config);
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow("MachineYard", &error)) << error;
    }
    // The world is released first, so that nothing in it still uses the directory when that is
    // removed.
    void TearDown() override {
        world.reset();
        fs::remove_all(data);
    }

    // Parses the touches and replaces any earlier script. It must come before the first RunTo,
    // which feeds from the script without checking that there is one.
    void Script(const std::string& text) {
        std::string error;
        script = InputScript::Parse(text, &error);
        ASSERT_TRUE(script) << error;
    }
    /// Runs frames, fed by the script, until `frame` frames have run.
    void RunTo(uint64_t frame) {
        // The number is the world's total frame count, not a number of frames to add, so the calls
        // in a test must go upward; a frame already passed runs nothing. The script is fed before
        // each step, so that step already sees the new touches.
        std::string error;
        while (world->time().frameCount < frame) {
            ASSERT_TRUE(script->Feed(*world, &error)) << error;
            world->Step(kFrame);
        }
    }
    // The name must be that of an object in the loaded scene.
    Transform& T(const char* name) {
        SceneObject* o = world->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o->transform();
    }
    // The angle reads between 0 and 360, so a part turned 30 degrees to the negative side reads
    // 330, and turning further that way lowers the number.
    float EulerX(const char* name) { return T(name).localEulerAngles().x; }
    /// The text shown by the named object's TextMesh, or "" while the object is hidden.
    std::string Shown(const char* name) {
        SceneObject* o = world->Find(name);
        return o && o->activeInHierarchy() ? o->GetComponent<TextMesh>()->text : "";
    }
    // Expected texts come from the world's own string table, so rewording a translation does not
    // break a test.
    std::string Table(const char* key) {
        const std::string* text = world->strings().Find(key);
        EXPECT_NE(text, nullptr) << key;
        return text ? *text : "";
    }

    fs::path data;
    std::unique_ptr<World> world;
    std::optional<InputScript> script;
};

TEST_F(MachineYard, EveryMachineCarriesTheArmItsNameSaysOnChildFive) {
    // As loaded, before any vehicle has started (an excavator's start re-parents children).
    auto cars = world->FindComponents<PlayerCar6>();
    // Pins the number of machines, so the loop below cannot pass by finding none.
    ASSERT_EQ(cars.size(), 6u);
    for (PlayerCar6* car : cars) {
        const std::string& name = car->sceneObject().name();
        Transform* arm = car->transform().GetChild(MachineYard6::kArmChild);
        ASSERT_NE(arm, nullptr) << name;
        bool multi = arm->sceneObject().GetComponent<CraneMulti6>() != nullptr;
        bool single = arm->sceneObject().GetComponent<CraneSingle6>() != nullptr;
        // Comparing the two booleans checks both directions: the suffix demands the component, and
        // the component demands the suffix.
        EXPECT_EQ(multi, name.ends_with("MDM")) << name;
        EXPECT_EQ(single, name.ends_with("SDM")) << name;
        EXPECT_EQ(car->sceneObject().tag(), "Vehicle") << name;
    }
}

TEST_F(MachineYard, InAChineseRunTheTitleAndBothButtonsSpeakChinese) {
    // SetUp has already loaded the yard in English; this replaces it before any frame runs.
    Load("zh");
    Script("10  touch began 0 @DriveOrWorkButton\n12 touch ended 0\n"
           "20  touch began 0 @NextMachineButton\n22 touch ended 0\n");
    // Frame 3 comes before the first touch, so these are the texts the yard starts with.
    RunTo(3);
    EXPECT_EQ(Shown("MachineInUse"), Table("ExcavatorSign")) << "the machine in use, named as its sign";
    EXPECT_EQ(Shown("ExcavatorSign"), Table("ExcavatorSign"));
    EXPECT_EQ(Shown("NextMachineButtonLabel"), Table("NextMachineButtonLabel"));
    EXPECT_EQ(Shown("YardDriveLabel"), Table("YardDriveLabel")) << "the arm works: the button drives";
    EXPECT_EQ(Shown("YardWorkArmLabel"), "");
    RunTo(15);
    EXPECT_EQ(Shown("YardWorkArmLabel"), Table("YardWorkArmLabel")) << "it drives: the button works the arm";
    EXPECT_EQ(Shown("YardDriveLabel"), "");
    RunTo(25);
    EXPECT_EQ(Shown("MachineInUse"), Table("WheelLoaderSign"));
    EXPECT_EQ(Shown("YardDriveLabel"), Table("YardDriveLabel")) << "the next machine starts with its arm";
    // The comparisons above would also pass if the Chinese table held English text, so the shown
    // texts are searched for Latin capitals too.
    for (const char* text : {"MachineInUse", "NextMachineButtonLabel", "YardDriveLabel"})
        EXPECT_EQ(Shown(text).find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << text << ": " << Shown(text);
}

TEST_F(MachineYard, TheExcavatorsBoomGoesToItsLimitStopsAndComesBack) {
    Script("10  touch began 0 @SlewBoomThumb\n"
           "12  touch moved 0 @SlewBoomUp\n"      // up: the boom rises at 10 degrees per second
           "262 touch moved 0 @SlewBoomDown\n"    // after 5 s, reverse
           "337 touch ended 0\n");
    RunTo(11);
    EXPECT_NEAR(EulerX("Boom"), 325, 1e-3) << "its start angle";
    // From frame 12 to 200 is 3.76 s, enough for 37.6 degrees at 10 per second; the boom has only
    // 35 from 325 to 290, so it must already be stopped.
    RunTo(200);
    EXPECT_NEAR(EulerX("Boom"), 290, 1e-3) << "35 degrees in 3.5 s: at its limit";
    RunTo(262);
    EXPECT_NEAR(EulerX("Boom"), 290, 1e-3) << "held there while the thumb stays up";
    // Reversed at 262, the boom has 75 frames or 1.5 s, which is 15 degrees: 290 to 305. One frame
    // turns it 0.2 degrees, so the tolerance forgives about one frame.
    RunTo(337);
    EXPECT_NEAR(EulerX("Boom"), 305, 0.25f) << "1.5 s back down";
    RunTo(400);
    EXPECT_NEAR(EulerX("Boom"), 305, 0.25f) << "released: it stays";
    EXPECT_NEAR(EulerX("Stick"), 50, 1e-3) << "the other parts did not move";
    EXPECT_EQ(T("SlewBoomThumb").localPosition(), Vector3::zero()) << "the thumb went back to its rest";
}

TEST_F(MachineYard, TheCraneTruckWorksPaysOutRopeWindsUpAndReportsClosed) {
    Script("10  touch began 0 @NextMachineButton\n12 touch ended 0\n"
           "15  touch began 0 @NextMachineButton\n17 touch ended 0\n"
           "150 touch began 1 @CraneSlewLuffThumb\n"
           "152 touch moved 1 @CraneSlewLuffUp\n"     // the boom rises for 3 s
           "302 touch ended 1\n"
           "310 touch began 2 @CraneTelescopeThumb\n"
           "312 touch moved 2 @CraneTelescopeHigh\n"  // telescopes out for 2 s
           "412 touch ended 2\n"
           "450 touch began 3 @CraneHoistThumb\n"
           "452 touch moved 3 @CraneHoistLow\n"       // pays out rope for 3 s
           "602 touch ended 3\n"
           "700 touch began 4 @DriveOrWorkButton\n702 touch ended 4\n");
    // The two taps have moved on to the third machine, and this is the last frame before the
    // crane's own thumbs are touched.
    RunTo(149);
    EXPECT_FLOAT_EQ(T("OutriggerLeft").localPosition().x, -1.54f) << "opened when the crane started";
    EXPECT_FLOAT_EQ(T("OutriggerLegRight").localPosition().y, -0.75f);
    // The thumb is up from 152 to 302, 3 s at 10 degrees per second, so 30 degrees to the negative
    // side read as 330.
    RunTo(305);
    // Its holder faces the rear: luffing up turns it toward negative angles about its x.
    EXPECT_NEAR(EulerX("BoomHolder"), 330, 0.25f) << "luffed up at 10 degrees per second";
    EXPECT_GT(T("BoomTip").position().y, T("BoomHolder").position().y + 1.5f) << "the boom points up";
    // The thumb is held from 312 to 412, 2 s at 0.3 units per second, which gives 0.6 for each
    // section.
    RunTo(415);
    EXPECT_NEAR(T("BoomSection1").localPosition().z, 0.6f, 0.01f) << "out at 0.3 units per second";
    EXPECT_NEAR(T("BoomSection2").localPosition().z, 0.6f, 0.01f);

    auto& crane = *world->Find("TruckCrane")->GetComponent<CraneMulti6>();
    auto& rope = *world->Find("Hoist")->GetComponent<Rope>();
    // Both lengths are taken just before the thumb moves at 452, so the differences hold the
    // pay-out alone.
    RunTo(451);
    float hookBefore = T("HookBlock").position().y;
    float ropeBefore = rope.length();
    // The target runs for 3 s, but the reel needs 1 s to reach full speed and loses half a unit
    // there. Stopping adds 1/18, so about 2.56 units go out. Stopping takes about 6 frames after
    // 602, so the reel is at rest by 660.
    RunTo(660);
    // The reel follows its target (1 unit per second) at 1 per second² and stops at 9.
    float paidOut = (3.0f - 0.5f) + 1.0f / (2 * 9.0f);
    EXPECT_NEAR(rope.length() - ropeBefore, paidOut, 0.4f) << "within a link";
    EXPECT_NEAR(hookBefore - T("HookBlock").position().y, paidOut, 0.4f) << "the hook came down with the rope";

    // One frame after the tap at 700, winding up must have begun but cannot have finished.
    RunTo(701);
    auto& yard = *world->Find("Yard")->GetComponent<MachineYard6>();
    EXPECT_TRUE(yard.WindingUp);
    EXPECT_FALSE(yard.CraneIsClosedNow) << "not before it is folded";
    RunTo(1300);
    ASSERT_TRUE(yard.CraneIsClosedNow) << "wound up and reported";
    EXPECT_NEAR(T("HookBlock").localPosition().y, crane.RopeClosedPos, 0.4f) << "the rope is in, within a link";
    EXPECT_FLOAT_EQ(T("BoomSection1").localPosition().z, 0) << "retracted";
    // This is the x component of the quaternion, not an angle; it is zero when there is no turn
    // about x.
    EXPECT_FLOAT_EQ(T("BoomHolder").localRotation().x, 0) << "boom down";
    EXPECT_FLOAT_EQ(T("OutriggerLeft").localPosition().x, 0) << "outriggers folded";
    EXPECT_FALSE(world->Find("CraneTruckMDM")->GetComponent<PlayerCar6>()->StopOperating) << "and it drives";
}

} // namespace
} // namespace gw
