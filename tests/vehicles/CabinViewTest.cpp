// The vehicle's options menu and cabin view on the truck: the light toggles, the camera
// switch and its return at a task's end, the look buttons and the interior gauges.
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "vehicles/InCarCamera6.h"
#include "vehicles/PlayerCarOptions6.h"

#include "VehicleTestSupport.h"

namespace gw::vehicletest {
namespace {

// Plays the vehicle's options menu and cabin through touches on named buttons, then checks which
// objects are active and how cameras, needles and wheel are turned. Tests that need working
// buttons begin with Drive, because a vehicle that is merely started ignores them. EnterCabin then
// opens the options menu and taps the camera button, and the test runs frames or seconds until the
// moving parts have reached their aims.
class CabinView : public VehicleWorld {
protected:
    // Starts the named vehicle and puts it in a task, then runs one frame before any button is
    // touched. `steerID` selects the steering control; 2 is tilt.
    PlayerCar6& Drive(const std::string& name = "Truck", int steerID = 0) {
        PlayerCar6& c = Start(name, steerID);
        c.StartTheTask(nullptr, false);
        Frames(1);
        return c;
    }
    void Tap(const std::string& button) {
        // Finger 9 stays clear of fingers 1 and 2, which the look-button test holds down itself.
        Press(9, button);
        Lift(9);
    }
    // True only if the object and all its parents are active, unlike activeSelf, which reads the
    // object's own switch.
    bool On(const std::string& name) { return Object(name).activeInHierarchy(); }
    void EnterCabin() {
        Tap("OptionsButton");
        Tap("CameraButton");
    }
    /// Runs physics until the gauges have settled on their aims.
    void Settle() { Seconds(4); }
};

TEST_F(CabinView, HeadlightsTakeTheInteriorLightsWithThem) {
    Drive();
    Tap("OptionsButton");
    ASSERT_TRUE(On("OptionsMenu"));
    Tap("HeadLightsButton");
    EXPECT_TRUE(Object("HeadLights").activeSelf());
    EXPECT_TRUE(Object("SteeringLights").activeSelf());
    EXPECT_TRUE(Object("DashboardLights").activeSelf());
    Tap("BeaconButton");
    EXPECT_TRUE(On("BeaconLights"));
    Tap("HeadLightsButton");
    for (const char* light : {"HeadLights", "SteeringLights", "DashboardLights"})
        EXPECT_FALSE(Object(light).activeSelf()) << light;
    EXPECT_TRUE(On("BeaconLights")) << "the beacons are their own switch";
    Tap("OptionsButton");
    EXPECT_FALSE(On("OptionsMenu"));
}

TEST_F(CabinView, OptionButtonsWorkOnlyWhileTheVehicleIsInATask) {
    Start();
    // Without this the check below could pass merely because the button is hidden.
    Object("OptionsButton").SetActive(true);  // visible, but no task has started the vehicle
    Tap("OptionsButton");
    EXPECT_FALSE(On("OptionsMenu"));
}

TEST_F(CabinView, TheCameraSwitchParksTheWorldCameraAndATaskEndBringsItBack) {
    PlayerCar6& c = Drive();
    SceneObject& mainCam = Object("MainCamera");
    EnterCabin();
    EXPECT_FALSE(mainCam.activeSelf());
    // While parked, the camera is a child of the truck, so it is carried along with it.
    EXPECT_EQ(mainCam.transform().parent(), &Object("Truck").transform());
    EXPECT_TRUE(On("CabinInterior"));
    EXPECT_FALSE(On("SimpleInterior"));
    EXPECT_TRUE(On("LookButtons"));
    // The task ends while in the cabin: chase view again, the camera detached.
    c.StopTheTask();
    // No frame runs between StopTheTask and these checks, so the return to the chase view must be
    // complete when the call comes back.
    EXPECT_TRUE(mainCam.activeSelf());
    EXPECT_EQ(mainCam.transform().parent(), nullptr);
    EXPECT_FALSE(On("CabinInterior"));
    EXPECT_TRUE(On("SimpleInterior"));
    EXPECT_FALSE(On("LookButtons"));
}

TEST_F(CabinView, TheCabinShowsTheLevelsSky) {
    Drive();
    // This local hides the `world` that the roller test uses for input.
    auto* world = Object("MainCamera").GetComponent<Camera>();
    ASSERT_NE(world, nullptr);
    // Set before EnterCabin, so the cabin camera can match only if the values are taken over at
    // the switch or later.
    world->clearFlags = CameraClearFlags::Sky;
    world->backgroundColor = {0.95f, 0.62f, 0.42f, 1};  // an evening level
    EnterCabin();
    const Camera& cabin = Get<Camera>("CabinCamera");
    EXPECT_EQ(cabin.clearFlags, CameraClearFlags::Sky);
    EXPECT_EQ(cabin.backgroundColor, world->backgroundColor);
}

TEST_F(CabinView, TheLaterLookButtonOwnsTheView) {
    Drive();
    EnterCabin();
    Transform& cam = Object("CabinCamera").transform();
    Press(1, "LookLeftButton");
    Seconds(1.5f);
    EXPECT_EQ(cam.localRotation(), Quaternion::Euler(0, -45, 0));
    // Finger 1 is still down here. The view now has to cross 90 degrees, from -45 to 45, in the
    // same 1.5 seconds the first 45 were given.
    Press(2, "LookRightButton");
    Lift(1);  // the earlier finger's lift does nothing now
    Seconds(1.5f);
    EXPECT_EQ(cam.localRotation(), Quaternion::Euler(0, 45, 0));
    Lift(2);
    Seconds(3);
    EXPECT_EQ(cam.localRotation(), Quaternion::identity()) << "back to the middle";
    // -1 means that no finger holds a look button.
    EXPECT_EQ(Get<InCarCamera6>("CabinInterior").FingerID, -1);
}

TEST_F(CabinView, NeedlesShowSpeedAndRevolutions) {
    PlayerCar6& c = Drive();
    EnterCabin();
    c.ThisRigidBody->useGravity = false;
    auto& cabin = Get<InCarCamera6>("CabinInterior");
    for (int i = 0; i < 200; ++i) {
        // Set again before each frame, so that nothing the physics does to the speed adds up while
        // the needles travel to their aims.
        c.ThisRigidBody->setVelocity({0, 0, 5});
        Frames(1);
    }
    // 5 units per second x 15 = 75. The needle turns by the negative of this angle about z, on a
    // dial tilted 30 degrees about x.
    EXPECT_FLOAT_EQ(cabin.Speedangle, 75) << "15 degrees per unit per second";
    EXPECT_FLOAT_EQ(cabin.Revangle, 200) << "250 clamped";
    EXPECT_EQ(Object("SpeedNeedle").transform().localRotation(), Quaternion::Euler(30, 0, -75));
    EXPECT_EQ(Object("RevNeedle").transform().localRotation(), Quaternion::Euler(30, 0, -200));
}

TEST_F(CabinView, ARollersInteriorWheelTurnsTheOtherWay) {
    // Tilt steering gives an exact 10-degree wheel angle: 2500 x 0.2 g x 0.02 s.
    for (const char* name : {"Truck1", "Roller1"}) {
        // Steering 2 is tilt, so the acceleration set below steers, with no touch on the screen.
        Drive(name, 2);
        EnterCabin();
        world->input().SetAcceleration({0.2f, 0, -1});
        Settle();
        // The interior wheel turns ten times the 10-degree wheel angle: z is -100 for Truck1 and,
        // with the sense reversed, +100 for Roller1.
        float sense = std::string(name) == "Roller1" ? -1.0f : 1.0f;
        EXPECT_EQ(Get<InCarCamera6>("CabinInterior").SteerOreintation, static_cast<int>(sense)) << name;
        EXPECT_EQ(Object("SteeringWheel").transform().localRotation(), Quaternion::Euler(40, 0, -100 * sense)) << name;
    }
}

} // namespace
} // namespace gw::vehicletest
