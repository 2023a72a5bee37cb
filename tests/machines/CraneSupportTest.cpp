// Outriggers open arms-then-legs and close legs-then-arms at 1 unit per second; a request of
// the other kind cuts a running sequence short, one of the same kind is ignored. The
// hydraulic cylinder's halves keep facing each other.
#include <gtest/gtest.h>

#include "machines/CraneHydraulics6.h"
#include "machines/CraneSupport6.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

constexpr float kFrame = 0.02f;

class Outriggers : public ::testing::Test {
protected:
    /// A support object with two arms, each with its leg, all closed at 0; the open
    /// positions are set before the component is created.
    CraneSupport6& Build(float leftOpen = -1.54f, float rightOpen = 1.54f) {
        SceneObject& support = world.CreateObject("Support", nullptr, false);
        for (const char* side : {"LeftArm", "RightArm"}) {
            SceneObject& arm = world.CreateObject(side, &support.transform());
            world.CreateObject(std::string(side) + "Leg", &arm.transform());
        }
        CraneSupport6& s = support.AddComponent<CraneSupport6>();
        s.LeftArmsOpenPos = leftOpen;
        s.RightArmsOpenPos = rightOpen;
        support.SetActive(true);
        return s;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) world.Step(kFrame);
    }
    static float X(Transform* t) { return t->localPosition().x; }
    static float Y(Transform* t) { return t->localPosition().y; }

    World world;
};

TEST_F(Outriggers, FindTheirPartsAndClosedPositionsWhenCreated) {
    SceneObject& support = world.CreateObject("Support", nullptr, false);
    SceneObject& left = world.CreateObject("L", &support.transform());
    left.transform().setLocalPosition({-0.2f, 0, 0});
    world.CreateObject("LL", &left.transform()).transform().setLocalPosition({0, 0.1f, 0});
    SceneObject& right = world.CreateObject("R", &support.transform());
    world.CreateObject("RL", &right.transform());
    CraneSupport6& s = support.AddComponent<CraneSupport6>();
    support.SetActive(true);
    EXPECT_EQ(s.LeftArms, &left.transform());
    EXPECT_EQ(s.LeftLegs, left.transform().GetChild(0));
    EXPECT_EQ(s.RightArms, &right.transform());
    EXPECT_EQ(s.LeftArmsClosePos, -0.2f);
    EXPECT_EQ(s.LeftLegsClosePos, 0.1f);
    EXPECT_EQ(s.RightArmsClosePos, 0);
}

TEST_F(Outriggers, OpenArmsFirstThenLegsAtOneUnitPerSecond) {
    CraneSupport6& s = Build();
    world.Step(kFrame);
    s.OpenSupportNow();
    EXPECT_TRUE(s.AlreadyOpening);
    Run(1.0f);
    EXPECT_NEAR(X(s.LeftArms), -1.0f, 0.03f) << "1 s of 1.54";
    EXPECT_NEAR(X(s.RightArms), 1.0f, 0.03f);
    EXPECT_EQ(Y(s.LeftLegs), 0) << "legs wait for the arms";
    Run(0.6f);
    EXPECT_EQ(X(s.LeftArms), -1.54f) << "arms out after 1.54 s, exactly";
    EXPECT_EQ(X(s.RightArms), 1.54f);
    EXPECT_TRUE(s.AlreadyOpening);
    Run(0.5f);
    EXPECT_NEAR(Y(s.LeftLegs), -(2.1f - 1.54f), 0.03f) << "legs going down since the arms arrived";
    Run(0.3f);
    EXPECT_EQ(Y(s.LeftLegs), -0.75f);
    EXPECT_EQ(Y(s.RightLegs), -0.75f);
    EXPECT_FALSE(s.AlreadyOpening);
    EXPECT_FALSE(s.AlreadyClosing);
}

TEST_F(Outriggers, CloseLegsFirstThenArms) {
    CraneSupport6& s = Build();
    s.OpenSupportNow();
    Run(3);
    s.CloseSupportNow();
    EXPECT_TRUE(s.AlreadyClosing);
    Run(0.5f);
    EXPECT_NEAR(Y(s.LeftLegs), -0.25f, 0.05f);
    EXPECT_EQ(X(s.LeftArms), -1.54f) << "arms wait for the legs";
    Run(2);
    EXPECT_EQ(X(s.LeftArms), 0);
    EXPECT_EQ(X(s.RightArms), 0);
    EXPECT_EQ(Y(s.RightLegs), 0);
    EXPECT_FALSE(s.AlreadyClosing);
}

TEST_F(Outriggers, ARepeatedRequestIsIgnoredAndAnOppositeOneCutsIn) {
    CraneSupport6& s = Build();
    s.OpenSupportNow();
    Run(0.5f);
    s.OpenSupportNow();  // ignored: no second routine doubling the speed
    Run(0.5f);
    EXPECT_NEAR(X(s.RightArms), 1.0f, 0.03f);
    Run(2);
    s.CloseSupportNow();
    Run(1.2f);  // legs up (0.75 s), arms part way in
    float stoppedAt = X(s.RightArms);
    ASSERT_GT(stoppedAt, 0.5f);
    ASSERT_LT(stoppedAt, 1.54f);
    s.CloseSupportNow();  // ignored
    s.OpenSupportNow();   // closing halts where it is
    EXPECT_TRUE(s.AlreadyOpening);
    EXPECT_FALSE(s.AlreadyClosing);
    world.Step(kFrame);
    EXPECT_GT(X(s.RightArms), stoppedAt) << "the arms go out again from where they stopped";
    Run(1);
    EXPECT_EQ(X(s.RightArms), 1.54f);
    EXPECT_LT(Y(s.RightLegs), 0) << "and the legs go down after them";
    Run(1);
    EXPECT_EQ(Y(s.RightLegs), -0.75f);
}

TEST_F(Outriggers, UnevenSidesNeverFightOverAnArm) {
    // The short left side finishes opening first and clears the flag while the right arm
    // is still going out; a close request then must not leave the right arm pulled both
    // ways by two sequences.
    CraneSupport6& s = Build(-0.5f, 1.54f);
    s.OpenSupportNow();
    Run(1.3f);
    ASSERT_FALSE(s.AlreadyOpening) << "the left side cleared it";
    ASSERT_LT(X(s.RightArms), 1.54f);
    s.CloseSupportNow();
    Run(4);
    EXPECT_EQ(X(s.LeftArms), 0);
    EXPECT_EQ(X(s.RightArms), 0);
    EXPECT_EQ(Y(s.LeftLegs), 0);
    EXPECT_EQ(Y(s.RightLegs), 0);
    EXPECT_FALSE(s.AlreadyClosing);
}

TEST(Hydraulics, TheCylinderAndItsRodFaceEachOther) {
    World world;
    SceneObject& o = world.CreateObject("Ram", nullptr, false);
    SceneObject& holder = world.CreateObject("Cylinder");
    SceneObject& shaft = world.CreateObject("Rod");
    shaft.transform().setPosition({0, 1, 1});
    auto& h = o.AddComponent<CraneHydraulics6>();
    h.HydraulicHolder = &holder.transform();
    h.HydraulicShaft = &shaft.transform();
    o.SetActive(true);
    world.Step(kFrame);
    Vector3 along = Vector3(0, 1, 1).normalized();
    EXPECT_EQ(holder.transform().forward(), along);
    EXPECT_EQ(shaft.transform().forward(), -along);
    shaft.transform().setPosition({1, 0, 0});  // the joint turns
    world.Step(kFrame);
    EXPECT_EQ(holder.transform().forward(), Vector3(1, 0, 0));
    EXPECT_EQ(shaft.transform().forward(), Vector3(-1, 0, 0));
}

} // namespace
} // namespace gw
