// A gate's barrier arm opening for the player's vehicle and its trailer and closing behind them.
#include "TrafficFixture.h"
#include "world/BarriersUpDown6.h"

namespace gw {
namespace {

class Gate : public TrafficFixture {
protected:
    /// A gate across the road at z = 0 whose arm opens to Euler (0, 0, -90).
    void SetUp() override {
        TrafficFixture::SetUp();
        SceneObject& volume = Box("Gate", "Untagged", {0, 0, 0}, {6, 4, 1});
        arm = &world.CreateObject("Arm", &volume.transform()).transform();
        gate = &volume.AddComponent<BarriersUpDown6>();
        gate->barrier = arm;
        gate->direction = {0, 0, 90};
        truck = &Mover("Truck", "Vehicle", {0, 0, -6}, {2, 2, 4});
        trailer = &Mover("Trailer", "Trailer", {0, 0, -10.5f}, {2, 2, 4});  // hitched 0.5 m behind
        Step();
    }
    /// Moves the truck and trailer along z by `speed` m/s for one frame.
    void Drive(float speed) {
        for (RigidBody* b : {truck, trailer}) b->MovePosition(b->position() + Vector3{0, 0, speed * kFrame});
        Step();
    }
    float OpenAngle() const { return Quaternion::Angle(arm->localRotation(), Quaternion::identity()); }

    Transform* arm = nullptr;
    BarriersUpDown6* gate = nullptr;
    RigidBody* truck = nullptr;
    RigidBody* trailer = nullptr;
};

TEST_F(Gate, OpensForTheTruckAndClosesOnlyAfterItsTrailerHasLeft) {
    while (gate->EnterCount == 0) Drive(4);
    EXPECT_TRUE(gate->opening);
    // 40 degrees per second toward open.
    Step(32);
    EXPECT_NEAR(OpenAngle(), 20, 1);
    while (gate->ExitCount == 0) Drive(4);
    EXPECT_EQ(gate->EnterCount, 2) << "the trailer came in before the truck left";
    EXPECT_TRUE(gate->opening);
    EXPECT_FALSE(gate->closing) << "the trailer is still in the gate";
    while (gate->ExitCount == 1) Drive(4);
    EXPECT_EQ(gate->ExitCount, 2);
    EXPECT_TRUE(gate->closing);
    EXPECT_FALSE(gate->opening);
    float atClose = OpenAngle();
    Step(2);
    EXPECT_LT(OpenAngle(), atClose) << "closing";
    Step(64 * 3);
    EXPECT_NEAR(OpenAngle(), 0, 1e-3f);
    EXPECT_EQ(gate->EnterCount, 2) << "counts are kept, not reset";
}

TEST_F(Gate, OpensFullyToItsDirectionAndStaysOpenWhileSomethingIsInside) {
    while (gate->EnterCount == 0) Drive(4);
    for (int f = 0; f < 16; ++f) Drive(4);
    Step(64 * 3);  // the truck waits in the gate
    EXPECT_NEAR(Quaternion::Angle(arm->localRotation(), Quaternion::Euler(0, 0, -90)), 0, 1e-3f);
    EXPECT_TRUE(gate->opening) << "the opening motion holds the arm until a close begins";
}

TEST_F(Gate, AnEntryWhileClosingTurnsTheArmBackFromWhereItIs) {
    while (gate->EnterCount == 0) Drive(4);
    Step(64 * 3);  // fully open
    while (gate->ExitCount < 2) Drive(8);
    Step(64);  // closing for a second: about 40 degrees of 90
    ASSERT_TRUE(gate->closing);
    float before = OpenAngle();
    ASSERT_NEAR(before, 50, 10) << "the arm is partly open";
    // The trailer backs into the gate.
    float last = before;
    int enteredAtReversal = 0;
    for (int f = 0; f < 64 && !enteredAtReversal; ++f) {
        Drive(-8);
        float now = OpenAngle();
        EXPECT_LE(std::abs(now - last), 40 * kFrame + 1e-3f) << "no jump, frame " << f;
        if (gate->opening && now > last) enteredAtReversal = gate->EnterCount;
        last = now;
    }
    EXPECT_EQ(enteredAtReversal, 3) << "the trailer's entry turned the arm back toward open";
    EXPECT_FALSE(gate->closing);
}

} // namespace
} // namespace gw
