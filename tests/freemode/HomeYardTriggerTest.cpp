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

} // namespace
} // namespace gw
