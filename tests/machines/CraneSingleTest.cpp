// The single-joint arm controller: its speeds, the fixed rules of the trucks' second parts,
// the forklift's gate, driving from a control record, stopping, and refused level data.
#include <gmock/gmock.h>

#include "ArmTestSupport.h"
#include "machines/CraneSingle6.h"
#include "platform/audio/AudioSource.h"
#include "vehicles/MainCamera6.h"

namespace gw::armtest {
namespace {

using ::testing::HasSubstr;

// Fixture for tests that load a scene with one joint, start the crane, push its thumb or hand it a
// control record, run frames and read the part's transform.
class CraneSingle : public ArmWorld {
protected:
    // Scene references are resolved by id, so these must differ from kFlags, kCam, kControls,
    // kMachine and the ids BarId and PartId give.
    static constexpr int kSecond = 8, kChase = 9;

    /// One joint (Part0) on a bar; `fields` adds controller fields; a second part
    /// ("Second") starts at `secondX` degrees about x.
    CraneSingle6& Machine(Part p, const json& fields = json::object(), float secondX = 0) {
        json scene = Scene(p, fields, secondX);
        Load(scene);
        CraneSingle6& crane = *Object("Machine").GetComponent<CraneSingle6>();
        crane.StartTheCrane(false);
        Frames(1);
        return crane;
    }
    // Kept apart from Machine so the refusal test can hand the same scene to Load and read the
    // error without starting a crane.
    json Scene(Part p, const json& fields, float secondX = 0) {
        json scene = Base();
        json f = {{"VariableHolderScript", {{"ref", kFlags}}}, {"ControlsCam", {{"ref", kCam}}}, {"Bar", {{"ref", BarId(0)}}},
                  {"CranePart", {{"ref", PartId(0)}}}, {"CraneControlsObject", {{"ref", kControls}}},
                  {"RotMovRop", p.mode}, {"CranePartAxis", p.axis}, {"ItsMinLimit", p.min}, {"ItsMaxLimit", p.max},
                  {"ChangeBarAxis", p.reversed}, {"NowPlay", {{"ref", kMachine}}}, {"SoundClip", "HydraulicWhine"},
                  {"MainCamScript", {{"ref", kChase}}}, {"CameraTargetCrane", {{"ref", PartId(0)}}}};
        // Written after the defaults, so a caller can replace a field as well as add one:
        // {"CranePart", nullptr} empties the reference set above.
        for (auto& [k, v] : fields.items()) f[k] = v;
        scene["objects"].push_back(Obj(kMachine, "Machine", 0,
                                       {{{"type", "AudioSource"}, {"fields", {{"loop", true}}}},
                                        {{"type", "CraneSingle6"}, {"fields", f}}}));
        json second = Obj(kSecond, "Second", kMachine);
        second["rotation"] = {secondX, 0, 0};
        scene["objects"].push_back(second);
        scene["objects"].push_back(Obj(kChase, "ChaseCamera", 0,
                                       {{{"type", "Camera"}}, {{"type", "MainCamera6"}, {"fields", {{"VariableHolderScript", {{"ref", kFlags}}}}}}}));
        AddParts(scene, {p});
        return scene;
    }
    // The sign is flipped here: Hold(1) puts the thumb at x = -1 and the joint's angle grows.
    // Nothing here lets go, so the push lasts through the frames that follow.
    void Hold(float push) {
        Press(0, "HoriXXThumb");
        HoldThumbAt("HoriXXThumb", {-push, 0, 0});  // left of the centre is the positive sense
    }
    // Reads a single Euler component (0 is x), which is meaningful while the part turns about that
    // axis alone, as the parts here do.
    float Angle(const std::string& part, int axis) { return T(part).localEulerAngles()[axis]; }
};

// Starts midway between its limits. With 40 degrees free each way and 15 degrees per second, a
// push of up to one second never reaches a limit.
Part Joint() {
    Part p;
    p.axis = 0;
    p.min = 0;
    p.max = 80;
    p.startEuler = {40, 0, 0};
    return p;
}

TEST_F(CraneSingle, AJointTurnsAtFifteenDegreesPerSecondWithTheSameDeadZone) {
    // A push of exactly 0.5 does nothing, while 0.50001 already gives the full rate: ten frames of
    // 0.02 s at 15 degrees per second make 3 degrees. The speed does not grow with the push.
    for (auto [push, change] : {std::pair{0.5f, 0.0f}, std::pair{0.50001f, 3.0f}, std::pair{-1.0f, -3.0f}}) {
        // Loading again for each push puts the joint back at 40, so the changes don't add up.
        Machine(Joint());
        Hold(push);
        Frames(10);
        EXPECT_NEAR(Angle("Part0", 0), 40 + change, 1e-3) << "push " << push;
    }
}

TEST_F(CraneSingle, TheSecondPartFollowsTheTrucksFixedRule) {
    struct Case {
        const char* flag;
        float secondStart;
        float push;
        float seconds;
        float secondAfter;  // degrees about x
    } cases[] = {
        {"RecoveryTruck", 10, 1, 0.4f, 10 - 3.0f},  // half the joint's rate, opposite sense
        {"RecoveryTruck", 1, 1, 1.0f, 0},           // stops at 0 while the joint goes on
        {"RecoveryTruck", 62, -1, 1.0f, 64},        // and at 64
        {"DumperTruck", 20, 1, 0.5f, 10},           // 20 degrees per second, opposite sense
        {"DumperTruck", 45, -1, 1.0f, 50},          // up to 50
    };
    for (const Case& c : cases) {
        // The case's flag becomes a controller field, so one truck rule is on at a time. For the
        // recovery truck from 62, half of 15 degrees per second for 1 s would reach 69.5, but the
        // part is held at 64.
        Machine(Joint(), {{"SecondCranePart", {{"ref", kSecond}}}, {c.flag, true}}, c.secondStart);
        Hold(c.push);
        Seconds(c.seconds);
        EXPECT_NEAR(Angle("Second", 0), c.secondAfter, 1e-3) << c.flag << " from " << c.secondStart;
        // The joint must keep its own rate even where the second part has hit its stop: pushed by
        // -1 for 1 s it goes from 40 to 25.
        EXPECT_NEAR(Angle("Part0", 0), 40 + 15 * c.seconds * c.push, 3e-3) << "the joint goes on";
    }
}

TEST_F(CraneSingle, AForkliftThatMayNotGoDownStillRises) {
    Part mast;
    mast.mode = CraneSingle6::kSlide;
    mast.axis = 1;
    mast.min = 0;
    mast.max = 3;
    for (auto [push, height] : {std::pair{-1.0f, 1.0f}, std::pair{0.0f, 1.0f}, std::pair{1.0f, 1.2f}}) {
        CraneSingle6& crane = Machine(mast, {{"ForkLift", true}, {"CanMoveDown", false}});
        // Height 1 lies well inside the 0 to 3 range, so it is the gate and not the lower limit
        // that holds the mast on a downward push. Rising for 0.2 s adds 0.2, measured from the
        // height set here after the start.
        T("Part0").setLocalPosition({0, 1, 0});
        Hold(push);
        Frames(10);
        EXPECT_NEAR(T("Part0").localPosition().y, height, 1e-4) << "push " << push;
        (void)crane;
    }
}

TEST_F(CraneSingle, StoppingReleasesTheThumbQuietsItAndClearsTheChaseTarget) {
    CraneSingle6& crane = Machine(Joint());
    auto& chase = *Object("ChaseCamera").GetComponent<MainCamera6>();
    // Starting the crane has already handed the chase camera its CameraTargetCrane, which the
    // scene sets to Part0.
    EXPECT_EQ(chase.Target, &T("Part0"));
    Hold(1);
    Frames(2);
    auto& sound = *Object("Machine").GetComponent<AudioSource>();
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_TRUE(Flags().ControlsTouched);
    // Fetched before the stop, so the later checks need no lookup once the controls are inactive.
    SceneObject& controls = Object("CraneControls");
    Transform& thumb = T("HoriXXThumb");
    crane.StopTheCrane();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(chase.Target, nullptr);
    EXPECT_EQ(crane.FingerId, -1);
    EXPECT_EQ(thumb.localPosition(), Vector3::zero());
    EXPECT_FALSE(controls.activeSelf());
    float at = Angle("Part0", 0);
    // The test never lifts the finger itself, so the joint standing still here is the work of
    // StopTheCrane.
    Frames(5);
    EXPECT_FLOAT_EQ(Angle("Part0", 0), at);
}

TEST_F(CraneSingle, AControlRecordWorksTheJointWithoutATouch) {
    CraneSingle6& crane = Machine(Joint());
    ControlRecord r;
    r.arm[0] = -1;
    // One call is enough for all ten frames: the record stays in force until another replaces it.
    // Its sign is that of the joint's motion, so -1 takes 40 down to 37.
    crane.Drive(r);
    Frames(10);
    EXPECT_NEAR(Angle("Part0", 0), 37, 1e-3);
    EXPECT_TRUE(Object("Machine").GetComponent<AudioSource>()->isPlaying());
    // A default record is neutral, and it both halts the joint and silences the sound.
    crane.Drive(ControlRecord{});
    Frames(3);
    EXPECT_NEAR(Angle("Part0", 0), 37, 1e-3);
    EXPECT_FALSE(Object("Machine").GetComponent<AudioSource>()->isPlaying());
}

TEST_F(CraneSingle, LevelDataItCannotWorkWithIsRefused) {
    Part four = Joint();
    four.bar = "FourXX";
    Part rope = Joint();
    // Scene never sets RopeScript, so choosing the rope mode alone is enough to make this part
    // invalid.
    rope.mode = CraneSingle6::kRope;
    struct Case {
        Part part;
        json fields;
        const char* named;
    } cases[] = {
        {four, json::object(), "Bar ('FourXX'): a four-way bar"},
        {rope, json::object(), "RotMovRop is a rope joint (2) but RopeScript is empty"},
        {Joint(), {{"CranePart", nullptr}}, "CranePart is empty"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Load is called directly because Machine would go on to use a crane from a scene that was
        // refused.
        EXPECT_FALSE(Load(Scene(c.part, c.fields), &error));
        // The message has to name the object as well as the field, so that the faulty entry can be
        // found in the level data.
        EXPECT_THAT(error, HasSubstr("Machine")) << error;
        EXPECT_THAT(error, HasSubstr(c.named)) << error;
    }
}

} // namespace
} // namespace gw::armtest
