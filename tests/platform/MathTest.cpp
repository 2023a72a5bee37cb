// Known values of the math conventions every behaviour relies on.
#include <gtest/gtest.h>

#include "platform/math/MathUtil.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

using namespace gw;

namespace {

// The tolerance is absolute and applied per axis. All three checks run even if one fails, and a
// failure is reported at these lines, not at the caller's, so callers that loop need a trace to
// tell their cases apart.
void ExpectVec(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

// Euler takes degrees in x, y, z order. Yaw of 90 takes (0, 0, 1) to (1, 0, 0).
TEST(Math, PositiveYawTurnsForwardTowardRight) {
    ExpectVec(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // Positive pitch about +X turns +Z toward -Y (nose down), as a left-handed world does.
    ExpectVec(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    // Roll about +Z carries +X to +Y.
    ExpectVec(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Math, EulerAppliesZThenXThenY) {
    // In a product the rightmost rotation acts first, so the vector is turned 10 about Z, then 20
    // about X, then 30 about Y. Reordering the factors gives a different rotation.
    Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) * Quaternion::AngleAxis(20, Vector3::right()) *
                          Quaternion::AngleAxis(10, Vector3::forward());
    EXPECT_TRUE(Quaternion::Euler(20, 30, 10) == composed);
}

TEST(Math, EulerReadBackIsInZeroTo360) {
    // Every input pitch stays strictly between -90 and 90, where the angles are unique up to full
    // turns. A pitch of 100 could come back as 80 with yaw and roll of 180.
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 180, 0}, {45, 180, 0}},
        {{89, 0, 0}, {89, 0, 0}},
    };
    for (auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        // The comparison does not wrap: 359.9999 fails against an expected 0 although it is nearly
        // the same rotation.
        ExpectVec(e, c.out, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            // The range is half open, so a full turn must read back as 0.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(Math, EulerRoundTripsAnyRotationIncludingGimbalLock) {
    for (float x : {-89.0f, -30.0f, 0.0f, 45.0f, 90.0f, 270.0f})
        for (float y : {0.0f, 100.0f, 250.0f})
            for (float z : {0.0f, 15.0f, 300.0f}) {
                Quaternion q = Quaternion::Euler(x, y, z);
                // Rotations are compared, not angles: at pitch 90 or 270 yaw and roll turn about
                // the same axis, so many angle triples describe one rotation.
                EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q) << x << " " << y << " " << z;
            }
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
    Quaternion q = Quaternion::LookRotation({1, 0, 0});
    ExpectVec(q * Vector3::forward(), {1, 0, 0});
    ExpectVec(q * Vector3::up(), {0, 1, 0});
    // The input need not have unit length. This one climbs at 45 degrees, and a level right axis
    // shows that no roll was added.
    Quaternion tilted = Quaternion::LookRotation({0, 1, 1});
    ExpectVec(tilted * Vector3::forward(), Vector3{0, 1, 1}.normalized());
    EXPECT_NEAR(Vector3::Dot(tilted * Vector3::right(), Vector3::up()), 0, 1e-5f);
    // A zero vector has no direction and yields identity.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    // Forward parallel to up still points forward.
    ExpectVec(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Math, SlerpTakesTheShortArcAndClamps) {
    // The two are 20 degrees apart through 0; the long way round would pass through 180.
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);
    EXPECT_TRUE(Quaternion::Slerp(a, b, -1.0f) == a);
}

TEST(Math, VectorSlerpInterpolatesDirectionAndLengthSeparately) {
    // Length goes from 2 to 4, so 3 halfway, and the angle is half of 90. A straight lerp would
    // give (1, 0, 2), of length 2.24.
    Vector3 v = Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
    EXPECT_NEAR(v.magnitude(), 3.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(v, {1, 0, 0}), 45.0f, 1e-3f);
    ExpectVec(Vector3::Slerp({1, 0, 0}, {0, 1, 0}, 7.0f), {0, 1, 0});
}

TEST(Math, TowardsStepsAtMostAndLandsExactly) {
    Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, 30), from), 30.0f, 1e-3f);
    Quaternion landed = Quaternion::RotateTowards(from, to, 90.0f);
    // Exact comparison: a step that covers the remaining angle must return the target itself,
    // without rounding error.
    EXPECT_EQ(landed.x, to.x);
    EXPECT_EQ(landed.w, to.w);
    EXPECT_EQ(MathUtil::MoveTowards(1.0f, 1.25f, 0.5f), 1.25f);
    EXPECT_EQ(MathUtil::MoveTowards(1.0f, -3.0f, 0.5f), 0.5f);
    Vector3 m = Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10.0f);
    EXPECT_EQ(m.x, 3.0f);
    EXPECT_EQ(m.y, 4.0f);
    ExpectVec(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 1.0f), {0.6f, 0.8f, 0});
}

TEST(Math, ScalarHelpers) {
    EXPECT_EQ(MathUtil::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(MathUtil::Lerp(0, 10, -1.0f), 0.0f);
    EXPECT_NEAR(MathUtil::PingPong(0.5f, 2), 0.5f, 1e-6f);
    // The value climbs to 2 and falls back over a period of 4, so 3 gives 4 - 3 = 1.
    EXPECT_NEAR(MathUtil::PingPong(3.0f, 2), 1.0f, 1e-6f);
    EXPECT_NEAR(MathUtil::PingPong(4.0f, 2), 0.0f, 1e-6f);
    // The result is the signed short way from the first angle to the second, not the plain
    // difference of -340.
    EXPECT_NEAR(MathUtil::DeltaAngle(350, 10), 20.0f, 1e-4f);
    EXPECT_NEAR(MathUtil::DeltaAngle(10, 350), -20.0f, 1e-4f);
}

TEST(Math, RoundingSendsHalvesToEven) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto& c : cases) EXPECT_EQ(MathUtil::RoundToInt(c.in), c.out) << c.in;
}

TEST(Math, VectorEqualityIsApproximate) {
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_TRUE((Vector3{1, 2, 3} == Vector3{1, 2, 3.000001f}));
    EXPECT_FALSE((Vector3{1, 2, 3} == Vector3{1, 2, 3.001f}));
}

TEST(Math, FormatN0) {
    struct Case {
        double in;
        const char* out;
    } cases[] = {{0, "0"},          {5, "5"},           {999, "999"},         {1000, "1,000"},
                 {50000, "50,000"}, {-1234, "-1,234"}, {1234567, "1,234,567"}, {-0.4, "0"},
                 {2.5, "2"},        {3.5, "4"},         {-999999, "-999,999"}};
    // Halves go to the even neighbour, and -0.4 rounds to zero without keeping its minus sign.
    for (auto& c : cases) EXPECT_EQ(FormatN0(c.in), c.out) << c.in;
    EXPECT_EQ(FormatN0(int64_t{-9223372036854775807LL - 1}), "-9,223,372,036,854,775,808");
}
