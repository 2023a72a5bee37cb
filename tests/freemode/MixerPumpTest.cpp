// The cement mixer truck bought and driven in the shipped yard pours with its own pump
// panel: the panel is on screen (16:9 and 4:3) only while the mixer is driven, its two
// buttons choose and start the streams through real taps, and leaving the mixer stops them.
// Its drum turns at the speed of its work: slow on the move, fast standing, back to pour.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FreeModeFixture.h"
#include "machines/CementTruckPump6.h"
#include "machines/MixerDrum.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

namespace gw::freemodetest {
namespace {

constexpr int kCementMixer = 11;

class MixerPump : public FreeModeWorld, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        FreeModeWorld::SetUp();
        std::tie(config.screenWidth, config.screenHeight) = GetParam();
    }
    /// From a first start, the mixer bought from the gallery and driven.
    void BuyAndDriveTheMixer() {
        FirstStartPastTheTutorial();
        OpenGallery();
        ShowGalleryEntry(kCementMixer);
        Tap("BuyButton11");
        Tap("ConfirmBuyButton");
        Tap("DriveButton11");
    }
    bool Pouring(const std::string& stream) { return Object(stream).GetComponent<ParticleEffect>()->isEmitting(); }
    /// The rigs whose controls camera draws: the rigs' cameras coincide, so any other than
    /// the driven one's draws the same controls again.
    std::vector<std::string> RigsDrawingControls() {
        std::vector<std::string> rigs;
        for (const auto& o : world->objects())
            if (o->name() == "ControlsCamera" && o->activeInHierarchy() && o->transform().parent())
                rigs.push_back(o->transform().parent()->sceneObject().name());
        return rigs;
    }
};

TEST_P(MixerPump, TheDrivenMixersPanelChoosesAndStartsEachStreamAndLeavingTheMixerStopsThem) {
    FirstStartPastTheTutorial();
    EXPECT_EQ(RigsDrawingControls(), std::vector<std::string>{"TruckRig"});
    EXPECT_FALSE(Active("PumpControls")) << "the truck is driven: no pump panel over it";
    OpenGallery();
    ShowGalleryEntry(kCementMixer);
    Tap("BuyButton11");  // the fresh balance covers it
    Tap("ConfirmBuyButton");
    EXPECT_FALSE(Active("PumpControls")) << "nor over the menus";
    Tap("DriveButton11");
    ASSERT_TRUE(Organizer().ActiveVehicleButtons[kCementMixer]->activeSelf()) << "the gallery shows the mixer driven";
    EXPECT_EQ(RigsDrawingControls(), std::vector<std::string>{"CementMixerRig"});
    ASSERT_TRUE(Active("PumpControls")) << "the panel shows with the mixer's pedals";
    Tap("PourButton");  // on screen, or the tap fails
    EXPECT_TRUE(Pouring("CementBoomStream")) << "the boom is chosen at start";
    EXPECT_FALSE(Pouring("CementTrayStream"));
    Tap("SelectPumpButton");
    EXPECT_EQ(Object("PumpSelect").GetComponent<CementTruckPump6>()->ActivePump, CementTruckPump6::kTray);
    Tap("PourButton");
    EXPECT_TRUE(Pouring("CementTrayStream"));
    EXPECT_TRUE(Pouring("CementBoomStream")) << "the pour button toggles only the chosen stream";

    // The pause menu hides the panel with the pedals; so does driving another vehicle.
    Tap("PauseButton");
    EXPECT_FALSE(Active("PumpControls"));
    EXPECT_FALSE(Pouring("CementBoomStream") || Pouring("CementTrayStream")) << "hiding the panel stops both";
    Tap("VehiclesButton");
    ShowGalleryEntry(0);
    Tap("DriveButton0");
    EXPECT_TRUE(Organizer().ActiveVehicleButtons[0]->activeSelf());
    EXPECT_EQ(RigsDrawingControls(), std::vector<std::string>{"TruckRig"});
    EXPECT_FALSE(Active("PumpControls")) << "the truck is driven again";
}

TEST_P(MixerPump, TheMixerHoldsStillWhileItPoursUnlessItIsDriven) {
    BuyAndDriveTheMixer();
    ASSERT_TRUE(Active("PumpControls"));
    RigidBody& body = *Object("CementMixer").GetComponent<RigidBody>();
    auto coast = [&](bool pour) {
        // Gas for two seconds, let go, and (or not) start the boom's stream.
        auto at = world->screenPointOf(Object("GasPedal"));
        world->input().TouchBegan(3, *at);
        Frames(120);
        world->input().TouchEnded(3, *at);
        Frames(1);
        const float driving = body.velocity().magnitude();
        if (pour) Tap("PourButton");
        else Frames(31);
        Frames(60);
        const float after = body.velocity().magnitude();
        if (pour) Tap("PourButton");
        return std::pair{driving, after};
    };
    auto [drivingFree, coasting] = coast(false);
    auto [drivingPour, pouring] = coast(true);
    ASSERT_GT(drivingFree, 2.0f);
    ASSERT_GT(drivingPour, 2.0f);
    EXPECT_GT(coasting, 1.0f) << "let go, the mixer coasts on in gear";
    EXPECT_LT(pouring, 0.1f) << "pouring, it stands";
    // Gas while pouring still drives it (a path poured on the move).
    Tap("PourButton");
    auto at = world->screenPointOf(Object("GasPedal"));
    world->input().TouchBegan(3, *at);
    Frames(90);
    EXPECT_GT(body.velocity().magnitude(), 1.0f);
    world->input().TouchEnded(3, *at);
}

TEST_P(MixerPump, TheDrumTurnsSlowlyDrivingFastStandingAndTheOtherWayWhilePouring) {
    BuyAndDriveTheMixer();
    ASSERT_TRUE(Active("PumpControls"));
    Transform& drum = Object("DrumShell").transform();
    MixerDrum& turner = *drum.sceneObject().GetComponent<MixerDrum>();
    // Degrees the drum turns about its own axis over a second, signed as its speed (the
    // angle turned is measured on the drawn rotation, not read from the speed).
    auto turned = [&] {
        float total = 0;
        for (int i = 0; i < 60; ++i) {
            Quaternion before = drum.localRotation();
            Frames(1);
            total += Quaternion::Angle(before, drum.localRotation());
        }
        return turner.Speed < 0 ? -total : total;
    };
    auto gas = world->screenPointOf(Object("GasPedal"));
    Frames(150);  // the engine runs, the mixer stands: the drum has run up to mixing
    const float standing = turned();
    world->input().TouchBegan(3, *gas);
    Frames(150);
    const float driving = turned();
    world->input().TouchEnded(3, *gas);
    Tap("PourButton");  // pouring holds the mixer still and turns the drum back
    Frames(240);
    const float pouring = turned();
    Tap("PourButton");
    Frames(240);
    const float afterPour = turned();

    EXPECT_NEAR(standing, turner.MixSpeed, 2) << "standing, the drum mixes fast";
    EXPECT_NEAR(driving, turner.AgitateSpeed, 2) << "on the move, it stirs slowly";
    EXPECT_NEAR(pouring, turner.DischargeSpeed, 2) << "pouring, it turns the other way";
    EXPECT_NEAR(afterPour, turner.MixSpeed, 2) << "the pour stopped, the standing mixer mixes again";

    // Leaving the mixer stops its engine, and the drum runs down to a stop.
    Tap("PauseButton");
    Tap("VehiclesButton");
    ShowGalleryEntry(0);
    Tap("DriveButton0");
    Frames(200);
    EXPECT_EQ(turner.Speed, 0) << "the engine off, the drum stands";
    EXPECT_FLOAT_EQ(turned(), 0);
}

/// How far the vehicle's drawn parts reach sideways from the vehicle's own axis, in metres.
float SidewaysReach(SceneObject& vehicle) {
    float reach = 0;
    for (Renderer* r : vehicle.GetComponentsInChildren<Renderer>(false)) {
        const Bounds b = r->bounds();
        for (float x : {b.min().x, b.max().x}) {
            for (float z : {b.min().z, b.max().z}) {
                const Vector3 local = vehicle.transform().InverseTransformPoint({x, b.center.y, z});
                reach = std::max(reach, std::fabs(local.x));
            }
        }
    }
    return reach;
}

// The yard's bays stand 8 m apart: the parked mixer, and the mixer driven but not pumping
// with its boom, keep within their own bay (the boom folded upright), so the next bay's
// vehicle and its arm view stay clear; the boom unfolds over its side only while it pours,
// and folds again when it stops.
TEST_P(MixerPump, TheBoomStandsFoldedInItsBayAndUnfoldsOnlyToPour) {
    FirstStartPastTheTutorial();
    EXPECT_LT(SidewaysReach(Object("ParkedCementMixer")), 3.5f) << "the parked mixer reaches into the next bay";
    OpenGallery();
    ShowGalleryEntry(kCementMixer);
    Tap("BuyButton11");
    Tap("ConfirmBuyButton");
    Tap("DriveButton11");
    SceneObject& mixer = Object("CementMixer");
    Frames(2);
    EXPECT_LT(SidewaysReach(mixer), 3.5f) << "the driven mixer's boom reaches into the next bay";
    Tap("PourButton");
    Frames(2);
    ASSERT_TRUE(Pouring("CementBoomStream"));
    EXPECT_GT(SidewaysReach(mixer), 6.0f) << "the pouring boom did not unfold over its side";
    Tap("PourButton");
    Frames(2);
    EXPECT_LT(SidewaysReach(mixer), 3.5f) << "the boom stayed unfolded after the pour";
}

INSTANTIATE_TEST_SUITE_P(Screens, MixerPump, ::testing::Values(std::pair{1280, 720}, std::pair{1024, 768}));

} // namespace
} // namespace gw::freemodetest
