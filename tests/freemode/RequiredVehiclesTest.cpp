// A career level's required-vehicles menu in the shipped free mode: Level6 needs the recovery
// truck (yard vehicle 9), which a first start does not own; Level1's truck is owned from the
// first start and Level2's tower crane needs nothing.
#include "FreeModeFixture.h"
#include "platform/render/TextMesh.h"

namespace gw::freemodetest {
namespace {

// The helpers walk the real menus by tapping. They assume the game is already paused, so each test
// taps PauseButton before it first uses them.
class RequiredVehicles : public FreeModeWorld {
protected:
    // Levels count from 1 in button names but from 0 in the list: level 6 brings up entry 5 and
    // then taps Level6PlayButton.
    void OpenLevel(int level) {
        Tap("ModesButton");
        Tap("CareerModePhoto");
        ShowLevelEntry(level - 1);
        Tap("Level" + std::to_string(level) + "PlayButton");
    }
    void OpenLevel6() { OpenLevel(6); }
    void BuyRecoveryTruckInTheGallery() {
        Tap("VehiclesButton");
        ShowGalleryEntry(9);
        Tap("BuyButton9");
        Tap("ConfirmBuyButton");
    }
    std::string Scene() { return world->scenes().activeSceneName(); }
};

TEST_F(RequiredVehicles, ModesMenuShowsTheProgressOfTheCareerLevels) {
    FirstStartPastTheTutorial();
    prefs().SetInt("Level1DoneOnce", 1);
    prefs().SetInt("Level5DoneOnce", 1);
    prefs().SetInt("Level3", 99);  // finished but not counted: only the done-once flag counts
    Tap("PauseButton");
    Tap("ModesButton");
    EXPECT_EQ(Object("CareerModeProgress").GetComponent<TextMesh>()->text, "PROGRESS: 2 / 6")
        << "in the run's language (English here), like every other line";
}

TEST_F(RequiredVehicles, ALevelPlayedWithVehiclesOwnedFromTheStartLoadsAtOnce) {
    FirstStartPastTheTutorial();
    Tap("PauseButton");
    OpenLevel(1);
    Frames(2);
    EXPECT_EQ(Scene(), "Level1") << "its truck is the yard's first vehicle, owned from the first start";
    Run();
    Frames(2);
    Tap("PauseButton");
    OpenLevel(2);
    Frames(2);
    EXPECT_EQ(Scene(), "Level2") << "its tower crane stands in the level: nothing to buy";
}

TEST_F(RequiredVehicles, ALevelsPauseMenuLeadsBackToTheLevelList) {
    FirstStartPastTheTutorial();
    Tap("PauseButton");
    OpenLevel(1);
    Frames(2);
    ASSERT_EQ(Scene(), "Level1");
    Frames(60);
    Tap("PauseButton");
    Tap("LevelsButton");
    Frames(2);
    EXPECT_EQ(Scene(), "FreeMode");
    Frames(30);
    EXPECT_TRUE(Active("CareerLevels")) << "the career's level cards are open";
    EXPECT_TRUE(Active("Level2PlayButton"));
    EXPECT_FALSE(Active("TutorialMenu"));
}

// The levels strip and the vehicles gallery come to rest on a card, never between two: a
// swipe of more than a fifth of a card turns one card its way, a small one goes back, a long
// drag rests on the card nearest to where it is let go, and one let go past the first card
// slides back to it.
TEST_F(RequiredVehicles, TheLevelsStripAndTheGalleryComeToRestOnACard) {
    struct Strip {
        const char* button;  ///< the pause menu's button that opens it
        const char* name;
        const char* row;     ///< an object on the row the finger strokes along
        float leftmost;      ///< where a stroke to the right starts, clear of the menu column's buttons
    };
    for (Strip m : {Strip{"ModesButton", "CareerLevels", "Level1PlateLabel", 0.2f},
                    Strip{"VehiclesButton", "VehiclesGallery", "00000Truck", 0.35f}}) {
        SCOPED_TRACE(m.name);
        world.reset();
        fs::remove_all(data);
        fs::create_directories(data);
        FirstStartPastTheTutorial();
        Tap("PauseButton");
        Tap(m.button);
        if (std::string(m.name) == "CareerLevels") Tap("CareerModePhoto");
        Transform& strip = Object(m.name).transform();
        const float row = world->screenPointOf(Object(m.row))->y;
        // Frames of 110 px to the left (1.1 units each, cards 11 apart), let go, then settled.
        auto stroke = [&](int frames, float px) {
            Vector2 finger{world->screenWidth() * (px > 0 ? 0.8f : m.leftmost), row};
            world->input().TouchBegan(2, finger);
            Frames(1);
            for (int i = 0; i < frames; ++i) {
                finger.x -= px;
                world->input().TouchMoved(2, finger);
                Frames(1);
            }
            world->input().TouchEnded(2, finger);
            Frames(240);
            return strip.localPosition().x;
        };
        struct Case { const char* what; int frames; float px, rest; };
        for (Case c : {Case{"a swipe of 3.3 units turns one card", 3, 110, 11}, Case{"one of 1.1 units goes back", 1, 110, 11},
                       Case{"a press let go in place stays", 0, 0, 11}, Case{"a drag of 1.6 cards rests on the nearest, two on", 16, 110, 33},
                       Case{"a swipe back turns one card back", 3, -110, 22}, Case{"a drag of 1.4 cards back rests on the nearest", 14, -110, 11},
                       Case{"a swipe back to the first card", 3, -110, 0}, Case{"one past the first card slides back to it", 3, -110, 0}}) {
            const float rest = stroke(c.frames, c.px);
            EXPECT_NEAR(rest, c.rest, 0.05f) << c.what;
        }
    }
}

TEST_F(RequiredVehicles, ALevelWhoseVehiclesAreOwnedLoadsWhenItsMenuOpens) {
    FirstStartPastTheTutorial();
    Tap("PauseButton");
    BuyRecoveryTruckInTheGallery();
    Tap("ModesButton");
    Tap("CareerModePhoto");
    // The cards say what is still to buy, and nothing once it is bought.
    EXPECT_EQ(Object("Level6PlateLabel").GetComponent<TextMesh>()->text, "YOUR VEHICLES ARE READY");
    EXPECT_EQ(Object("Level5PlateLabel").GetComponent<TextMesh>()->text, "NEEDS THE CEMENT MIXER");
    ShowLevelEntry(5);
    Tap("Level6PlayButton");
    Frames(2);
    EXPECT_EQ(Scene(), "Level6");
}

TEST_F(RequiredVehicles, BuyingTheLastMissingVehicleHereLoadsTheLevel) {
    FirstStartPastTheTutorial();
    Tap("PauseButton");
    OpenLevel6();
    ASSERT_TRUE(Active("Level6RequiredVehicles"));
    EXPECT_EQ(Scene(), "FreeMode") << "the recovery truck is missing";
    // Tapping the missing vehicle only asks for confirmation. The purchase itself, and the load
    // that follows it, wait for ConfirmBuyButton.
    Tap("9");
    ASSERT_TRUE(Active("ConfirmMenu"));
    Tap("ConfirmBuyButton");
    Frames(2);
    EXPECT_EQ(Scene(), "Level6");
    // The starting 50000 less the price of 35000 leaves 15000. The default of -1 makes a missing
    // key fail instead of passing as a balance.
    EXPECT_EQ(prefs().GetInt("Money", -1), 50000 - 35000);
}

TEST_F(RequiredVehicles, BoughtInTheGalleryMeanwhileTheNextOpeningLoadsTheLevel) {
    FirstStartPastTheTutorial();
    Tap("PauseButton");
    OpenLevel6();
    Tap("Level6RequiredClose");
    ASSERT_FALSE(Active("Level6RequiredVehicles"));
    // Ownership changes while the level's own menu is closed, so the second opening has to check
    // it afresh instead of showing what it found the first time.
    BuyRecoveryTruckInTheGallery();
    OpenLevel6();
    Frames(2);
    EXPECT_EQ(Scene(), "Level6") << "an empty required-vehicles menu would leave nothing to press";
}

TEST_F(RequiredVehicles, AfterARejectedPurchaseThePhotosWaitASecondAndAHalf) {
    FirstStartPastTheTutorial();
    // Far below the price of 35000, so the tap on the photo leads to the rejection and not to
    // ConfirmMenu.
    prefs().SetInt("Money", 100);
    Tap("PauseButton");
    OpenLevel6();
    Tap("9");
    ASSERT_TRUE(Active("RejectMenu"));
    Tap("RejectCloseButton");  // half a second of frames
    Tap("9");
    EXPECT_FALSE(Active("RejectMenu")) << "ignored within 1.5 s of the result";
    // Closing the menu used up only about half a second of the 1.5 s. These frames carry the wait
    // past its end, so the same tap counts again.
    Frames(60);
    Tap("9");
    EXPECT_TRUE(Active("RejectMenu"));
    EXPECT_EQ(prefs().GetInt("Money", -1), 100);
    EXPECT_EQ(Scene(), "FreeMode");
}

} // namespace
} // namespace gw::freemodetest
