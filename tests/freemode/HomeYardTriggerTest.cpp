// The yard's volume and its parking symbols.
#include <gtest/gtest.h>

#include "freemode/HomeYardTrigger6.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

TEST(HomeYardTrigger, SymbolsFaceTheCameraWhileAVehicleIsInsideAndOneLeavingEndsIt) {
    World world{WorldConfig{}};
    SceneObject& camera = world.CreateObject("MainCamera");
    camera.transform().setPosition({0, 0, -10});
    SceneObject& yard = world.CreateObject("Yard", nullptr, false);
    SceneObject& symbol = world.CreateObject("Symbol", &yard.transform());
    symbol.transform().setPosition({5, 0, 0});
    auto& trigger = yard.AddComponent<HomeYardTrigger6>();
    trigger.MainCameraT = &camera.transform();
    yard.SetActive(true);
    SceneObject& truck = world.CreateObject("Truck");
    truck.setTag("Vehicle");
    auto& truckBody = truck.AddComponent<BoxCollider>();
    SceneObject& van = world.CreateObject("Van");
    van.setTag("Vehicle");
    auto& vanBody = van.AddComponent<BoxCollider>();
    auto& cone = world.CreateObject("Cone").AddComponent<BoxCollider>();

    trigger.OnTriggerEntered(cone);
    EXPECT_FALSE(trigger.PlayerIsNearBy) << "only vehicles count";
    world.Step(0.02f);
    EXPECT_EQ(symbol.transform().forward(), Vector3::forward()) << "untouched while no vehicle is near";

    trigger.OnTriggerEntered(truckBody);
    trigger.OnTriggerEntered(vanBody);
    world.Step(0.02f);
    const Vector3 toCamera = (camera.transform().position() - symbol.transform().position()).normalized();
    EXPECT_LT((symbol.transform().forward() - toCamera).magnitude(), 1e-4f);
    trigger.OnTriggerExited(vanBody);
    EXPECT_FALSE(trigger.PlayerIsNearBy) << "one leaving clears it although the truck is inside";
}

// A camera right behind a symbol (following a vehicle out of its bay, or working an arm
// in it) would see it fill the view: that one hides, the far ones stay, and all show again
// once the vehicle has left the yard.
TEST(HomeYardTrigger, ASymbolRightBeforeTheCameraHidesUntilTheCameraMovesOff) {
    World world{WorldConfig{}};
    SceneObject& camera = world.CreateObject("MainCamera");
    camera.transform().setPosition({0, 6, -10});
    SceneObject& yard = world.CreateObject("Yard", nullptr, false);
    SceneObject& near = world.CreateObject("NearSymbol", &yard.transform());
    near.transform().setPosition({0, 3, -7});
    SceneObject& far = world.CreateObject("FarSymbol", &yard.transform());
    far.transform().setPosition({20, 3, 5});
    auto& trigger = yard.AddComponent<HomeYardTrigger6>();
    trigger.MainCameraT = &camera.transform();
    yard.SetActive(true);
    SceneObject& truck = world.CreateObject("Truck");
    truck.setTag("Vehicle");
    auto& body = truck.AddComponent<BoxCollider>();

    trigger.OnTriggerEntered(body);
    world.Step(0.02f);
    EXPECT_FALSE(near.activeSelf()) << "4.2 m before the camera";
    EXPECT_TRUE(far.activeSelf());
    camera.transform().setPosition({0, 6, -20});
    world.Step(0.02f);
    EXPECT_TRUE(near.activeSelf()) << "shown again once the camera is off";
    camera.transform().setPosition({0, 6, -10});
    world.Step(0.02f);
    ASSERT_FALSE(near.activeSelf());
    trigger.OnTriggerExited(body);
    EXPECT_TRUE(near.activeSelf()) << "every symbol shows again when the vehicle leaves the yard";
}

} // namespace
} // namespace gw
