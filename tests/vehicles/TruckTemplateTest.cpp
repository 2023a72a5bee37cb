// The shipped truck template: it loads, its layout is what the vehicle expects, and every
// control a desktop key holds is on screen.
#include <algorithm>

#include "VehicleTestSupport.h"

namespace gw::vehicletest {
namespace {

using TruckTemplate = VehicleWorld;

// Start loads the scene and runs one frame but never calls StartTheTask, so these checks see the
// vehicle before any task has begun.
TEST_F(TruckTemplate, LoadsWithTheLayoutTheVehicleExpects) {
    PlayerCar6& truck = Start();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(truck.WheelsLength, 4);
    for (Transform* w : truck.VisualWheels) EXPECT_NE(w, nullptr);
    // Compares addresses: the vehicle must hold this very scene object, not merely one with the
    // same name.
    EXPECT_EQ(truck.Lights().brake(), &Object("BrakeLights"));
    EXPECT_EQ(truck.Lights().reverse(), &Object("ReverseLights"));
    EXPECT_TRUE(truck.UsingHorn);
    EXPECT_EQ(truck.HornButton, &Object("HornButton"));
    EXPECT_NE(truck.HornSound, nullptr);
    EXPECT_TRUE(truck.StopOperating) << "inert until a task starts it";
}

TEST_F(TruckTemplate, ReorderedChildrenAreRefusedAtLoadNamingThePart) {
    struct Row {
        int first, second;  ///< object ids whose places in the template are swapped
        std::vector<std::string> mentions;
    } rows[] = {
        {20, 30, {"child 1", "visible wheels", "\"Lights\""}},
        {30, 40, {"child 2", "lights", "\"CabinInterior\""}},
        {40, 47, {"child 3", "cabin interior", "InCarCamera6 is on child 4"}},
        {114, 115, {"PedalsObject", "horn button", "\"GearFwdPos\""}},
    };
    std::ifstream in(Shipped("templates") / "TruckRig.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    for (const Row& r : rows) {
        // A fresh copy for each row keeps swaps from piling up; row two starts with 20 and 30 back
        // in order.
        nlohmann::json t = shipped;
        auto& objects = t["objects"];
        auto at = [&objects](int id) {
            return std::find_if(objects.begin(), objects.end(), [id](const nlohmann::json& o) { return o["id"] == id; });
        };
        // Only array places change; ids and contents stay. In row one object 30 takes object 20's
        // place, so the error must mention child 1 and "Lights". Both ids must exist, since at()
        // returns end() for a missing one.
        std::iter_swap(at(r.first), at(r.second));
        // Overwrites the copy SetUp made in the temporary directory, leaving the shipped template
        // untouched.
        Write("templates/TruckRig.json", t.dump());
        Write("scenes/Drive.json", TruckScene("Truck").dump());
        // A local world is used because Start expects the load to succeed and then dereferences
        // the car.
        World w(config);
        std::string error;
        EXPECT_FALSE(w.scenes().LoadSceneNow("Drive", &error)) << r.first << " <-> " << r.second;
        for (const std::string& m : r.mentions) EXPECT_NE(error.find(m), std::string::npos) << error << " lacks " << m;
        EXPECT_NE(error.find("TruckRig.json"), std::string::npos) << error;
    }
}

} // namespace
} // namespace gw::vehicletest
