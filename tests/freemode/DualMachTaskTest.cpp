// The arm driving component in the shipped yard with the real machines: the crane truck
// bought, driven out, its crane worked through its thumbs and wound up before it drives
// again, found owned at the next start; and the forklift's arm remembered across vehicle
// switches.
#include <cmath>

#include "FreeModeFixture.h"
#include "freemode/DualMachTaskFMode6.h"
#include "machines/CraneMulti6.h"
#include "machines/CraneSingle6.h"
#include "platform/math/Vector3.h"
#include "vehicles/PlayerCar6.h"

namespace gw::freemodetest {
namespace {

// Each number is the vehicle's place in the yard's lists. The gallery entry, the BuyButton and
// DriveButton suffixes and the slot in VehiclesIdentitySeq all use it, so these constants have to
// follow the order of the shipped scene.
constexpr int kCraneTruck = 5;
constexpr int kForklift = 6;
constexpr int kExcavator = 7;

/// Degrees from 0 either way, for an angle in [0, 360).
float FromStraight(float degrees) { return std::min(degrees, 360 - degrees); }

// Drives the game by touch alone, with a finger id for each kind of control: 0 for taps, 1 for
// pedals, 2 for gallery swipes, 3 for thumbs. A helper's ASSERT leaves only that helper, so after
// a failed step the test itself still runs on.
class ArmDriving : public FreeModeWorld {
protected:
    // Both accessors search the current world on each call. Run() destroys the World, so a
    // reference kept across it would dangle, while a new call finds the object of the new run.
    DualMachTaskFMode6& Task() { return *Organizer().DualMachTaskScript; }
    CraneMulti6& Crane() { return *Object("TruckCrane").GetComponent<CraneMulti6>(); }

    /// Buys machine `index` in the gallery and drives it.
    void BuyAndDrive(int index) {
        // Covers the dearest of the three machines used here, the excavator at 55000, so the tap
        // on the buy button opens the confirm menu and not the reject menu.
        prefs().SetInt("Money", 100000);
        OpenGallery();
        // The entry has to stand in view before its buttons are tapped, because Tap fails on an
        // object that lies off the screen.
        ShowGalleryEntry(index);
        Tap("BuyButton" + std::to_string(index));
        Tap("ConfirmBuyButton");
        Tap("DriveButton" + std::to_string(index));
    }
    /// Holds `pedal` for `frames`, then lets it go.
    void Hold(const std::string& pedal, int frames) {
        auto at = world->screenPointOf(Object(pedal));
        ASSERT_TRUE(at) << pedal;
        world->input().TouchBegan(1, *at);
        Frames(frames);
        world->input().TouchEnded(1, *at);
        // One more frame lets the world handle the lifted finger before the next step begins.
        Frames(1);
    }
    /// A finger takes `thumb` and pushes it onto `marker`, holding it there for `frames`.
    void PushThumb(const std::string& thumb, const std::string& marker, int frames) {
        auto from = world->screenPointOf(Object(thumb));
        auto to = world->screenPointOf(Object(marker));
        ASSERT_TRUE(from && to);
        world->input().TouchBegan(3, *from);
        // The thumb must take the finger in a frame of its own; only then does the move to the
        // marker count as dragging it.
        Frames(1);
        world->input().TouchMoved(3, *to);
        Frames(frames);
        world->input().TouchEnded(3, *to);
        Frames(1);
    }
    void DriveOutAndStop(SceneObject& vehicle) {
        // A copy, so it keeps the starting place while the vehicle moves away.
        const Vector3 bay = vehicle.transform().position();
        Hold("GasPedal", 120);
        // Two seconds of gas are followed by three of braking, because the switch to the arm is
        // offered only to a standing vehicle.
        Hold("BrakePedal", 180);
        ASSERT_GT((vehicle.transform().position() - bay).magnitude(), 3) << "driven out of its bay";
    }
};

// Follows one crane truck through a whole cycle: buy, drive, slew the crane, switch back, wait for
// the fold, drive, restart. The crane must be turned away from straight first, or the fold would
// have nothing to undo.
TEST_F(ArmDriving, TheCraneTruckWorksItsCraneAndWindsUpBeforeItDrivesOnAndStaysOwned) {
    FirstStartPastTheTutorial();
    BuyAndDrive(kCraneTruck);
    SceneObject& truck = Object("CraneTruckMDM");
    ASSERT_TRUE(Active("FreeMachineTask"));
    ASSERT_EQ(Task().MultipleCraneScript, &Crane()) << "the organizer hands over the arm on child 5";
    EXPECT_EQ(Crane().ConnectedDualMachTaskFModeScript, &Task()) << "the crane reports its wind-up here";
    EXPECT_EQ(Crane().ConnectedDualMachTaskScript, nullptr);
    DriveOutAndStop(truck);

    ASSERT_TRUE(Active("SwitchMachineButton")) << "offered while the truck stands";
    Tap("SwitchMachineButton");
    ASSERT_TRUE(Task().UsingCrane);
    ASSERT_FALSE(Crane().StopOperating);
    Transform& base = *Crane().CraneParts[0];
    PushThumb("CraneSlewLuffThumb", "CraneSlewLuffRight", 120);
    // Two seconds at ten degrees a second give at most about 20, so 10 leaves room for a slow
    // start. FromStraight makes the direction irrelevant: a base at 340 degrees counts as 20.
    const float slewed = FromStraight(base.localEulerAngles().y);
    EXPECT_GT(slewed, 10) << "two seconds at ten degrees a second";

    const Vector3 parked = truck.transform().position();
    // Pressed by hand and not with Tap, which would run 30 more frames after the lift; the state
    // has to be seen while the crane has only begun to fold.
    auto button = world->screenPointOf(Object("SwitchMachineButton"));
    ASSERT_TRUE(button);
    world->input().TouchBegan(0, *button);
    Frames(1);
    world->input().TouchEnded(0, *button);
    Frames(1);
    EXPECT_FALSE(Task().UsingCrane);
    EXPECT_TRUE(Task().StopOperating) << "winding up: no switching";
    EXPECT_FALSE(Active("SwitchMachineButton"));
    Tap("PauseButton");  // paused while it folds
    Frames(240);
    EXPECT_TRUE(Task().StopOperating) << "paused: no switch, folded or not";
    Tap("CloseButton");
    // The tap on CloseButton itself runs 31 frames, so the fold may be over by now. In that case
    // the base must already be straight.
    if (!Task().StopOperating) {
        EXPECT_LT(FromStraight(base.localEulerAngles().y), 0.5f) << "the switch came back before the crane had folded";
    }
    // At most 3600 frames, one minute of game time, so a crane that never reports fails the next
    // assertion and does not hang the test.
    int frames = 0;
    while (Task().StopOperating && frames < 60 * 60) Frames(1), ++frames;
    ASSERT_FALSE(Task().StopOperating) << "the crane reported that it had folded";
    EXPECT_LT(FromStraight(base.localEulerAngles().y), 0.5f) << "the base turned back straight";
    EXPECT_TRUE(Active("SwitchMachineButton"));
    Hold("GasPedal", 90);
    EXPECT_GT((truck.transform().position() - parked).magnitude(), 2) << "the truck drives again";

    // Ends the old run, saving the preferences, and builds a new World. The references truck and
    // base are dead from here on.
    Run();
    Frames(2);
    persist::OwnedVehiclesData stored = Stored();
    EXPECT_EQ(stored.VehiclesIdentitySeq[kCraneTruck], 1);
    EXPECT_EQ(stored.CurrentVehicleIdentity, kCraneTruck);
    EXPECT_TRUE(Active("FreeMachineTask")) << "the next run drives the crane truck";
    EXPECT_TRUE(Active("DriveButton" + std::to_string(kCraneTruck)) == false);
    EXPECT_EQ(Task().MultipleCraneScript, &Crane());
}

// Checks the two things that could go wrong with a hook kept apart from its truck: being left
// behind when the truck is placed or driven, and pushing the truck about while the crane works.
TEST_F(ArmDriving, TheCraneTruckPlacedInItsBayOrFromTheSaveHangsItsHookAndStandsStillWhileItsCraneWorksTwice) {
    FirstStartPastTheTutorial();
    BuyAndDrive(kCraneTruck);
    SceneObject& truck = Object("CraneTruckMDM");
    // The hook hangs in the rig, apart from the truck the yard placed in its bay.
    auto hookUnderTip = [this] {
        // Looks both objects up on each call, so it also serves after the restart. A hook 0.3 m
        // aside and 1.2 m below the tip passes; one level with the tip or 2 m below it does not.
        Vector3 gap = Object("HookBlock").transform().position() - Object("BoomTip").transform().position();
        return std::hypot(gap.x, gap.z) < 0.5f && gap.y < 0 && gap.y > -2;
    };
    EXPECT_TRUE(hookUnderTip()) << "the hook hangs under the boom tip of the truck in its bay";
    DriveOutAndStop(truck);
    EXPECT_TRUE(hookUnderTip()) << "the hook came along";

    // Taken once before both rounds, so a small drift in each round adds up and shows.
    const Vector3 stood = truck.transform().position();
    const float heading = truck.transform().eulerAngles().y;
    for (int round = 0; round < 2; ++round) {
        Tap("SwitchMachineButton");
        ASSERT_TRUE(Task().UsingCrane) << "round " << round;
        Tap("SwitchMachineButton");
        int frames = 0;
        while (Task().StopOperating && frames < 60 * 60) Frames(1), ++frames;
        ASSERT_FALSE(Task().StopOperating) << "round " << round << ": the crane reported that it had folded";
        // Another second after the fold, so that a late push from the crane would still be seen.
        Frames(60);
        EXPECT_LT((truck.transform().position() - stood).magnitude(), 0.1f) << "round " << round;
        // A heading that goes from 0.1 to 359.8 differs by 359.7, which FromStraight turns into
        // the true 0.3 degrees.
        EXPECT_LT(FromStraight(std::fabs(truck.transform().eulerAngles().y - heading)), 0.5f) << "round " << round;
    }

    Run();
    Frames(2);
    EXPECT_TRUE(hookUnderTip()) << "the next run places the truck where it was left, and its hook with it";
}

// The arm's state belongs to the vehicle: leaving stops the arm, and coming back restores its use
// without another tap on the switch. All of it happens in one run, so the reference forks stays
// valid.
TEST_F(ArmDriving, AVehicleLeftWithItsArmInUseComesBackWithTheArm) {
    FirstStartPastTheTutorial();
    BuyAndDrive(kForklift);
    CraneSingle6& forks = *Object("ForkliftMast").GetComponent<CraneSingle6>();
    ASSERT_EQ(Task().SingleCraneScript, &forks);
    Frames(30);
    Tap("SwitchMachineButton");
    ASSERT_TRUE(Task().UsingCrane);
    ASSERT_FALSE(forks.StopOperating);

    Tap("PauseButton");
    Tap("VehiclesButton");
    ShowGalleryEntry(0);
    Tap("DriveButton0");  // the truck, while the forklift's arm is in use
    EXPECT_TRUE(forks.StopOperating) << "leaving the forklift stops its arm";
    EXPECT_TRUE(Active("FreeDriveTask"));

    Tap("PauseButton");
    Tap("VehiclesButton");
    ShowGalleryEntry(kForklift);
    Tap("DriveButton" + std::to_string(kForklift));
    EXPECT_TRUE(Task().UsingCrane) << "it comes back with the arm in use";
    EXPECT_FALSE(forks.StopOperating);
    EXPECT_TRUE(Active("SwitchMachineButton"));
    Tap("SwitchMachineButton");
    // No waiting loop as for the crane truck: the frames within the tap must be enough to release
    // the vehicle.
    EXPECT_FALSE(Task().UsingCrane) << "a single-joint arm lets the vehicle drive at once";
    EXPECT_FALSE(Task().StopOperating);
}

// The excavator's arm is the same CraneMulti6 class as the truck's crane, so this guards the
// branch where the component must report at once, with no fold to wait for.
TEST_F(ArmDriving, AnExcavatorFoldsNothingAndHasItsSwitchBackAtOnce) {
    FirstStartPastTheTutorial();
    BuyAndDrive(kExcavator);
    CraneMulti6& arm = *Object("ExcavatorArm").GetComponent<CraneMulti6>();
    ASSERT_EQ(Task().MultipleCraneScript, &arm);
    EXPECT_EQ(arm.ConnectedDualMachTaskFModeScript, &Task());
    Frames(30);
    Tap("SwitchMachineButton");
    ASSERT_TRUE(Task().UsingCrane);
    Tap("SwitchMachineButton");
    EXPECT_FALSE(Task().UsingCrane);
    EXPECT_FALSE(Task().StopOperating) << "a machine that is not a crane truck reports at once";
    EXPECT_TRUE(Active("SwitchMachineButton"));
}

} // namespace
} // namespace gw::freemodetest
