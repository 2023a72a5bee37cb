// The yard's volume and its parking symbols.
#include <gtest/gtest.h>

#include "freemode/HomeYardTrigger6.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

/// A yard whose symbols are added by the test before it starts, and the main camera.
class HomeYardTrigger : public ::testing::Test {
protected:
    HomeYardTrigger() {
        camera.transform().setPosition({0, 0, -10});
        trigger = &yard.AddComponent<HomeYardTrigger6>();
        trigger->MainCameraT = &camera.transform();
    }
    SceneObject& Symbol(const char* name, Vector3 at) {
        SceneObject& symbol = world.CreateObject(name, &yard.transform());
        symbol.transform().setPosition(at);
        return symbol;
    }
    /// A collider of an object with that name and tag.
    BoxCollider& Body(const char* name, const char* tag) {
        SceneObject& o = world.CreateObject(name);
        o.setTag(tag);
        return o.AddComponent<BoxCollider>();
    }

    World world{WorldConfig{}};
    SceneObject& camera = world.CreateObject("MainCamera");
    SceneObject& yard = world.CreateObject("Yard", nullptr, false);
    HomeYardTrigger6* trigger = nullptr;
};

TEST_F(HomeYardTrigger, SymbolsFaceTheCameraWhileAVehicleIsInsideAndOneLeavingEndsIt) {
    SceneObject& symbol = Symbol("Symbol", {5, 0, 0});
    yard.SetActive(true);
    BoxCollider& truck = Body("Truck", "Vehicle");
    BoxCollider& van = Body("Van", "Vehicle");
    BoxCollider& cone = Body("Cone", "Untagged");

    trigger->OnTriggerEntered(cone);
    EXPECT_FALSE(trigger->PlayerIsNearBy) << "only vehicles count";
    world.Step(0.02f);
    EXPECT_EQ(symbol.transform().forward(), Vector3::forward()) << "untouched while no vehicle is near";

    trigger->OnTriggerEntered(truck);
    trigger->OnTriggerEntered(van);
    world.Step(0.02f);
    const Vector3 toCamera = (camera.transform().position() - symbol.transform().position()).normalized();
    EXPECT_LT((symbol.transform().forward() - toCamera).magnitude(), 1e-4f);
    trigger->OnTriggerExited(van);
    EXPECT_FALSE(trigger->PlayerIsNearBy) << "one leaving clears it although the truck is inside";
}

// A camera right behind a symbol (following a vehicle out of its bay, or working an arm
// in it) would see it fill the view: that one hides, the far ones stay, and all show again
// once the vehicle has left the yard.
TEST_F(HomeYardTrigger, ASymbolRightBeforeTheCameraHidesUntilTheCameraMovesOff) {
    camera.transform().setPosition({0, 6, -10});
    SceneObject& near = Symbol("NearSymbol", {0, 3, -7});
    SceneObject& far = Symbol("FarSymbol", {20, 3, 5});
    yard.SetActive(true);
    BoxCollider& truck = Body("Truck", "Vehicle");

    trigger->OnTriggerEntered(truck);
    world.Step(0.02f);
    EXPECT_FALSE(near.activeSelf()) << "4.2 m before the camera";
    EXPECT_TRUE(far.activeSelf());
    camera.transform().setPosition({0, 6, -20});
    world.Step(0.02f);
    EXPECT_TRUE(near.activeSelf()) << "shown again once the camera is off";
    camera.transform().setPosition({0, 6, -10});
    world.Step(0.02f);
    ASSERT_FALSE(near.activeSelf());
    trigger->OnTriggerExited(truck);
    EXPECT_TRUE(near.activeSelf()) << "every symbol shows again when the vehicle leaves the yard";
}

} // namespace
} // namespace gw
