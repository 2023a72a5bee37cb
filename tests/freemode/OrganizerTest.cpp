// The free-mode organizer in the shipped yard: the first start, buying (the confirm and
// reject menus, the exact balance, a vehicle already driven), the list migration, an
// unreadable owned-vehicles file, and where the driven vehicle is found after a new start.
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>

#include "FreeModeFixture.h"
#include "persist/NrbfWriter.h"
#include "platform/math/Vector3.h"
#include "platform/render/TextMesh.h"

namespace gw::freemodetest {
namespace {

// Must equal the length of every per-vehicle list in the saved file, and of kPrices below.
constexpr int kYard = 12;  // vehicles in the shipped yard: five trucks and seven machines
constexpr int kCementMixer = 11;
// Indexed by vehicle: entry 1, the cargo truck, costs 20000, and entry 11, the mixer, 40000.
// Vehicle 0 is owned from the start and has price 0.
const std::vector<int32_t> kPrices{0, 20000, 15000, 30000, 60000, 45000, 25000, 55000, 40000, 35000, 50000, 40000};

// A file that cannot be opened reads as an empty string, so a missing file compares equal to an
// empty one.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class YardOrganizer : public FreeModeWorld {};

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next start of the game reads it.
void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                               static_cast<std::streamsize>(bytes.size()));
}

// Two stages: the first two frames must write the owned-vehicles file and hold the game back
// behind the tutorial, then the last slide's press must put vehicle 0 in play.
TEST_F(YardOrganizer, FirstStartOwnsVehicleZeroAndTheTutorialStartsTheGame) {
    Run();
    Frames(2);
    // Each vehicle takes 60 bytes, one four-byte value in each of 15 lists: three of integers and
    // twelve of floats. For twelve vehicles that makes 703 + 720 = 1423.
    EXPECT_EQ(fs::file_size(data / "VehiclesDetails.dat"), 703u + 60 * kYard);
    persist::OwnedVehiclesData stored = Stored();
    EXPECT_EQ(stored.VehiclesIdentitySeq, (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(stored.VehiclePrices, kPrices) << "from the gallery entries' names";
    EXPECT_EQ(stored.CurrentVehicleIdentity, 0);
    EXPECT_EQ(prefs().GetInt("SavedLevel", -1), 31);
    EXPECT_TRUE(Active("TutorialMenu"));
    EXPECT_FALSE(Active("PauseButton")) << "hidden while the tutorial shows";
    EXPECT_FALSE(Active("FreeDriveTask")) << "the vehicle waits for the tutorial";

    Tap("TutorialNextButton");
    Tap("CompanyNameField");
    world->input().TypeText("Kestrel");
    Frames(1);
    Tap("TutorialNextButton");
    EXPECT_EQ(prefs().GetString("CompanyName", ""), "Kestrel");
    EXPECT_EQ(Object("CompanyBoard").GetComponent<TextMesh>()->text, "Kestrel") << "the yard's board shows it at once";
    EXPECT_TRUE(Active("TutorialSlide3"));
    Tap("TutorialNextButton");  // the last slide's press
    EXPECT_FALSE(Active("TutorialMenu"));
    EXPECT_TRUE(Active("PauseButton"));
    EXPECT_TRUE(Active("FreeDriveTask")) << "the game started with vehicle 0";
    // The driven vehicle and its parked copy are separate objects, and just one of the two may be
    // active, or two trucks would stand in the same bay.
    EXPECT_TRUE(Active("Truck"));
    EXPECT_FALSE(Active("ParkedTruck")) << "its static copy is hidden while it is driven";
    EXPECT_TRUE(Active("ParkedCargoTruck")) << "the other vehicles stand in their bays";
}

// Tests both sides of the price limit for vehicle 1 at 20000: a balance of 20000 buys and leaves
// 0, while 19999 opens the reject menu and stays as it is.
TEST_F(YardOrganizer, ABalanceEqualToThePriceBuysAndOneUnitLessIsRejected) {
    struct Case { int32_t money; bool buys; int32_t after; };
    for (Case c : {Case{20000, true, 0}, Case{19999, false, 19999}}) {
        SCOPED_TRACE(c.money);
        // No run may be alive when the folder is emptied: the next Run() would first quit it, and
        // its preferences would be saved into the fresh folder.
        fs::remove_all(data);
        fs::create_directories(data);
        FirstStartPastTheTutorial();
        prefs().SetInt("Money", c.money);
        OpenGallery();
        ShowGalleryEntry(1);
        // Taken after the gallery is open, so a difference can come only from the tap on the buy
        // button and the menu that follows.
        const std::string before = Bytes(data / "VehiclesDetails.dat");
        Tap("BuyButton1");
        EXPECT_EQ(Active("ConfirmMenu"), c.buys);
        EXPECT_EQ(Active("RejectMenu"), !c.buys);
        Tap(c.buys ? "ConfirmBuyButton" : "RejectCloseButton");
        EXPECT_FALSE(Active("ConfirmMenu") || Active("RejectMenu"));
        EXPECT_EQ(prefs().GetInt("Money", -1), c.after);
        EXPECT_EQ(Active("DriveButton1"), c.buys);
        EXPECT_EQ(Active("BuyButton1"), !c.buys);
        if (!c.buys) {
            EXPECT_EQ(Bytes(data / "VehiclesDetails.dat"), before) << "a rejected purchase changes nothing";
            continue;
        }
        // Both halves of the purchase are on disk at once, before any driving component saves.
        EXPECT_EQ(Stored().VehiclesIdentitySeq[1], 1);
        // A second Preferences object reads the file itself. The world's own object would show the
        // balance in memory, and the Quit() below saves it in any event, so the check has to come
        // first.
        Preferences onDisk(data / Preferences::kFileName);
        ASSERT_EQ(onDisk.Load(), Preferences::LoadResult::Loaded);
        EXPECT_EQ(onDisk.GetInt("Money", -1), 0);
        Quit();
    }
}

// Runs the same press three times with different travel, each on a new first start, so that a
// purchase menu or a scrolled strip from one row cannot affect the next.
TEST_F(YardOrganizer, ADragThatBeginsOnAGalleryButtonOnlyScrollsTheGallery) {
    // The buy and drive buttons ride on the sliding gallery: a press on one that then drags
    // the strip 280 px is a swipe and buys nothing; a press lifted in place, or after a
    // wobble of 12 px, is a tap.
    struct Row {
        std::string button;
        // Pixels the finger moves to the left before it lifts.
        float travel;
        // Whether the press counts as a tap and opens the confirm menu.
        bool acts;
    };
    const Row rows[] = {{"BuyButton1", 0, true}, {"BuyButton1", 12, true}, {"BuyButton1", 280, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button + " dragged " + std::to_string(r.travel));
        // Dropped without Quit(), so nothing is saved; Run() then finds no world to end and starts
        // on an empty folder.
        world.reset();  // each row a first start
        fs::remove_all(data);
        fs::create_directories(data);
        FirstStartPastTheTutorial();
        OpenGallery();
        ShowGalleryEntry(1);
        const float home = Object("VehiclesGallery").transform().localPosition().x;
        auto at = world->screenPointOf(Object(r.button));
        ASSERT_TRUE(at);
        Vector2 finger = *at;
        world->input().TouchBegan(0, finger);
        Frames(1);
        // Moves at most 40 pixels a frame with a shorter last step: 280 gives seven moves, 12
        // gives one of 12, and 0 gives none.
        for (float moved = 0; moved < r.travel; moved += 40) {
            finger.x -= std::min(40.0f, r.travel - moved);
            world->input().TouchMoved(0, finger);
            Frames(1);
        }
        world->input().TouchEnded(0, finger);
        Frames(30);
        EXPECT_EQ(Active("ConfirmMenu"), r.acts);
        // Holds for the 12-pixel row too: the strip follows the finger even when the press still
        // counts as a tap.
        if (r.travel > 0) {
            EXPECT_NE(Object("VehiclesGallery").transform().localPosition().x, home) << "the drag scrolled";
        }
    }
}

// The gallery offers no buy button for the vehicle being driven, so the second purchase is made by
// calling the organizer directly.
TEST_F(YardOrganizer, BuyingTheVehicleBeingDrivenChargesAgainAndKeepsDrivingIt) {
    FirstStartPastTheTutorial();
    OpenGallery();
    ShowGalleryEntry(1);
    Tap("BuyButton1");
    Tap("ConfirmBuyButton");
    Tap("DriveButton1");
    ASSERT_TRUE(Active("CargoTruck"));
    ASSERT_EQ(Organizer().DataToFromDisk.CurrentVehicleIdentity, 1);
    // Read after the first purchase, so the difference checked below is the second charge alone.
    const int32_t money = prefs().GetInt("Money", 0);

    // The free-vehicle reward may draw the vehicle being driven.
    Organizer().VehicleToBuySeq = 1;
    Organizer().BuyThisVehicle();
    EXPECT_EQ(prefs().GetInt("Money", 0), money - 20000);
    EXPECT_TRUE(Organizer().Owns(1));
    EXPECT_TRUE(Active("CargoTruck"));
    EXPECT_FALSE(Active("ParkedCargoTruck")) << "no static copy appears under the driven vehicle";
    Tap("PauseButton");
    Tap("VehiclesButton");
    EXPECT_FALSE(Active("DriveButton1"));
    EXPECT_TRUE(Active("Driving1"));
    EXPECT_TRUE(Active("ParkedTruck")) << "the truck left behind is parked";
}

// With a balance of 0 even the cheapest vehicle for sale would be refused, so owning the drawn one
// shows that the reward passes by the price check.
TEST_F(YardOrganizer, TheFreeVehicleRewardGivesAVehicleWithoutChargeAndDrivesIt) {
    FirstStartPastTheTutorial();
    prefs().SetInt("Money", 0);
    // Draws several times in one run, so a draw may also meet a vehicle that is already owned or
    // being driven; every check must hold then as well.
    for (int reward = 0; reward < 8; ++reward) {
        Organizer().Buy();
        const int drawn = Organizer().VehicleToBuySeq;
        ASSERT_GE(drawn, 0);
        ASSERT_LT(drawn, kYard) << "drawn within this yard";
        EXPECT_TRUE(Organizer().Owns(drawn));
        EXPECT_EQ(Organizer().DataToFromDisk.CurrentVehicleIdentity, drawn);
        // Read back before another frame runs, so the save must have happened inside Buy() itself.
        EXPECT_EQ(Stored().VehiclesIdentitySeq[drawn], 1) << "saved at once";
        Frames(2);
    }
    EXPECT_EQ(prefs().GetInt("Money", -1), 0) << "a free vehicle costs nothing";
}

// Starts the twelve-vehicle yard on a hand-made file with five entries. The stored entries must
// survive, seven must be appended from the scene, and prices must be replaced by the gallery's.
TEST_F(YardOrganizer, AFileWrittenWithTheFiveTrucksKeepsItsEntriesAndGainsTheMachines) {
    // What a player of the release before the machines has on disk: the five trucks, the
    // truck and the pickup owned, the pickup driven away, a price the file still holds.
    persist::OwnedVehiclesData old;
    old.VehiclesIdentitySeq = {1, 0, 1, 0, 0};
    old.CarOrDualMach = {0, 0, 0, 0, 0};
    // The pickup, entry 2, stands at x 3, z -70, away from its start at 0, -88. A start that used
    // the bay in place of the stored pose would therefore show.
    old.AllVehiclesPosX = {-16, -8, 3, 8, 16};
    old.AllVehiclesPosY = {0, 0, 0, 0, 0};
    old.AllVehiclesPosZ = {-88, -88, -70, -88, -88};
    old.AllVehiclesRotX = old.AllVehiclesRotY = old.AllVehiclesRotZ = {0, 0, 0, 0, 0};
    old.AllVehiclesStartPosX = {-16, -8, 0, 8, 16};
    old.AllVehiclesStartPosY = {0, 0, 0, 0, 0};
    old.AllVehiclesStartPosZ = {-88, -88, -88, -88, -88};
    old.AllVehiclesStartRotX = old.AllVehiclesStartRotY = old.AllVehiclesStartRotZ = {0, 0, 0, 0, 0};
    old.CurrentVehicleIdentity = 2;
    // Only 111 and 222 differ from the gallery's prices, which is why exactly two problem lines
    // are expected at the end.
    old.VehiclePrices = {0, 111, 222, 30000, 60000};
    std::string error;
    ASSERT_TRUE(persist::OwnedVehiclesFile::Save(data / "VehiclesDetails.dat", old, &error)) << error;
    {
        // Written and saved before Run(), which loads the preferences. A stored list version of 1,
        // lower than the yard's 3, is what makes the list grow.
        Preferences p(data / Preferences::kFileName);
        p.SetInt("FreeMode", 0);
        p.SetInt("VehiclesAddVer", 1);
        p.SetInt("StartPosVer", 1);
        ASSERT_TRUE(p.Save());
    }
    Run();
    Frames(2);

    persist::OwnedVehiclesData now = Stored();
    EXPECT_EQ(prefs().GetInt("VehiclesAddVer", 0), 3) << "the shipped yard's list version";
    // The file has grown from 703 + 60 * 5 = 1003 bytes to 1423.
    EXPECT_EQ(fs::file_size(data / "VehiclesDetails.dat"), 703u + 60 * kYard);
    EXPECT_EQ(now.VehiclesIdentitySeq, (std::vector<int32_t>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Kind 0 is a vehicle without an arm, 1 has a single-joint arm and 2 a multi-joint one. The
    // five old entries keep their 0, and the rest come from the yard.
    EXPECT_EQ(now.CarOrDualMach, (std::vector<int32_t>{0, 0, 0, 0, 0, 2, 1, 2, 2, 1, 1, 0}))
        << "crane truck, excavator and wheel loader MDM; forklift, recovery and dumper trucks SDM; the mixer plain";
    EXPECT_EQ(now.VehiclePrices, kPrices) << "every price is the gallery's, never the file's";
    EXPECT_EQ(now.CurrentVehicleIdentity, 2);
    EXPECT_FLOAT_EQ(now.AllVehiclesStartPosX[5], -24) << "the crane truck starts in MachineBay5";
    EXPECT_FLOAT_EQ(now.AllVehiclesStartPosX[6], 24) << "the forklift in MachineBay6";
    EXPECT_FLOAT_EQ(now.AllVehiclesStartPosX[10], 40) << "the dumper truck in MachineBay10";
    EXPECT_FLOAT_EQ(now.AllVehiclesPosX[1], -8);
    EXPECT_TRUE(Active("Pickup")) << "the stored driven vehicle is driven";
    EXPECT_NEAR(Object("Pickup").transform().position().z, -70, 0.5f) << "where it was left";
    // Entries 5 to 11 are the added ones; none is owned yet, so each must show its buy button and
    // its parked copy.
    for (int machine = 5; machine < kYard; ++machine) {
        EXPECT_TRUE(Organizer().BuyButtons[machine]->activeSelf()) << machine << " is for sale";
        EXPECT_TRUE(Organizer().AllFakeVehiclesGO[machine]->activeSelf()) << machine << " stands in its bay";
    }
    EXPECT_FALSE(Active("TutorialMenu"));
    ASSERT_EQ(problems.size(), 2u) << "the two prices the file held, each replaced with a word";
    EXPECT_NE(problems[0].find("stored price 111 of vehicle 1 is not its gallery price 20000"), std::string::npos);
    EXPECT_NE(problems[1].find("stored price 222 of vehicle 2 is not its gallery price 15000"), std::string::npos);
}

// The same growth from a later list version, 2 to 3, where a single entry is added and the driven
// vehicle is itself a machine.
TEST_F(YardOrganizer, AFileWrittenWithTheMachinesKeepsItsEntriesAndGainsTheCementMixer) {
    // What a player of the release before the cement mixer has on disk: the eleven vehicles
    // of list version 2, the truck and the crane truck owned, the crane truck driven away.
    const int was = 11;
    persist::OwnedVehiclesData old;
    old.VehiclesIdentitySeq = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    old.CarOrDualMach = {0, 0, 0, 0, 0, 2, 1, 2, 2, 1, 1};
    // Entry 5, the crane truck, is stored at x -20, z -60, while its start is -24, -88, so the
    // position check below can tell the two apart.
    old.AllVehiclesPosX = {-16, -8, 0, 8, 16, -20, 24, -32, 32, -40, 40};
    old.AllVehiclesPosY.assign(was, 0);
    old.AllVehiclesPosZ = {-88, -88, -88, -88, -88, -60, -88, -88, -88, -88, -88};
    old.AllVehiclesRotX.assign(was, 0);
    old.AllVehiclesRotY.assign(was, 0);
    old.AllVehiclesRotZ.assign(was, 0);
    old.AllVehiclesStartPosX = {-16, -8, 0, 8, 16, -24, 24, -32, 32, -40, 40};
    old.AllVehiclesStartPosY.assign(was, 0);
    old.AllVehiclesStartPosZ.assign(was, -88);
    old.AllVehiclesStartRotX = old.AllVehiclesStartRotY = old.AllVehiclesStartRotZ = old.AllVehiclesRotX;
    old.CurrentVehicleIdentity = 5;
    // These equal the gallery's prices entry by entry, so no replacement is logged and the list of
    // problems must stay empty.
    old.VehiclePrices = {0, 20000, 15000, 30000, 60000, 45000, 25000, 55000, 40000, 35000, 50000};
    std::string error;
    ASSERT_TRUE(persist::OwnedVehiclesFile::Save(data / "VehiclesDetails.dat", old, &error)) << error;
    {
        Preferences p(data / Preferences::kFileName);
        p.SetInt("FreeMode", 0);
        p.SetInt("VehiclesAddVer", 2);
        ASSERT_TRUE(p.Save());
    }
    Run();
    Frames(2);

    persist::OwnedVehiclesData now = Stored();
    EXPECT_EQ(prefs().GetInt("VehiclesAddVer", 0), 3);
    EXPECT_EQ(fs::file_size(data / "VehiclesDetails.dat"), 703u + 60 * kYard);
    EXPECT_EQ(now.VehiclesIdentitySeq, (std::vector<int32_t>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0})) << "owned entries kept";
    EXPECT_EQ(now.CarOrDualMach[kCementMixer], 0) << "the mixer is a plain vehicle";
    EXPECT_EQ(now.VehiclePrices, kPrices);
    EXPECT_EQ(now.CurrentVehicleIdentity, 5);
    EXPECT_FLOAT_EQ(now.AllVehiclesStartPosX[kCementMixer], -48) << "the mixer starts in MachineBay11";
    EXPECT_TRUE(Active("CraneTruckMDM")) << "the stored driven vehicle is driven";
    EXPECT_NEAR(Object("CraneTruckMDM").transform().position().z, -60, 0.5f) << "where it was left";
    EXPECT_TRUE(Organizer().BuyButtons[kCementMixer]->activeSelf()) << "the mixer is for sale";
    EXPECT_TRUE(Organizer().AllFakeVehiclesGO[kCementMixer]->activeSelf()) << "and stands in its bay";
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Three starts on one folder: the first writes the bays, the second takes over a moved bay, and
// the third must ignore another move because StartPosVer is already stored.
TEST_F(YardOrganizer, TheSecondStartCorrectsTheStartPositionsOnce) {
    FirstStartPastTheTutorial();
    Run();
    // The correction runs only while the stored list version is 1, the one a first start
    // writes: a yard whose list has not grown since.
    Organizer().VehiclesAdditionVersion = 1;
    Organizer().AllVehiclesStartPos[3] = {9, 0, -86};  // this release moved the van's bay
    Frames(2);
    EXPECT_EQ(prefs().GetInt("StartPosVer", 0), 1);
    EXPECT_FLOAT_EQ(Stored().AllVehiclesStartPosX[3], 9);
    EXPECT_FLOAT_EQ(Stored().AllVehiclesStartPosZ[3], -86);
    EXPECT_FLOAT_EQ(Stored().AllVehiclesStartRotY[3], 0) << "rotations unchanged";

    Run();
    Organizer().VehiclesAdditionVersion = 1;
    // A position unlike the corrected one: a second correction would store x 1 where 9 is
    // expected.
    Organizer().AllVehiclesStartPos[3] = {1, 0, 1};
    Frames(2);
    EXPECT_FLOAT_EQ(Stored().AllVehiclesStartPosX[3], 9) << "the correction runs once per version";
}

// A torn, empty or missing owned-vehicles file beside good preferences: the last good copy
// brings back what was bought (the money was charged), and every fallback says so.
TEST_F(YardOrganizer, ALostFileComesBackFromItsLastGoodCopyAndEveryFallbackIsLogged) {
    // Each kind of damage runs twice, with the .bak copy and without it, eight runs in all, each
    // on an emptied folder.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> damage;
        // Whether a .bad-1 file must appear. A missing file leaves nothing to set aside.
        bool setAside;
    } damages[] = {
        {"torn", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, true},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }, true},
        {"garbage", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc) << "not a vehicles file"; }, true},
        {"missing", [](const fs::path& f) { fs::remove(f); }, false},
    };
    for (const auto& damage : damages) {
        for (bool withCopy : {true, false}) {
            SCOPED_TRACE(std::string(damage.what) + (withCopy ? ", with its copy" : ", without a copy"));
            fs::remove_all(data);
            fs::create_directories(data);
            FirstStartPastTheTutorial();
            prefs().SetInt("Money", 50000);
            OpenGallery();
            ShowGalleryEntry(1);
            Tap("BuyButton1");
            Tap("ConfirmBuyButton");
            // The run must be over before the file is damaged, or its own saving could write over
            // the damage.
            Quit();
            ASSERT_TRUE(fs::exists(data / "VehiclesDetails.dat.bak"));
            damage.damage(data / "VehiclesDetails.dat");
            if (!withCopy) fs::remove(data / "VehiclesDetails.dat.bak");
            // Drops the lines of the first run, so the checks on front() and back() see only what
            // the restart logged.
            problems.clear();
            Run();
            Frames(2);
            EXPECT_EQ(fs::exists(data / "VehiclesDetails.dat.bad-1"), damage.setAside) << "kept aside, never overwritten unread";
            // With the copy the purchase survives. Without it the list starts over, and vehicle 1
            // is for sale again.
            EXPECT_EQ(Organizer().Owns(1), withCopy) << "the bought vehicle";
            EXPECT_EQ(Stored().VehiclesIdentitySeq[1], withCopy ? 1 : 0) << "put back in place at once";
            // The balance lives in the preferences, which stay whole, so 50000 - 20000 = 30000
            // holds in both runs, whether the vehicle came back or not.
            EXPECT_EQ(prefs().GetInt("Money", -1), 30000);
            EXPECT_FALSE(Active("TutorialMenu")) << "the tutorial was seen already";
            EXPECT_TRUE(Active("FreeDriveTask"));
            ASSERT_FALSE(problems.empty()) << "a fallback without a word";
            EXPECT_NE(problems.front().find("VehiclesDetails.dat"), std::string::npos) << problems.front();
            if (withCopy) {
                EXPECT_NE(problems.back().find("the last good copy"), std::string::npos) << problems.back();
            }
            // Quits here because the next pass empties the folder, and a world still alive would
            // save its preferences there afterwards.
            Quit();
        }
    }
}

// Nothing in the owned-vehicles file is trusted beyond what it alone can know: prices are the
// gallery's, kinds the vehicles' own, values outside their range make the file damaged, and
// a longer list than the yard is cut with a word.
TEST_F(YardOrganizer, ValuesInTheFileAreCheckedNotTrusted) {
    // Each case edits one good record. The first three are put right in place with a line in the
    // log; the last two make the whole file count as damaged, so it is set aside.
    const struct {
        const char* what;
        std::function<void(persist::OwnedVehiclesData&)> edit;
        const char* logged;   ///< in the first problem line
        bool setAside;        ///< the file is damaged: kept as .bad-1, the yard starts over
    } cases[] = {
        {"a stored price of -2^31", [](persist::OwnedVehiclesData& d) { d.VehiclePrices[1] = INT32_MIN; },
         "stored price -2147483648 of vehicle 1 is not its gallery price 20000", false},
        {"a plain truck stored as a multi-joint machine", [](persist::OwnedVehiclesData& d) { d.CarOrDualMach[0] = 2; },
         "stored kind 2 of Truck is not its kind 0", false},
        {"60000 vehicles listed", [](persist::OwnedVehiclesData& d) {
             // All 15 lists grow together, three of integers and twelve of floats. Their lengths
             // still agree, and the number of vehicles is the only thing wrong with the file.
             for (auto* ints : {&d.VehiclesIdentitySeq, &d.CarOrDualMach, &d.VehiclePrices}) ints->resize(60000);
             for (auto* f : {&d.AllVehiclesPosX, &d.AllVehiclesPosY, &d.AllVehiclesPosZ, &d.AllVehiclesRotX,
                             &d.AllVehiclesRotY, &d.AllVehiclesRotZ, &d.AllVehiclesStartPosX, &d.AllVehiclesStartPosY,
                             &d.AllVehiclesStartPosZ, &d.AllVehiclesStartRotX, &d.AllVehiclesStartRotY,
                             &d.AllVehiclesStartRotZ})
                 f->resize(60000);
         }, "lists 60000 vehicles, the yard has 12; the entries beyond are dropped", false},
        {"an owned flag of 7", [](persist::OwnedVehiclesData& d) { d.VehiclesIdentitySeq[3] = 7; },
         "entry 3 of member VehiclesIdentitySeq is 7, outside 0..1", true},
        {"a vehicle kind of 5", [](persist::OwnedVehiclesData& d) { d.CarOrDualMach[4] = 5; },
         "entry 4 of member CarOrDualMach is 5, outside 0..2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::create_directories(data);
        FirstStartPastTheTutorial();
        Quit();
        // Works without a running world, since Stored() reads straight from the data folder. It
        // must come after Quit(), so the edit starts from the final state on disk.
        persist::OwnedVehiclesData d = Stored();
        c.edit(d);
        // Written as a damaged file would be: the game's own writer refuses such values.
        auto bytes = persist::NrbfWriter::Encode(persist::OwnedVehiclesFile::ToRecord(d));
        // The bytes go to disk through WriteBytes, past the checks in OwnedVehiclesFile::Save, so
        // that the loader is what meets the bad value.
        ASSERT_TRUE(bytes);
        WriteBytes(data / "VehiclesDetails.dat", bytes.value());
        problems.clear();
        Run();
        Frames(2);
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find(c.logged), std::string::npos) << problems.front();
        // Tells the two outcomes apart: a value corrected in place leaves no .bad-1 file, one
        // outside its range does.
        EXPECT_EQ(fs::exists(data / "VehiclesDetails.dat.bad-1"), c.setAside);
        for (const std::string& line : problems)
            EXPECT_EQ(line.find("no arm controller"), std::string::npos) << "acted on a kind from the file: " << line;
        // What is saved back holds only good values.
        Quit();
        // Read after Quit(), so it shows what the corrected run left on disk and not only what it
        // held in memory.
        persist::OwnedVehiclesData saved = Stored();
        EXPECT_EQ(saved.VehiclePrices, kPrices);
        EXPECT_EQ(saved.VehiclesIdentitySeq.size(), static_cast<size_t>(kYard));
        EXPECT_EQ(saved.CarOrDualMach[0], 0);
        // A purchase charges the gallery's price.
        Run();
        Frames(2);
        // Vehicle 1 costs 20000 in the gallery, so 30000 must remain. In the first case a charge
        // by the file's -2147483648 could not give that.
        prefs().SetInt("Money", 50000);
        OpenGallery();
        ShowGalleryEntry(1);
        Tap("BuyButton1");
        Tap("ConfirmBuyButton");
        EXPECT_EQ(prefs().GetInt("Money", -1), 30000);
        Quit();
    }
}

// Covers both ways a vehicle gets its place: the stored pose at a new start, and the bay after a
// reset, which must then replace the stored pose.
TEST_F(YardOrganizer, TheDrivenVehicleIsFoundWhereItWasLeftAndResetPutsItBack) {
    FirstStartPastTheTutorial();
    const Vector3 bay = Object("Truck").transform().position();
    auto pedal = world->screenPointOf(Object("GasPedal"));
    ASSERT_TRUE(pedal);
    world->input().TouchBegan(1, *pedal);
    // Three seconds of gas and then two without it, with no braking, carry the truck well past the
    // 5 m that the test needs.
    Frames(180);
    world->input().TouchEnded(1, *pedal);
    Frames(120);
    // Measured just before Run(), whose Quit() steps one more frame before the world ends; the
    // half metre allowed below leaves room for a little rolling.
    const Vector3 left = Object("Truck").transform().position();
    ASSERT_GT((left - bay).magnitude(), 5) << "the truck drove away";

    Run();
    Frames(2);
    EXPECT_LT((Object("Truck").transform().position() - left).magnitude(), 0.5f);
    Tap("PauseButton");
    Tap("ResetPositionButton");
    EXPECT_FALSE(Active("PauseMenu")) << "the reset closes the pause menu";
    EXPECT_LT((Object("Truck").transform().position() - bay).magnitude(), 0.5f);
    Frames(2);
    Quit();
    // Checked in the file after the run has ended, since a reset that moved only the object in the
    // scene would be lost at the next start.
    EXPECT_NEAR(Stored().AllVehiclesPosZ[0], bay.z, 0.5f) << "the reset pose is the one kept";
}

} // namespace
} // namespace gw::freemodetest
