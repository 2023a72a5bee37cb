// The player vehicle driven through its on-screen pedals, gear lever and horn, its entry
// points, gearbox, contacts, vehicle kinds and the level data it refuses.
#include "vehicles/PlayerCar6.h"

#include <algorithm>

#include "ads/KRVVantuAdManager.h"
#include "ads/ScriptedActivity.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/PlayerCarFuel6.h"
#include "vehicles/SteerControl.h"

#include "VehicleTestSupport.h"

namespace gw::vehicletest {
namespace {

// Drives a vehicle in a small test world through touches on its on-screen controls, or by calling
// its entry points directly, and checks what reaches the wheels, sounds, lights, camera and input
// flags. Many tests go through Drive, because the pedals do nothing until a task has started;
// those about loading, naming or a stopped vehicle call Start alone. A press sets the drive state,
// and the next physics step turns that state into wheel torque, so the torque checks run a frame
// first. Table tests start a new vehicle for a row where earlier state would spoil it. AdButtons
// adds scripted video answers to the same fixture.
class Drivetrain : public VehicleWorld {
protected:
    /// Starts the vehicle as a drive task does.
    PlayerCar6& Drive(const std::string& name = "Truck") {
        // Start leaves the vehicle stopped, with its pedals dead; StartTheTask makes it operable,
        // and the frame after it lets one step pass before a test touches anything.
        PlayerCar6& c = Start(name);
        c.StartTheTask(nullptr, false);
        Frames(1);
        return c;
    }
    float Torque(size_t wheel) const { return car->ColliderWheels[wheel]->motorTorque; }
    float Brake(size_t wheel) const { return car->ColliderWheels[wheel]->brakeTorque; }
    // Looks at the whole parent chain, so a control under a hidden parent counts as hidden even if
    // its own switch is on.
    bool Active(const std::string& name) { return Object(name).activeInHierarchy(); }
};

TEST_F(Drivetrain, StartingATaskStartsTheEngineControlsAndCamera) {
    PlayerCar6& c = Start();
    // Parking first puts 10000 on the brakes, so the zeros checked after StartTheTask show that it
    // released them and not that they were never set.
    c.StopTheVehicle(true);
    EXPECT_EQ(Brake(0), 10000.0f) << "parked";
    c.StartTheTask(nullptr, false);
    EXPECT_EQ(c.VeichleSound->clip()->name, "EngineStart");
    EXPECT_TRUE(c.VeichleSound->isPlaying());
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Brake(i), 0.0f) << "brakes released, wheel " << i;
    EXPECT_FALSE(c.StopOperating);
    EXPECT_EQ(chase->Target, &Object("Truck").transform()) << "the chase camera follows the vehicle";
    EXPECT_EQ(chase->Distance, 12.0f);
    EXPECT_TRUE(Active("Pedals"));
    EXPECT_TRUE(Active("HornButton"));
    EXPECT_TRUE(Active("OptionsButton"));
    // SteerID 0 is the wheel; it was handed the two steerable wheels.
    EXPECT_TRUE(Active("SteeringWheelControl"));
    auto& control = Get<SteerControl>("SteeringWheelControl");
    // Has to stop the test on failure, since the next line indexes the list.
    ASSERT_EQ(control.WheelsToSteer.size(), 2u);
    EXPECT_EQ(control.WheelsToSteer[0], c.WheelsForSteer[0]);
    // The running-engine clip follows the starter clip.
    Seconds(c.EngineStartSound->length() + 0.05f);
    // The wait above runs 0.05 s past the length of the starter clip, so the check falls after the
    // change of clip and not on it.
    EXPECT_EQ(c.VeichleSound->clip()->name, "EngineHum");
    EXPECT_TRUE(c.VeichleSound->isPlaying());
}

TEST_F(Drivetrain, StoppingKeepsOrStopsTheEngineAndHidesTheControls) {
    PlayerCar6& c = Drive();
    Press(1, "GasPedal");
    EXPECT_TRUE(holder->PedalsTouched);
    // With false the engine sound goes on while the drive, throttle sound, camera target and
    // controls are all dropped, and the wheels are locked with the parking torque.
    c.StopTheVehicle(false);
    EXPECT_TRUE(c.VeichleSound->isPlaying()) << "a pump menu or a crane takes over with the engine running";
    EXPECT_FALSE(c.CarVolumeWithPedal->isPlaying());
    EXPECT_EQ(c.MoveTheCar, 0);
    EXPECT_FALSE(holder->PedalsTouched) << "all input flags are reset";
    EXPECT_EQ(chase->Target, nullptr) << "the camera stops following";
    EXPECT_FALSE(Active("Pedals"));
    EXPECT_FALSE(Active("SteeringWheelControl"));
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Brake(i), 10000.0f);
    // Started again so that StopTheTask acts on a running vehicle; unlike the stop above, it also
    // silences the engine.
    c.StartTheVehicle(false);
    c.StopTheTask();
    EXPECT_FALSE(c.VeichleSound->isPlaying());
    EXPECT_FALSE(Active("HornButton"));
    EXPECT_FALSE(Active("OptionsButton"));
}

TEST_F(Drivetrain, ReverseWithGasHeldAcrossALeverChange) {
    PlayerCar6& c = Drive();
    Press(1, "GearLever");
    Lift(1);
    // Two fields differ only in case: movethecar is the direction the lever has chosen, MoveTheCar
    // the drive in effect (-1, 0 or 1). The second takes its value from the first when the gas
    // goes down, so a lever change alone never reaches the wheels.
    EXPECT_EQ(c.movethecar, -1);
    EXPECT_TRUE(Active("ReverseLights"));
    EXPECT_TRUE(c.RevAlarm->isPlaying());
    Press(2, "GasPedal");
    EXPECT_EQ(c.MoveTheCar, -1);
    Frames(1);  // the torque follows at the next physics step
    for (size_t i = 0; i < 4; ++i) EXPECT_LT(Torque(i), 0.0f) << "reverse torque on wheel " << i;
    // Forward again while the gas is still held: the drive keeps its direction until the
    // gas is pressed again.
    Press(3, "GearLever");
    // Finger 3 stays down on purpose: the lever's finger now owns the shared slot, and lifting it
    // would release the gas and hide what is checked here.
    EXPECT_EQ(c.movethecar, 1);
    EXPECT_FALSE(Active("ReverseLights"));
    EXPECT_FALSE(c.RevAlarm->isPlaying());
    Frames(1);
    EXPECT_EQ(c.MoveTheCar, -1);
    EXPECT_LT(Torque(0), 0.0f);
}

// The gas and the lever keep their finger in one field, FingerID. Finger 1 on the gas sets it to
// 1, finger 2 on the lever overwrites it with 2, so lifting 1 matches nothing and the truck drives
// on. Lifting 2 matches, releases the gas and sets the slot back to -1.
TEST_F(Drivetrain, TheSharedFingerSlotBelongsToTheLastPress) {
    PlayerCar6& c = Drive();
    Press(1, "GasPedal");
    Press(2, "GearLever");
    EXPECT_EQ(c.FingerID, 2);
    Lift(1);
    EXPECT_EQ(c.MoveTheCar, 1) << "the gas finger no longer owns the slot";
    EXPECT_TRUE(holder->PedalsTouched);
    Lift(2);
    EXPECT_EQ(c.MoveTheCar, 0) << "the lever finger's lift releases the gas as well";
    // A pedal's scale shows its state: 1.2 when released, 0.9 while pressed.
    EXPECT_EQ(Object("GasPedal").transform().localScale(), Vector3(1.2f, 1.2f, 1.2f));
    EXPECT_FALSE(holder->PedalsTouched);
    EXPECT_EQ(c.FingerID, -1);
}

// The brake does not follow the rule of the shared slot: another finger's press and lift leave it
// on, where the same lift would end a horn.
TEST_F(Drivetrain, BrakeHoldsUntilItsOwnFingerLifts) {
    PlayerCar6& c = Drive();
    Press(1, "BrakePedal");
    EXPECT_EQ(Object("BrakePedal").transform().localScale(), Vector3(0.9f, 0.9f, 0.9f));
    PressAt(2, {960, 540});  // a finger on the world, lifted again
    Lift(2);
    Frames(10);
    EXPECT_TRUE(Active("BrakeLights"));
    // Compared with the vehicle's own field, as the pedal brake is set apart from the fixed 10000
    // used for parking. Ten frames have passed by now, so the torque is also shown to last over
    // physics steps.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Brake(i), c.PedalBrakeTorque) << "the truck's pedal brake";
    EXPECT_EQ(c.MoveTheCar, 0) << "braking does not drive";
    Lift(1);
    EXPECT_FALSE(Active("BrakeLights"));
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Brake(i), 0.0f);
    EXPECT_EQ(Object("BrakePedal").transform().localScale(), Vector3(1.2f, 1.2f, 1.2f));
}

TEST_F(Drivetrain, GasPuffsSmokeOnlyBelowTwoUnitsPerSecond) {
    struct Row {
        float speed;  ///< units per second when the gas is pressed
        bool smoke;
    } rows[] = {{0, true}, {1.9f, true}, {2.0f, false}, {6, false}};
    for (const Row& r : rows) {
        PlayerCar6& c = Drive();
        c.ThisRigidBody->useGravity = false;  // hold the speed the row sets
        // The rows at 1.9 and 2.0 pin the limit from both sides: the comparison is strict, and
        // exactly 2.0 gives no smoke. The speed is set before the press because the puff is
        // decided when the gas goes down.
        c.ThisRigidBody->setVelocity({0, 0, r.speed});
        Press(1, "GasPedal");
        EXPECT_EQ(c.Smoke->isEmitting(), r.smoke) << "at " << r.speed << " units/s (CarSpeed " << c.CarSpeed << ")";
    }
}

TEST_F(Drivetrain, AHornIsStoppedByAnyFingersLift) {
    PlayerCar6& c = Drive();
    Press(1, "HornButton");
    EXPECT_TRUE(c.HornPlaying);
    EXPECT_TRUE(c.HornSound->isPlaying());
    PressAt(2, {960, 540});
    // A second finger going down leaves the horn sounding; it is the lift that ends it.
    EXPECT_TRUE(c.HornSound->isPlaying());
    Lift(2);
    EXPECT_FALSE(c.HornPlaying);
    EXPECT_FALSE(c.HornSound->isPlaying()) << "the world finger's lift ended the horn held by another";
}

TEST_F(Drivetrain, StoppedVehicleIgnoresItsPedals) {
    PlayerCar6& c = Start();
    Object("Pedals").SetActive(true);  // shown, but the vehicle has not been started
    Press(1, "GasPedal");
    EXPECT_EQ(c.MoveTheCar, 0);
    EXPECT_FALSE(holder->PedalsTouched);
}

TEST_F(Drivetrain, GearChoiceAtBothThresholds) {
    // A gear is judged by wheel speed times its ratio. When the engine reaches 500 the gears are
    // tried from the first up for a product below 500: wheel 200 on the falling ratios gives 600,
    // then 400, so gear 1. When it drops to 100 they are tried from the third down for a product
    // above 100: wheel 60 gives 60, then 120, again gear 1. Both limits count as reached when met
    // exactly.
    const std::vector<float> level{2, 2, 3}, falling{3, 2, 1};
    struct Row {
        // A reference, so the two named lists must outlive rows. The unnamed list in the last row
        // lives as long as rows because it is bound directly in the braces; a Row filled in some
        // other way would not keep such a list alive.
        const std::vector<float>& ratios;
        float engine, wheel;
        int current, expected;
        const char* why;
    } rows[] = {
        {level, 499, 249, 1, 1, "between the thresholds the gear stays"},
        {level, 101, 50, 2, 2, "just above the down-shift threshold the gear stays"},
        {level, 500, 240, 2, 0, "at 500: the first gear keeping wheel 0 below 500 (480)"},
        {falling, 500, 200, 0, 1, "600 is not below 500, 400 is"},
        {level, 500, 250, 1, 1, "none below 500 (500, 500, 750): the gear stays"},
        {level, 100, 34, 0, 2, "at 100: from the top, the first gear lifting wheel 0 above 100 (102)"},
        {falling, 100, 60, 2, 1, "60 is not above 100, 120 is"},
        {level, 100, 33, 2, 2, "none above 100 (99, 66, 66): the gear stays"},
        {{2, 2, 3, 0.5f}, 500, 300, 1, 1, "a fourth ratio that would qualify is never chosen"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PlayerCar6::ChooseGear(r.engine, r.wheel, r.ratios, r.current, 500, 100), r.expected) << r.why;
}

TEST_F(Drivetrain, ExactlyFourWheelsAreDrivenWhateverTheWheelCount) {
    PlayerCar6& c = Drive();
    // Two more wheels, as a six-wheeler has.
    for (int i = 0; i < 2; ++i) {
        SceneObject& extra = world->CreateObject("ExtraWheel" + std::to_string(i), &Object("PhysicsWheels").transform());
        // Added before the gas is pressed, so the loop that hands out torque meets six wheels and
        // must still stop after four.
        c.ColliderWheels.push_back(&extra.AddComponent<WheelCollider>());
    }
    Press(1, "GasPedal");
    Frames(1);
    // Each driven wheel gets the full 2400 divided by the current ratio, not a quarter share: a
    // ratio of 2 would give 1200 on each of the four.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Torque(i), 2400.0f / c.GearRatio[c.CurrentGear]) << "wheel " << i;
    EXPECT_EQ(Torque(4), 0.0f);
    EXPECT_EQ(Torque(5), 0.0f);
    // EnginePower is therefore the torque of one wheel, the value a trailer passes on to its own
    // wheels.
    EXPECT_EQ(c.EnginePower, Torque(0));
}

TEST_F(Drivetrain, ThrottleSoundFollowsTheGasPedal) {
    PlayerCar6& c = Drive();
    // Starting halfway leaves room on both sides: ten steps up add 0.15 and ten down take 0.08, so
    // neither ramp runs into silence or full volume, where the step sizes could not be measured.
    c.CarVolumeWithPedal->setVolume(0.5f);
    Press(1, "GasPedal");  // pressed in the frame: the step before it ran without drive
    float before = c.CarVolumeWithPedal->volume();
    Frames(10);
    EXPECT_NEAR(c.CarVolumeWithPedal->volume(), before + 10 * 0.015f, 1e-4f);
    Lift(1);
    // Read again so that the fall is measured from wherever the lift left the volume.
    before = c.CarVolumeWithPedal->volume();
    Frames(10);
    EXPECT_NEAR(c.CarVolumeWithPedal->volume(), before - 10 * 0.008f, 1e-4f);
    // The pitch follows the speed: 1 at rest.
    EXPECT_NEAR(c.VeichleSound->pitch, c.CarSpeed / 9.5f * 1.2f + 1, 1e-5f);
}

TEST_F(Drivetrain, CrashesSoundExceptOnDeformAndCargo) {
    PlayerCar6& c = Start();
    struct Row {
        const char* tag;
        int sounds;
    } rows[] = {{"Untagged", 1}, {"Deform", 0}, {"Cargo", 0}, {"AICAR", 1}};
    for (const Row& r : rows) {
        SceneObject& other = world->CreateObject(std::string("Hit") + r.tag);
        other.setTag(r.tag);
        // Counted as a difference, because no frame runs between rows and the sounds of earlier
        // rows are still playing.
        int before = c.CollisionSound->oneShotsPlaying();
        Collision hit;
        hit.sceneObject = &other;
        // The contact is handed over directly, without a physics step, with just the other object
        // filled in; its tag decides whether a sound plays.
        c.OnCollisionStarted(hit);
        EXPECT_EQ(c.CollisionSound->oneShotsPlaying() - before, r.sounds) << r.tag;
    }
}

TEST_F(Drivetrain, VehicleKindsByName) {
    struct Row {
        const char* name;
        bool horn;
        const char* hornSource;  ///< the object whose audio source is the horn
    } rows[] = {
        {"Truck1", true, "HornButton"}, {"Excavator1SDM", false, nullptr}, {"Loader2", false, nullptr},
        {"Roller1", false, nullptr},    {"Chevy1", true, "VisualWheels"},  {"Jeep1", true, "VisualWheels"},
    };
    for (const Row& r : rows) {
        // The same truck data is started under each name, so whatever differs between rows comes
        // from the name alone.
        PlayerCar6& c = Start(r.name);
        EXPECT_EQ(c.UsingHorn, r.horn) << r.name;
        // Rows without a horn hold a null name here, which must not reach Object.
        if (r.hornSource) {
            EXPECT_EQ(c.HornSound, Object(r.hornSource).GetComponent<AudioSource>()) << r.name;
        }
        c.StartTheTask(nullptr, false);
        EXPECT_EQ(Active("HornButton"), r.horn) << r.name << ": the horn button shows only on vehicles with a horn";
    }
}

TEST_F(Drivetrain, AnExcavatorTurnsItsLightsAndCabinWithItsUpperBody) {
    Start("Excavator1");
    // The upper body is child 0 of the root's child 5; in the truck's layout that is the first
    // physics wheel, which is enough to see the three move.
    Transform& body = Object("WheelColliderFL").transform();
    // The three are moved while the vehicle starts up; no task is needed for it.
    for (const char* moved : {"Lights", "CabinInterior", "SimpleInterior"})
        EXPECT_EQ(Object(moved).transform().parent(), &body) << moved;
}

TEST_F(Drivetrain, ATowTruckCouplesItsTrailerOnlyDuringATask) {
    // The body starts kinematic, so its release shows the coupling and its return to kinematic the
    // uncoupling. The reference 2/1/2 leads to the vehicle object, which the truck instance's own
    // overrides call 1/2.
    nlohmann::json trailer = {{"id", 10}, {"name", "TowedCar"}, {"position", {0, 1, -8}},
                              {"components", {{{"type", "RigidBody"}, {"fields", {{"isKinematic", true}}}},
                                              {{"type", "BoxCollider"}},
                                              {{"type", "Trailer6"}, {"fields", {{"MainTruckScript", {{"ref", "2/1/2"}}}}}}}}};
    PlayerCar6& c = Start("TowTruck1", 0, {trailer});
    RigidBody& towed = Get<RigidBody>("TowedCar");
    ASSERT_EQ(c.ConnTrailerRB, &towed) << "the trailer announced its body";
    c.StartTheTask(nullptr, false);
    EXPECT_FALSE(towed.isKinematic());
    c.StopTheTask();
    EXPECT_TRUE(towed.isKinematic());
    // Only a tow truck couples: the same trailer behind a plain truck stays as it is.
    PlayerCar6& plain = Start("Truck1", 0, {trailer});
    plain.StartTheTask(nullptr, false);
    // Looked up again instead of using towed, because the second Start loads a trailer of its own.
    EXPECT_TRUE(Get<RigidBody>("TowedCar").isKinematic());
}

TEST_F(Drivetrain, ATrailerTakesTheEngineTorque) {
    nlohmann::json trailer = {
        {"id", 10}, {"name", "Trailer"}, {"position", {0, 1, -8}},
        {"components", {{{"type", "RigidBody"}}, {{"type", "Trailer6"}, {"fields", {
            {"MainTruckScript", {{"ref", "2/1/2"}}}, {"ColliderWheels", {{{"ref", 11}}, {{"ref", 12}}}},
            {"VisualWheels", {{{"ref", 13}}, {{"ref", 14}}}}}}}}}};
    nlohmann::json w1 = {{"id", 11}, {"name", "TrailerWheelL"}, {"parent", 10}, {"position", {-1, 0, 0}}, {"components", {{{"type", "WheelCollider"}}}}};
    nlohmann::json w2 = {{"id", 12}, {"name", "TrailerWheelR"}, {"parent", 10}, {"position", {1, 0, 0}}, {"components", {{{"type", "WheelCollider"}}}}};
    nlohmann::json v1 = {{"id", 13}, {"name", "TrailerTyreL"}, {"parent", 10}};
    // Turned by 90 degrees so that the two tyres start out different. They can end up equal only
    // if the rotation is set outright and not added to their own.
    nlohmann::json v2 = {{"id", 14}, {"name", "TrailerTyreR"}, {"parent", 10}, {"rotation", {0, 0, 90}}};
    PlayerCar6& c = Start("Truck", 0, {trailer, w1, w2, v1, v2});
    c.StartTheTask(nullptr, false);
    Press(1, "GasPedal");
    Frames(1);
    EXPECT_GT(c.EnginePower, 0.0f);
    // The trailer's wheels each take the whole value, just as the truck's wheels do; it is not
    // shared out among them.
    EXPECT_EQ(Get<WheelCollider>("TrailerWheelL").motorTorque, c.EnginePower);
    EXPECT_EQ(Get<WheelCollider>("TrailerWheelR").motorTorque, c.EnginePower);
    // Both visible wheels turn like wheel 0, whatever their own rotation was.
    EXPECT_EQ(Object("TrailerTyreL").transform().rotation(), Object("TrailerTyreR").transform().rotation());
    EXPECT_NE(Object("TrailerTyreR").transform().rotation(), Quaternion::Euler(0, 0, 90));
}

TEST_F(Drivetrain, ASteeringSettingWithNoControlIsReportedNotUsed) {
    // Setting 7 matches no steering control. Both the start and the stop are run, since one shows
    // the control and the other hides it, and each has to manage without one.
    PlayerCar6& c = Start("Truck", 7);
    c.StartTheTask(nullptr, false);
    c.StopTheVehicle(true);
    // Stops the test when nothing was reported, as front() on an empty list is undefined.
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("no steering control for SteerID 7"), std::string::npos) << problems.front();
    EXPECT_NE(problems.front().find("\"Truck\""), std::string::npos) << "names the vehicle";
}

TEST_F(Drivetrain, BadVehicleDataIsRefusedAtLoadNamingTheObject) {
    using nlohmann::json;
    struct Row {
        // Some rows spoil a wheel's tag and not a field, because the tags of the steerable wheels
        // carry numbers: the maximum steer angle on the first, the steering sense on the second.
        const char* overrides;  ///< added to the truck instance's overrides
        std::vector<std::string> mentions;
    } rows[] = {
        {R"([{"object": "1/51", "tag": "abc"}])", {"WheelsForSteer", "\"abc\"", "WheelColliderFL", "maximum steer angle"}},
        {R"([{"object": "1/52", "tag": "1.5"}])", {"WheelsForSteer", "\"1.5\"", "WheelColliderFR", "steering sense"}},
        {R"([{"object": "1/2", "components": {"PlayerCar6": {"GearRatio": [2, 2]}}}])", {"GearRatio", "3 entries"}},
        {R"([{"object": "1/2", "components": {"PlayerCar6": {"ColliderWheels": [{"ref": "2/1/51"}, {"ref": "2/1/52"}, {"ref": "2/1/53"}]}}}])",
         {"ColliderWheels", "at least 4 wheels", "got 3"}},
        {R"([{"object": "1/2", "components": {"PlayerCar6": {"WheelsForSteer": [{"ref": "2/1/51"}]}}}])", {"WheelsForSteer", "two steerable wheels, got 1"}},
    };
    for (const Row& r : rows) {
        // Built afresh for each row, so one row's bad override cannot cause the error expected of
        // another.
        json scene = TruckScene("Truck");
        for (const json& o : json::parse(r.overrides)) scene["objects"][1]["overrides"].push_back(o);
        Write("scenes/Bad.json", scene.dump());
        // A world of its own, apart from the fixture's, reads the scene just written; the load has
        // to return false and explain why in error, not start a half-built vehicle.
        World w(config);
        std::string error;
        EXPECT_FALSE(w.scenes().LoadSceneNow("Bad", &error));
        // The check runs on the vehicle's own data, so the file named is the template that
        // makes the vehicle object: the rig the truck instances.
        for (std::string m : {std::string("TruckRig.json"), std::string("\"Truck\""), std::string("PlayerCar6")})
            EXPECT_NE(error.find(m), std::string::npos) << error << " lacks " << m;
        for (const std::string& m : r.mentions) EXPECT_NE(error.find(m), std::string::npos) << error << " lacks " << m;
    }
}

/// The two ad buttons on a channel with a rewarded "video" slot, answered by a scripted
/// Java side that plays every video to its end.
class AdButtons : public Drivetrain {
protected:
    void SetUp() override {
        Drivetrain::SetUp();
        // The slot file lies in the folder of the channel that StartWithButtons uses by default.
        Write("resources/Ad/Init/OPPO/video.json", R"({"adType": 4, "showKey": "video", "adId": "video-unit"})");
    }
    PlayerCar6& StartWithButtons(nlohmann::json extra = nlohmann::json::array(),
                                 KRVType::Channel channel = KRVType::Channel::OPPO) {
        auto button = [](int id, const char* name, float x) {
            return nlohmann::json{{"id", id}, {"name", name}, {"layer", kControlsLayer}, {"position", {x, -500, 0}},
                                  {"components", {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {1, 1, 0.1}}}}}}}};
        };
        // The ids 20 and 21 must stay clear of those in extra. The buttons are one unit wide and
        // stand four apart, so a tap on one cannot touch the other.
        extra.push_back(button(20, "免费获取", -2));
        extra.push_back(button(21, "加油", 2));
        return Start("Truck", 0, extra, [this, channel](World& w) {
            // Sets java, which Tap and WatchToTheEnd read, so neither may be called before
            // StartWithButtons. The scripted side is in place before the manager exists.
            java = &ScriptedActivity::Install(w);
            // Created inactive so that the channel is already set when the manager wakes up.
            SceneObject& o = w.CreateObject("AdManager", nullptr, false);
            o.AddComponent<KRVAdManager::KRVVantuAdManager>().channel = channel;
            o.SetActive(true);
        });
    }
    /// A pointer press on the named button; returns the videos the Java side was asked for.
    size_t Tap(const std::string& button) {
        // The list of calls keeps growing over a test, so the result is the difference made by
        // this press.
        size_t before = java->CallsTo("showRewardVideo").size();
        world->input().PointerDown(ScreenOf(button));
        Frames(1);
        world->input().PointerUp(ScreenOf(button));
        Frames(1);  // the request is shown from the next frame on
        return java->CallsTo("showRewardVideo").size() - before;
    }
    void WatchToTheEnd() {
        auto shown = java->CallsTo("showRewardVideo");
        ASSERT_FALSE(shown.empty());
        // The answer carries back, as text, the first argument of the latest request, so it
        // belongs to the video last asked for. A test with several taps must therefore watch each
        // video before the next tap.
        std::string param = std::to_string(std::get<int32_t>(shown.back().args[0]));
        java->Send("onAdComplete", ScriptedActivity::Payload("40", param));
        Frames(1);
    }
    // A reward that finds nobody to pay is written to the problem log, and that line is the
    // evidence that payment was tried.
    bool Asked(const std::string& rewardTarget) const {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& l) { return l.find(rewardTarget) != std::string::npos; });
    }
    ScriptedActivity* java = nullptr;
};

TEST_F(AdButtons, EachButtonAsksForTheVideoWithItsOwnReward) {
    // No free-mode organizer is in this scene: its reward says what it wanted paid.
    const std::string buy = "free vehicle: nothing active pays the free vehicle reward";
    StartWithButtons();
    // The truck template carries its own fuel gauge: the first active one in the scene.
    SceneObject& gauge = world->CreateObject("Jeep1", nullptr, false);
    // This second gauge comes after the truck's own in the scene, so refilling it would mean that
    // the search went past the first.
    gauge.AddComponent<PlayerCarFuel6>();
    gauge.SetActive(true);
    // A gauge's entry is its object's name followed by TD. Both start at 1000, and a refill shows
    // as 0.
    world->prefs().SetFloat("TruckTD", 1000);
    world->prefs().SetFloat("Jeep1TD", 1000);
    EXPECT_EQ(Tap("免费获取"), 1u);
    EXPECT_FALSE(Asked(buy)) << "nothing is paid before the video ends";
    WatchToTheEnd();
    EXPECT_TRUE(Asked(buy));
    // The default of -1 keeps a missing entry apart from a refilled one.
    EXPECT_EQ(world->prefs().GetFloat("TruckTD", -1), 1000) << "the free vehicle does not refuel";
    // Cleared so that the last check speaks of the fuel button alone and not of the line the first
    // video left behind.
    problems.clear();
    EXPECT_EQ(Tap("加油"), 1u);
    EXPECT_EQ(world->prefs().GetFloat("TruckTD", -1), 1000);
    WatchToTheEnd();
    EXPECT_EQ(world->prefs().GetFloat("TruckTD", -1), 0) << "the first active fuel gauge was refilled";
    EXPECT_EQ(world->prefs().GetFloat("Jeep1TD", -1), 1000) << "only the first one";
    EXPECT_FALSE(Asked(buy));
}

TEST_F(AdButtons, WithoutAnAdNetworkTheyAreHiddenAndGiveNothing) {
    // The channel NONE shows no video: neither a vehicle nor fuel is given for one.
    const std::string buy = "free vehicle: nothing active pays the free vehicle reward";
    StartWithButtons(nlohmann::json::array(), KRVType::Channel::NONE);
    world->prefs().SetFloat("TruckTD", 1000);
    Frames(1);
    for (const char* name : {"免费获取", "加油"}) {
        SceneObject* button = nullptr;
        for (const auto& o : world->objects())
            if (o->name() == name) button = o.get();
        ASSERT_TRUE(button) << name;
        EXPECT_FALSE(button->activeSelf()) << name;
        button->SetActive(true);  // shown anyway: a press still pays nothing
        // The count is not used: what matters is that no reward follows, which is checked after
        // both buttons have been pressed.
        Tap(name);
    }
    EXPECT_FALSE(Asked(buy));
    EXPECT_EQ(world->prefs().GetFloat("TruckTD", -1), 1000);
}

TEST_F(AdButtons, WorkWhileTheVehicleIsStoppedAndAnswerOncePerPress) {
    // A second truck, its controls camera at the same place: one press is still one video.
    nlohmann::json second = {{"id", 30}, {"template", "Truck"}, {"name", "TruckRig2"},
                             {"overrides", {{{"object", "1/2"}, {"name", "Truck2"}, {"position", {20, 0, 0}}}}}};
    PlayerCar6& c = StartWithButtons({second});
    // Confirms the premise: no task has been started, so the pedals would not answer, yet the ad
    // buttons must.
    ASSERT_TRUE(c.StopOperating);
    EXPECT_EQ(Tap("免费获取"), 1u);
    EXPECT_EQ(Tap("Ground"), 0u) << "a press elsewhere asks for nothing";
}

} // namespace
} // namespace gw::vehicletest
