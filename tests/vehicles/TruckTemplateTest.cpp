// The shipped truck template: it loads, its layout is what the vehicle expects, and every
// control a desktop key holds is on screen.
#include "VehicleTestSupport.h"

namespace gw::vehicletest {
namespace {

using TruckTemplate = VehicleWorld;

TEST_F(TruckTemplate, LoadsWithTheLayoutTheVehicleExpects) {
    PlayerCar6& truck = Start();
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(truck.WheelsLength, 4);
    for (Transform* w : truck.VisualWheels) EXPECT_NE(w, nullptr);
    EXPECT_EQ(truck.Lights().brake(), &Object("BrakeLights"));
    EXPECT_EQ(truck.Lights().reverse(), &Object("ReverseLights"));
    EXPECT_TRUE(truck.UsingHorn);
    EXPECT_EQ(truck.HornButton, &Object("HornButton"));
    EXPECT_NE(truck.HornSound, nullptr);
    EXPECT_TRUE(truck.StopOperating) << "inert until a task starts it";
}

} // namespace
} // namespace gw::vehicletest
