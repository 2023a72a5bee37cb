// A career level's required-vehicles menu in the shipped free mode: Level1 needs the cargo
// truck (yard vehicle 1), which a first start does not own.
#include "FreeModeFixture.h"
#include "platform/render/TextMesh.h"

namespace gw::freemodetest {
namespace {

class RequiredVehicles : public FreeModeWorld {
protected:
    void OpenLevel1() {
        Tap("ModesButton");
        Tap("CareerModePhoto");
        Tap("Level1PlayButton");
    }
    void BuyCargoTruckInTheGallery() {
        Tap("VehiclesButton");
        ShowGalleryEntry(1);
        Tap("BuyButton1");
        Tap("ConfirmBuyButton");
    }
    std::string Scene() { return world->scenes().activeSceneName(); }
};

TEST_F(RequiredVehicles, ModesMenuShowsTheProgressOfTheCareerLevels) {
    FirstStartPastTheTutorial();
    prefs().SetInt("Level1DoneOnce", 1);
    Tap("PauseButton");
    Tap("ModesButton");
    EXPECT_EQ(Object("CareerModeProgress").GetComponent<TextMesh>()->text, "进度: 1 / 1");
}

TEST_F(RequiredVehicles, ALevelWhoseVehiclesAreOwnedLoadsWhenItsMenuOpens) {
    FirstStartPastTheTutorial();
    Tap("PauseButton");
    BuyCargoTruckInTheGallery();
    OpenLevel1();
    Frames(2);
    EXPECT_EQ(Scene(), "Level1");
}

TEST_F(RequiredVehicles, BuyingTheLastMissingVehicleHereLoadsTheLevel) {
    FirstStartPastTheTutorial();
    Tap("PauseButton");
    OpenLevel1();
    ASSERT_TRUE(Active("Level1RequiredVehicles"));
    EXPECT_EQ(Scene(), "FreeMode") << "the cargo truck is missing";
    Tap("1");
    ASSERT_TRUE(Active("ConfirmMenu"));
    Tap("ConfirmBuyButton");
    Frames(2);
    EXPECT_EQ(Scene(), "Level1");
    EXPECT_EQ(prefs().GetInt("Money", -1), 50000 - 20000);
}

TEST_F(RequiredVehicles, BoughtInTheGalleryMeanwhileTheNextOpeningLoadsTheLevel) {
    FirstStartPastTheTutorial();
    Tap("PauseButton");
    OpenLevel1();
    Tap("Level1RequiredClose");
    ASSERT_FALSE(Active("Level1RequiredVehicles"));
    BuyCargoTruckInTheGallery();
    OpenLevel1();
    Frames(2);
    EXPECT_EQ(Scene(), "Level1") << "an empty required-vehicles menu would leave nothing to press";
}

TEST_F(RequiredVehicles, AfterARejectedPurchaseThePhotosWaitASecondAndAHalf) {
    FirstStartPastTheTutorial();
    prefs().SetInt("Money", 100);
    Tap("PauseButton");
    OpenLevel1();
    Tap("1");
    ASSERT_TRUE(Active("RejectMenu"));
    Tap("RejectCloseButton");  // half a second of frames
    Tap("1");
    EXPECT_FALSE(Active("RejectMenu")) << "ignored within 1.5 s of the result";
    Frames(60);
    Tap("1");
    EXPECT_TRUE(Active("RejectMenu"));
    EXPECT_EQ(prefs().GetInt("Money", -1), 100);
    EXPECT_EQ(Scene(), "FreeMode");
}

} // namespace
} // namespace gw::freemodetest
