// The multi-joint arm controller in small scenes: the dead zone, the sense of the bars, the
// four-way bar, limits, the container-loader gate, the input flag, driving from a control
// record, the crane truck's wind-up and report, and the level data it refuses.
#include <gmock/gmock.h>

#include "ArmTestSupport.h"
#include "machines/CraneMulti6.h"
#include "machines/CraneSupport6.h"
#include "platform/audio/AudioSource.h"

namespace gw {

// The body is empty because the task has no fields to read from a scene. The registration lets
// Base() create it by its type name.
GW_REGISTER(ArmTestTask) {}

namespace armtest {
namespace {

using ::testing::HasSubstr;

// Tests build a machine from a list of parts, press or place the thumbs, step a known number of
// frames and compare the pose. At 0.02 s a frame, Frames(10) is 0.2 s, which at 10 degrees per
// second turns a part by 2 degrees.
class CraneMulti : public ArmWorld {
protected:
    /// A machine of these parts, started; `fields` adds or replaces controller fields.
    CraneMulti6& Machine(const std::vector<Part>& parts, const json& fields = json::object(),
                         const json& extra = json::array()) {
        json scene = Scene(parts, fields, extra);
        // Load replaces the whole world, so references kept from an earlier Machine call are
        // dangling after this line. A refused scene already fails the test inside Load.
        Load(scene);
        CraneMulti6& crane = *Object("Machine").GetComponent<CraneMulti6>();
        crane.StartTheCrane(false);
        Frames(1);
        return crane;
    }
    json Scene(const std::vector<Part>& parts, const json& fields = json::object(), const json& extra = json::array()) {
        json scene = Base();
        json f = MultiFields(parts);
        // Whole fields are replaced, not merged: a test that passes a shorter array gets exactly
        // that array.
        for (auto& [k, v] : fields.items()) f[k] = v;
        json machine = Obj(kMachine, "Machine", 0, {{{"type", "CraneMulti6"}, {"fields", f}}});
        scene["objects"].push_back(machine);
        // The extra objects go in before the parts, so an extra child of the machine comes ahead
        // of them in its child order. The truck relies on this for its outriggers.
        for (const json& o : extra) scene["objects"].push_back(o);
        AddParts(scene, parts);
        return scene;
    }
    float Angle(const std::string& part, int axis) { return T(part).localEulerAngles()[axis]; }
    bool Sounding(const std::string& part) { return Object(part).GetComponent<AudioSource>()->isPlaying(); }
};

// A part turning about y that starts in the middle of its 0 to 90 range, so it has 45 degrees of
// room either way and short pushes never meet a limit.
Part Boom() {
    Part p;
    p.axis = 1;
    p.min = 0;
    p.max = 90;
    p.startEuler = {0, 45, 0};
    return p;
}

TEST_F(CraneMulti, HalfTheRadiusIsTheDeadZoneAndBeyondItTheSpeedIsFixed) {
    struct Case {
        float push;    // thumb's offset to the right of the centre, in bar radii
        float change;  // degrees after 0.2 s
    } cases[] = {
        {0.5f, 0},          // exactly half the radius: nothing
        {0.50001f, -2.0f},  // just beyond: full speed, 10 degrees per second
        {1.0f, -2.0f},      // at the end: the same speed
        {-0.5f, 0},         // the other side's boundary too
    };
    for (const Case& c : cases) {
        // A fresh machine for each case puts the angle back to 45, so the changes do not add up.
        Machine({Boom()});
        Press(0, "HoriXXThumb");
        // One pixel is 1/108 of a unit, about 0.009, so a finger could not tell 0.5 from 0.50001.
        // The bar is 2 units wide, which makes its radius 1 and the push equal to the world
        // offset.
        HoldThumbAt("HoriXXThumb", {c.push, 0, 0});
        Frames(10);
        EXPECT_NEAR(Angle("Part0", 1), 45 + c.change, 1e-3) << "push " << c.push;
    }
}

TEST_F(CraneMulti, PushingAHorizontalThumbRightLowersTheAngleUnlessTheBarIsReversed) {
    for (bool reversed : {false, true}) {
        Part p = Boom();
        p.reversed = reversed;
        Machine({p});
        Press(0, "HoriXXThumb");
        DragTo(0, {1.1f, 0, 0});  // the finger goes past the bar's end: the thumb stops there
        EXPECT_FLOAT_EQ(T("HoriXXThumb").position().x, 1) << "clamped to the bar";
        // The part already turns during the drag, as soon as the thumb leaves the dead zone. The
        // angle is therefore read here and the 2 degrees are measured from it, not from 45.
        float at = Angle("Part0", 1);
        Frames(10);
        EXPECT_NEAR(Angle("Part0", 1), at + (reversed ? 2 : -2), 1e-3) << "reversed " << reversed;
        // Compares two truth values: the angle must have grown past 45 exactly when the bar is
        // reversed.
        EXPECT_EQ(reversed, at > 45) << "it moved the same way while the thumb was dragged";
    }
}

TEST_F(CraneMulti, AVerticalThumbPushedUpAlsoGivesTheNegativeSense) {
    Part p = Boom();
    p.bar = "VertXX";
    Machine({p});
    Press(0, "VertXXThumb");
    HoldThumbAt("VertXXThumb", {0, 0.9f, 0});
    Frames(10);
    EXPECT_NEAR(Angle("Part0", 1), 43, 1e-3);
}

/// A slew part on a four-way bar and a boom (x, from 30 degrees) on a slider below it.
std::vector<Part> SlewAndBoom() {
    Part slew = Boom();
    slew.bar = "FourXX";
    Part boom;
    boom.bar = "HoriYY";
    boom.axis = 0;
    boom.startEuler = {30, 0, 0};
    boom.barAt = {0, -3, 0};
    return {slew, boom};
}

TEST_F(CraneMulti, AFourWayThumbWorksOnlyItsDominantPartAndNothingExactlyDiagonal) {
    Machine(SlewAndBoom());
    Press(0, "FourXXThumb");
    HoldThumbAt("FourXXThumb", {0.6f, 0.6f, 0});  // |dx| = |dy|
    Frames(10);
    EXPECT_NEAR(Angle("Part0", 1), 45, 1e-3);
    EXPECT_NEAR(Angle("Part1", 0), 30, 1e-3);
    EXPECT_FALSE(Sounding("Part0")) << "no motion sound starts";
    EXPECT_FALSE(Sounding("Part1"));

    HoldThumbAt("FourXXThumb", {0.8f, 0.2f, 0});  // mostly right: part 0, negative
    Frames(10);
    EXPECT_NEAR(Angle("Part0", 1), 43, 1e-3);
    EXPECT_TRUE(Sounding("Part0"));

    HoldThumbAt("FourXXThumb", {0.2f, -0.8f, 0});  // mostly down: part 1, positive
    Frames(10);
    EXPECT_NEAR(Angle("Part1", 0), 32, 1e-3);
    EXPECT_NEAR(Angle("Part0", 1), 43, 1e-3) << "the other part holds";
    EXPECT_FALSE(Sounding("Part0")) << "the part no longer worked goes quiet";
    EXPECT_TRUE(Sounding("Part1"));

    world->input().TouchMoved(0, Screen(T("FourXXThumb").position()));
    Frames(1);
    DragTo(0, {1.1f, 1.1f, 0});
    Vector3 at = T("FourXXThumb").position();
    EXPECT_NEAR(Vector2(at.x, at.y).magnitude(), 1, 1e-4) << "a four-way thumb stays within its disc";
    Lift(0);
    EXPECT_FALSE(Sounding("Part1"));
    EXPECT_EQ(T("FourXXThumb").localPosition(), Vector3::zero());
}

TEST_F(CraneMulti, AFourWayThumbStaysOnItsBarsPlaneAwayFromZZero) {
    Part slew = Boom();
    slew.bar = "FourXX";
    slew.barAt = {0, 0, 2};
    Part boom;
    // The four-way bar needs a following part for its vertical direction. This one is there only
    // for that, and its bar's name starts with none of the shape prefixes.
    boom.bar = "NotABar";
    boom.barAt = {0, -3, 0};
    Machine({slew, boom});
    Press(0, "FourXXThumb");
    // The target keeps the bar's depth of 2. A clamp that worked in x and y and wrote 0 for z
    // would take the thumb off its bar's plane.
    DragTo(0, {0.5f, 0.5f, 2});
    EXPECT_FLOAT_EQ(T("FourXXThumb").position().z, 2) << "still in front of the controls camera";
    EXPECT_NEAR(T("FourXXThumb").position().x, 0.5f, 0.01f) << "and it followed the finger";
}

TEST_F(CraneMulti, APartHeldAtItsLimitStaysAndReversingMovesItBackAtOnce) {
    Part p = Boom();
    p.startEuler = {0, 85, 0};
    Machine({p});
    Press(0, "HoriXXThumb");
    HoldThumbAt("HoriXXThumb", {-1, 0, 0});
    // The limit is reached after 0.5 s, and the push goes on for another 1.5 s. If the angle kept
    // counting unseen, it would run 15 degrees past 90 and the way back would have to undo that
    // first.
    Seconds(2);
    EXPECT_NEAR(Angle("Part0", 1), 90, 1e-3) << "stopped at its limit";
    HoldThumbAt("HoriXXThumb", {1, 0, 0});
    Frames(1);
    // One frame back at 10 degrees per second is 0.2 degrees, hence 89.8.
    EXPECT_NEAR(Angle("Part0", 1), 89.8f, 1e-3) << "the first step back moves it";
}

TEST_F(CraneMulti, ASlewRangingTheWholeCircleTurnsOnPastZeroEitherWay) {
    struct Case {
        float start;  // degrees
        float push;   // thumb offset in bar radii: right lowers the angle
        float after;  // degrees after 2 s at 10 per second
    } cases[] = {
        {0, 1, 340},     // below 0 from the start, where it used to stop dead
        {355, -1, 15},   // up past 360
        {350, 1, 330},   // an ordinary turn stays as it was
    };
    for (const Case& c : cases) {
        Part slew = Boom();
        slew.min = 0;
        slew.max = 359.9f;
        slew.startEuler = {0, c.start, 0};
        Machine({slew});
        Press(0, "HoriXXThumb");
        HoldThumbAt("HoriXXThumb", {c.push, 0, 0});
        Seconds(2);
        EXPECT_NEAR(Angle("Part0", 1), c.after, 0.05f) << "from " << c.start << " pushed " << c.push;
    }
}

TEST_F(CraneMulti, AContainerLoaderWithTheForwardGateShutOnlyMovesBack) {
    Part slide;
    slide.mode = CraneMulti6::kSlide;
    slide.axis = 2;
    slide.min = -5;
    slide.max = 5;
    // The gate blocks the positive direction only. The range of -5 to 5 leaves room both ways from
    // 0, so a limit cannot be what stops the part.
    Machine({slide}, {{"ContainerLoader", true}, {"CanMoveForward", false}});
    Press(0, "HoriXXThumb");
    HoldThumbAt("HoriXXThumb", {-1, 0, 0});  // positive
    Frames(10);
    EXPECT_FLOAT_EQ(T("Part0").localPosition().z, 0);
    HoldThumbAt("HoriXXThumb", {1, 0, 0});  // negative
    Frames(10);
    EXPECT_NEAR(T("Part0").localPosition().z, -0.2f, 1e-4) << "1 unit per second";
}

TEST_F(CraneMulti, AContainerLoadersGatesStopOnlyTheirOwnDirectionAndTheLimitsHoldEither) {
    // A sliding part limited to [-5, 5]; 10 steps at 1 unit per second move it by 0.2.
    // The limits hold whether or not the gate lets the push through: a part that level
    // data or a reset left beyond them is brought back even while its gate is shut.
    struct Row {
        bool forward, backward;  ///< the gates
        float start;             ///< the part's z before the push
        float push;              ///< thumb offset: negative is a positive push
        float end;               ///< z after 10 steps
    };
    const Row rows[] = {
        {true, true, 0, -1, 0.2f},  {true, true, 0, 1, -0.2f},   {false, true, 0, -1, 0},
        {false, true, 0, 1, -0.2f}, {true, false, 0, -1, 0.2f},  {true, false, 0, 1, 0},
        {false, false, 0, -1, 0},   {false, false, 0, 1, 0},     {false, true, 7, -1, 5},
        {true, false, -7, 1, -5},   {false, false, 7, 1, 5},     {false, false, -7, -1, -5},
    };
    for (const Row& r : rows) {
        Part slide;
        slide.mode = CraneMulti6::kSlide;
        slide.axis = 2;
        slide.min = -5;
        slide.max = 5;
        Machine({slide}, {{"ContainerLoader", true}, {"CanMoveForward", r.forward}, {"CanMoveBackward", r.backward}});
        T("Part0").setLocalPosition({0, 0, r.start});
        Press(0, "HoriXXThumb");
        HoldThumbAt("HoriXXThumb", {r.push, 0, 0});
        Frames(10);
        EXPECT_NEAR(T("Part0").localPosition().z, r.end, 1e-4)
            << "gates " << r.forward << r.backward << ", from " << r.start << ", push " << r.push;
    }
}

TEST_F(CraneMulti, OneReleaseClearsControlsTouchedWhileAnotherThumbIsHeld) {
    Part second = Boom();
    second.bar = "HoriYY";
    second.barAt = {0, -3, 0};
    Machine({Boom(), second});
    Press(0, "HoriXXThumb");
    Press(1, "HoriYYThumb");
    EXPECT_TRUE(Flags().ControlsTouched);
    // The flag does not count fingers: the first release clears it, whichever thumbs are still
    // held. Code that reads it cannot conclude from false that no control is in use.
    Lift(0);
    EXPECT_FALSE(Flags().ControlsTouched) << "cleared although finger 1 still holds its thumb";
    HoldThumbAt("HoriYYThumb", {-1, -3, 0});
    Frames(10);
    EXPECT_NEAR(Angle("Part1", 1), 47, 1e-3) << "the held thumb still works its part";
}

TEST_F(CraneMulti, AControlRecordWorksThePartsWithoutTouches) {
    Part slide;
    slide.bar = "HoriYY";
    slide.mode = CraneMulti6::kSlide;
    slide.axis = 1;
    slide.min = -1;
    slide.max = 1;
    slide.barAt = {0, -3, 0};
    CraneMulti6& crane = Machine({Boom(), slide});
    ControlRecord r;
    r.arm[0] = 1;      // the part's own sense: the angle grows
    r.arm[1] = -0.4f;  // within the dead zone: the part is worked but does not move
    // One call is enough for all the frames that follow: the request stays in force until another
    // record replaces it or the crane stops.
    crane.Drive(r);
    Frames(10);
    EXPECT_NEAR(Angle("Part0", 1), 47, 1e-3);
    EXPECT_FLOAT_EQ(T("Part1").localPosition().y, 0);
    // Sound follows the request and not the motion, so a part worked inside the dead zone is heard
    // while it stands still.
    EXPECT_TRUE(Sounding("Part1"));
    EXPECT_EQ(crane.Controls, r) << "the record worked in the last step";
    crane.Drive(ControlRecord{});
    Frames(5);
    EXPECT_NEAR(Angle("Part0", 1), 47, 1e-3) << "back to 0 holds the part";
    EXPECT_FALSE(Sounding("Part0"));
    crane.Drive(r);
    // Had the request outlived the stop, the five frames after the restart would have turned the
    // part by another degree, to 48.
    crane.StopTheCrane(false);
    crane.StartTheCrane(false);
    Frames(5);
    EXPECT_NEAR(Angle("Part0", 1), 47, 1e-3) << "stopping forgets the request";
}

TEST_F(CraneMulti, TheThumbsWorkThePartsOnlyThroughTheRecordWhichAloneWorksThemTheSame) {
    std::vector<Part> parts = SlewAndBoom();
    Part stick = Boom();
    stick.bar = "HoriZZ";
    stick.barAt = {0, 3, 0};
    parts.push_back(stick);
    // The thumbs: the four-way first on its slew part, then on its boom part, then let go;
    // meanwhile a record drives the stick, which no thumb holds. Each frame's record is kept.
    CraneMulti6& thumbs = Machine(parts);
    ControlRecord stickOnly;
    stickOnly.arm[2] = 1;
    thumbs.Drive(stickOnly);
    std::vector<ControlRecord> records;
    Press(0, "FourXXThumb");  // its frame's step ran before the touch was taken
    records.push_back(thumbs.Controls);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            records.push_back(thumbs.Controls);
        }
    };
    frames(3);  // held at the centre, exactly diagonal: neither part is worked
    EXPECT_FALSE(records.back().armHeld[0] || records.back().armHeld[1]);
    HoldThumbAt("FourXXThumb", {0.8f, 0.2f, 0});
    frames(10);
    HoldThumbAt("FourXXThumb", {0.2f, -0.8f, 0});
    frames(10);
    Lift(0);  // its frame's step ran while the thumb was still held
    records.push_back(thumbs.Controls);
    EXPECT_TRUE(records.back().armHeld[1]);
    frames(3);
    EXPECT_FALSE(records.back().armHeld[1]);
    EXPECT_EQ(records.back().arm[2], 1) << "the driven part was never overridden";
    const float slewAt = Angle("Part0", 1), boomAt = Angle("Part1", 0), stickAt = Angle("Part2", 1);
    EXPECT_NEAR(slewAt, 43, 1e-3);
    EXPECT_NEAR(boomAt, 32.2f, 1e-2) << "worked in the step of the lift's frame too";
    EXPECT_NEAR(stickAt, 45 + 0.2f * static_cast<float>(records.size()), 1e-3)
        << "the record worked the stick in every step while a thumb was held";

    // The same records, given through Drive() with no finger on the screen, work the parts
    // to the same poses and leave the same sounds.
    CraneMulti6& driven = Machine(parts);
    for (const ControlRecord& r : records) {
        driven.Drive(r);
        Frames(1);
    }
    EXPECT_NEAR(Angle("Part0", 1), slewAt, 1e-4);
    EXPECT_NEAR(Angle("Part1", 0), boomAt, 1e-4);
    EXPECT_NEAR(Angle("Part2", 1), stickAt, 1e-4);
    EXPECT_TRUE(Sounding("Part2"));
}

TEST_F(CraneMulti, BarsGoToTheirAnchorsAtAMarginOfTheScreenHeight) {
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1024, 768}}) {
        config.screenWidth = w;
        config.screenHeight = h;
        Part bl = Boom(), br = Boom(), bm = Boom(), ml = Boom(), mr = Boom();
        bl.bar = "HoriBL", br.bar = "HoriBR", bm.bar = "VertBM", ml.bar = "FourML", mr.bar = "VertMR";
        CraneMulti6& crane = Machine({bl, br, bm, ml, mr, Boom()});
        float m = 0.06f * static_cast<float>(h);
        float ppu = static_cast<float>(h) / 10;  // pixels per unit: orthographic size 5
        auto screen = [&](const char* bar) { return Screen(T(bar).position()); };
        EXPECT_NEAR(screen("HoriBL").x, ppu + m, 0.01) << w << "x" << h;  // half of 2 units wide
        EXPECT_NEAR(screen("HoriBL").y, 0.2f * ppu + m, 0.01);
        EXPECT_NEAR(screen("HoriBR").x, static_cast<float>(w) - ppu - m, 0.01);
        EXPECT_NEAR(screen("VertBM").x, static_cast<float>(w) / 2, 0.01);
        EXPECT_NEAR(screen("VertBM").y, ppu + m, 0.01);
        EXPECT_NEAR(screen("FourML").y, static_cast<float>(h) / 2, 0.01);
        EXPECT_NEAR(screen("VertMR").x, static_cast<float>(w) - 0.2f * ppu - m, 0.01);
        EXPECT_EQ(crane.thumbs().BarsShape, (std::vector<int>{0, 0, 1, 2, 1, 0}));
        EXPECT_FLOAT_EQ(crane.thumbs().BarsRadius[3], 1) << "a four-way bar's radius is its half-height";
        EXPECT_EQ(T("HoriXX").position(), Vector3::zero()) << "an unknown anchor stays put";
    }
}

// ---- crane truck ------------------------------------------------------------------------

class CraneTruck : public CraneMulti {
protected:
    // These ids must stay clear of those that AddParts hands out. Thumbs count up from 50, so a
    // twelfth part would collide with kLeftArm at 61.
    static constexpr int kSupports = 6, kLeftArm = 61, kLeftLeg = 62, kRightArm = 63, kRightLeg = 64;
    static constexpr int kSection1 = 70, kSection2 = 71;

    /// Parts: 0 slewing base (y), 1 boom holder (x), 2 telescope (slide); the outriggers
    /// are the machine's first child, the two sections hang under the holder.
    CraneMulti6& Truck(float base, float holder, float section1, float section2,
                       json fields = json::object(), const json& more = json::array()) {
        Part slew = Boom();
        slew.startEuler = {0, base, 0};
        Part luff;
        luff.bar = "VertXX";
        luff.startEuler = {holder, 0, 0};
        luff.barAt = {3, 0, 0};
        Part tele;
        tele.bar = "HoriYY";
        tele.mode = CraneMulti6::kSlide;
        tele.barAt = {0, -3, 0};
        json f = {{"IsThisCraneTruck", true}, {"CraneBase", {{"ref", PartId(0)}}}, {"CraneArmHolder", {{"ref", PartId(1)}}},
                  {"ArmBars", {{{"ref", kSection1}}, {{"ref", kSection2}}}}, {"ArmBarsMin", {0, 0}}, {"ArmBarsMax", {3, 3}}};
        // A test's fields override the truck's defaults here, and Machine then lays the result
        // over the general controller fields.
        for (auto& [k, v] : fields.items()) f[k] = v;
        json supports = Obj(kSupports, "Supports", kMachine, {{{"type", "CraneSupport6"}}});
        // The sections hang under part 1, which Scene appends after them, so a parent may come
        // later in the file than its child.
        json s1 = Obj(kSection1, "Section1", PartId(1)), s2 = Obj(kSection2, "Section2", PartId(1));
        s1["position"] = {0, 0, section1};
        s2["position"] = {0, 0, section2};
        json extra = {supports, Obj(kLeftArm, "LeftArm", kSupports), Obj(kLeftLeg, "LeftLeg", kLeftArm),
                      Obj(kRightArm, "RightArm", kSupports), Obj(kRightLeg, "RightLeg", kRightArm), s1, s2};
        for (const json& o : more) extra.push_back(o);
        return Machine({slew, luff, tele}, f, extra);
    }
};

TEST_F(CraneTruck, StartingOpensTheOutriggersAndSlidingTelescopesEverySection) {
    Truck(0, 0, 0, 0);
    // Gives the outriggers time to come fully out before their end positions are compared.
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(T("LeftArm").localPosition().x, -1.54f);
    EXPECT_FLOAT_EQ(T("RightLeg").localPosition().y, -0.75f);
    Press(0, "HoriYYThumb");
    HoldThumbAt("HoriYYThumb", {-1, -3, 0});
    // In 0.2 s at 0.3 units per second each section moves 0.06. Both take the full step together
    // instead of sharing it or going one after the other.
    Frames(10);
    EXPECT_NEAR(T("Section1").localPosition().z, 0.06f, 1e-4) << "0.3 units per second";
    EXPECT_NEAR(T("Section2").localPosition().z, 0.06f, 1e-4);
    EXPECT_FLOAT_EQ(T("Part2").localPosition().x, 0) << "the sliding part itself stays";
}

TEST_F(CraneTruck, StopWithoutWindUpReportsAtOnceAndLeavesTheOutriggersOut) {
    CraneMulti6& crane = Truck(30, 20, 1, 1);
    Seconds(2.5f);
    SceneObject& controls = Object("CraneControls");
    crane.StopTheCrane(false);
    EXPECT_TRUE(Reported()) << "in the same call";
    EXPECT_FALSE(controls.activeSelf());
    Seconds(3);
    EXPECT_FLOAT_EQ(T("LeftArm").localPosition().x, -1.54f);
    EXPECT_NEAR(Angle("Part0", 1), 30, 1e-3) << "nothing winds up";
}

TEST_F(CraneTruck, WindUpRetractsStraightensFoldsAndThenReports) {
    struct Case {
        float section1, section2;
        // The first section alone decides when retraction ends. From 1.0 and 1.5 both travel 1.0,
        // which leaves the second at 0.5. With the first already at 0 the second keeps its 0.7.
        float section2After;  // where the second section ends
    } cases[] = {
        {1.0f, 1.5f, 0.5f},  // extended: both retract until the first is in
        {0.0f, 0.7f, 0.7f},  // first section exactly at 0: retraction is skipped
    };
    for (const Case& c : cases) {
        CraneMulti6& crane = Truck(30, 20, c.section1, c.section2);
        Seconds(2.5f);
        crane.StopTheCrane(true);
        EXPECT_FALSE(Reported()) << "not before the truck is folded";
        Seconds(3);
        ASSERT_TRUE(Reported()) << "section 1 at " << c.section1;
        EXPECT_NEAR(T("Section2").localPosition().z, c.section2After, 1e-4);
        EXPECT_FLOAT_EQ(T("Part0").localRotation().y, 0) << "base straight";
        EXPECT_FLOAT_EQ(T("Part1").localRotation().x, 0) << "holder level";
        // NewRot is the controller's own copy of the angles. It has to follow the base from 30
        // down to 0, or it would disagree with the real pose after the wind-up.
        EXPECT_NEAR(crane.NewRot[0].y, 0, 1e-3) << "angles read again after wind-up";
        Seconds(3);
        EXPECT_FLOAT_EQ(T("LeftArm").localPosition().x, 0) << "outriggers folded";
        EXPECT_FLOAT_EQ(T("LeftLeg").localPosition().y, 0);
    }
}

TEST_F(CraneTruck, AHookThatCannotComeBackToItsStartHeightStillLetsTheWindUpReport) {
    // The hook is placed closer under the reel than the shortest rope: it settles lower than
    // it stood at start, and no reeling in brings it back up there.
    constexpr int kTip = 80, kHook = 81, kHookTop = 82, kHoist = 83;
    json tip = Obj(kTip, "Tip", 0), hook = Obj(kHook, "Hook", 0, {{{"type", "RigidBody"}, {"fields", {{"mass", 10}}}},
                                                                  {{"type", "BoxCollider"}, {"fields", {{"size", {0.3, 0.3, 0.3}}}}}});
    tip["position"] = {0, 5, 0};
    hook["position"] = {0, 4.8, 0};
    json top = Obj(kHookTop, "HookTop", kHook);
    top["position"] = {0, 0.15, 0};
    json hoist = Obj(kHoist, "Hoist", 0,
                     {{{"type", "Rope"}, {"fields", {{"startPoint", {{"ref", kHookTop}}}, {"endPoint", {{"ref", kTip}}},
                                                     {"resizable", true}, {"minLinkCount", 3}, {"maxLinkCount", 20}}}},
                      {{"type", "RopeController"}}});
    json f = {{"RopeScript", {{"ref", kHoist}}}, {"CameraTargetCrane", {{"ref", kHook}}}};
    CraneMulti6& crane = Truck(0, 0, 0, 0, f, {tip, hook, top, hoist});
    Seconds(2);
    ASSERT_LT(T("Hook").localPosition().y, crane.RopeClosedPos - 0.1f) << "it settled lower";
    crane.StopTheCrane(true);
    Seconds(3);
    EXPECT_TRUE(Reported()) << "the rope was fully in, so the wind-up went on";
}

// ---- level data -------------------------------------------------------------------------

TEST_F(CraneMulti, LevelDataItCannotWorkWithIsRefusedNamingObjectAndField) {
    // Placed last in its list, a four-way bar has no following part for its vertical direction,
    // which is why that case is refused.
    Part four = Boom();
    four.bar = "FourXX";
    struct Case {
        std::vector<Part> parts;
        json fields;
        const char* named;
    } cases[] = {
        {{Boom(), Boom()}, {{"ItsMinLimit", {0}}}, "ItsMinLimit: 1 entries, but CraneParts has 2"},
        {{Boom()}, {{"ChangeBarAxis", json::array()}}, "ChangeBarAxis"},
        {{Boom(), four}, json::object(), "Bars[1] ('FourXX') is a four-way bar"},
        {{Boom()}, {{"RotMovRop", {2}}}, "RotMovRop[0] is a rope part (2) but RopeScript is empty"},
        {{Boom()}, {{"ConnectedFillLandTaskScript", {{"ref", kFlags}}}}, "ConnectedFillLandTaskScript refers to a VariableHolder6"},
        {{Boom()}, {{"IsThisCraneTruck", true}, {"ArmBars", json::array()}}, "ArmBars"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Passing the error string tells Load that a refusal is expected, so it hands back the
        // message instead of failing the test.
        EXPECT_FALSE(Load(Scene(c.parts, c.fields), &error)) << c.named;
        EXPECT_THAT(error, HasSubstr("Machine")) << error;
        EXPECT_THAT(error, HasSubstr(c.named)) << error;
    }
}

TEST_F(CraneTruck, ArmBarRangesThatWouldNeverFinishRetractingAreRefused) {
    struct Case {
        json min, max;
        const char* named;
    } cases[] = {
        {{-3, -3}, {0, -1}, "ArmBarsMax"},  // retracting toward -1 never passes 0
        {{0, 1}, {3, 3}, "ArmBarsMin"},     // retracting toward 1 never passes 0
    };
    for (const Case& c : cases) {
        std::string error;
        // Every reference points at the same part, which is enough because the scene is to be
        // refused before anything moves. The outriggers are complete, so the message can be about
        // the ranges.
        json f = {{"IsThisCraneTruck", true}, {"CraneBase", {{"ref", PartId(0)}}}, {"CraneArmHolder", {{"ref", PartId(0)}}},
                  {"ArmBars", {{{"ref", PartId(0)}}, {{"ref", PartId(0)}}}}, {"ArmBarsMin", c.min}, {"ArmBarsMax", c.max}};
        json supports = Obj(kSupports, "Supports", kMachine, {{{"type", "CraneSupport6"}}});
        EXPECT_FALSE(Load(Scene({Boom()}, f,
                                {supports, Obj(kLeftArm, "LeftArm", kSupports), Obj(kLeftLeg, "LeftLeg", kLeftArm),
                                 Obj(kRightArm, "RightArm", kSupports), Obj(kRightLeg, "RightLeg", kRightArm)}),
                          &error));
        EXPECT_THAT(error, HasSubstr(c.named)) << error;
        // Tells a refused value from other complaints that would also name the field, such as a
        // wrong number of entries.
        EXPECT_THAT(error, HasSubstr("must not be")) << error;
    }
}

} // namespace
} // namespace armtest
} // namespace gw
