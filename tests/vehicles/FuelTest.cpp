// Fuel burnt by distance, the five bars, the empty tank, and the pump and out-of-fuel menus
// with their prices.
#include <gtest/gtest.h>

#include "../career/CareerFixture.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/TextMesh.h"
#include "ads/KRVVantuAdManager.h"
#include "shell/PauseMenu6.h"
#include "vehicles/BuyFuelMenuCar6.h"
#include "vehicles/BuyFuelMenuPump6.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/BuyFuelPumpButt6.h"
#include "vehicles/PlayerCar6.h"
#include "vehicles/PlayerCarFuel6.h"

namespace gw::careertest {
namespace {

class Fuel : public CareerWorld {
protected:
    /// A vehicle named `name` with its gauge, pop-up, pump button and pump menu; the bars
    /// start as `barsOn` says (level data), the vehicle switched off until Run().
    void Build(const std::string& name = "Truck", int barsOn = 5) {
        SceneObject& ui = Make("UI");
        pauseMenu = &Make("PauseMenu", &ui, false).AddComponent<PauseMenu6>();
        gauge = &Make("FuelGauge", &ui, false);
        for (int i = 0; i < PlayerCarFuel6::kBars; ++i) bars.push_back(&Make("Bar" + std::to_string(i), gauge, i < barsOn));
        bars[0]->AddComponent<Animator>();
        SceneObject& popupObject = Make("OutOfFuel", &ui, false);
        popup = &popupObject.AddComponent<BuyFuelMenuCar6>();
        popup->ControlsCam = &ControlsCamera();
        SceneObject& buy = Button("BuyFull", &popupObject, 0, 0);
        popup->BuyButtonColl = buy.GetComponent<Collider>();
        popup->BuyButtAnimation = &buy.AddComponent<Animation>();
        popup->BuyButtAnimation->preset = "press";
        popup->RefillCostTxt = &Make("Cost", &popupObject).AddComponent<TextMesh>();
        popup->FreeFull = Button("PopupVideo", &popupObject, 1, 0).GetComponent<Collider>();
        popup->EmergencyFuelColl = Button("PopupEmergency", &popupObject, 1, -1).GetComponent<Collider>();
        SceneObject& pumpMenuObject = Make("PumpMenu", &ui, false);
        pumpMenu = &pumpMenuObject.AddComponent<BuyFuelMenuPump6>();
        pumpMenu->ControlsCam = &ControlsCamera();
        pumpMenu->BuyButtonColl = Button("PumpBuy", &pumpMenuObject, -1, 0).GetComponent<Collider>();
        pumpMenu->CloseButtonColl = Button("PumpClose", &pumpMenuObject, 1, 0).GetComponent<Collider>();
        pumpMenu->FreeFullColl = Button("PumpVideo", &pumpMenuObject, 0, 1).GetComponent<Collider>();
        pumpMenu->EmergencyFuelColl = Button("PumpEmergency", &pumpMenuObject, 0, -1).GetComponent<Collider>();
        SceneObject& pumpButtonObject = Button("PumpButton", &ui, 3, 3);
        pumpButtonObject.SetActive(false);
        pumpButton = &pumpButtonObject.AddComponent<BuyFuelPumpButt6>();
        pumpButton->ControlsCam = &ControlsCamera();
        pumpButton->ThisButtColl = pumpButtonObject.GetComponent<Collider>();
        pumpButton->BuyFuelMenuPump = &pumpMenuObject;
        pumpButton->BuyFuelMenuPumpScript = pumpMenu;

        vehicle = &Make(name, nullptr, false);
        car = &vehicle->AddComponent<PlayerCar6>();
        fuel = &vehicle->AddComponent<PlayerCarFuel6>();
        car->FuelConsumptionSymbol = gauge;
        car->BuyFuelMenuPumpButt = &pumpButtonObject;
        car->BuyFuelMenuPumpButtScript = pumpButton;
        fuel->PlayerCarScript = car;
        fuel->PlayerCarFuelScript = fuel;
        fuel->FuelConsumptionSymbol = gauge;
        fuel->FuelConsumptionBars = bars;
        fuel->BuyFuelMenuCar = &popupObject;
        fuel->BuyFuelMenuCarScript = popup;
    }
    void Run() {
        vehicle->SetActive(true);
        car->StartTheVehicle(false);
        Frames(1);
    }
    /// Moves the vehicle by `d` and runs one physics step.
    void Drive(Vector3 d) {
        vehicle->transform().setPosition(vehicle->transform().position() + d);
        Frames(1);
    }
    std::vector<int> Lit() const {
        std::vector<int> on;
        for (int i = 0; i < static_cast<int>(bars.size()); ++i)
            if (bars[i]->activeSelf()) on.push_back(i);
        return on;
    }

    PauseMenu6* pauseMenu = nullptr;
    SceneObject* gauge = nullptr;
    std::vector<SceneObject*> bars;
    BuyFuelMenuCar6* popup = nullptr;
    BuyFuelMenuPump6* pumpMenu = nullptr;
    BuyFuelPumpButt6* pumpButton = nullptr;
    SceneObject* vehicle = nullptr;
    PlayerCar6* car = nullptr;
    PlayerCarFuel6* fuel = nullptr;
};

TEST_F(Fuel, WithoutAStoredDistanceTheTankIsFullAndTheBarsKeepTheirState) {
    // Three bars do not match a full tank on purpose: had the start recomputed them, all five
    // would be lit.
    Build("Truck", 3);
    Run();
    EXPECT_FLOAT_EQ(fuel->RemainingFuel, 50);
    EXPECT_TRUE(gauge->activeSelf());
    EXPECT_FALSE(fuel->StopOperating);
    EXPECT_EQ(Lit(), (std::vector<int>{0, 1, 2})) << "as the level data left them";
}

TEST_F(Fuel, DistanceIsCountedInAStraightLine) {
    Build();
    Run();
    Drive({3, 0, 4});
    // Both moves are 5 long (3-4-5, then 5 back), which makes 10, although the vehicle ends only
    // about 3.2 from its start.
    Drive({0, 0, -5});
    EXPECT_FLOAT_EQ(fuel->TravelledDistance, 10);
    EXPECT_FLOAT_EQ(fuel->RemainingFuel, 50 - 10.0f / 65);
}

TEST_F(Fuel, DistanceCarriesOverToAnotherLevelAndShowsOnTheBars) {
    Build("Truck1");
    Run();
    fuel->TravelledDistance = 1000;
    // The stop writes the distance to the preferences, which is how it reaches the next world.
    car->StopTheVehicle(true);
    EXPECT_FLOAT_EQ(prefs().GetFloat("TruckTD", -1), 1000) << "saved at the stop under the first five characters";
    EXPECT_FALSE(gauge->activeSelf());

    NewWorld("Other");
    // Drops the pointers to the previous world's bars; otherwise Build() would add the new five
    // after them.
    bars.clear();
    Build("Truck2");  // shares the key: same first five characters
    Run();
    EXPECT_NEAR(fuel->RemainingFuel, 34.6, 0.05) << "50 - 1000 / 65";
    // With 34.6 left, below 40 but above 30, only the top bar is out.
    EXPECT_EQ(Lit(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Fuel, MovingWhileStoppedConsumesNothing) {
    Build();
    Run();
    Drive({0, 0, 100});
    car->StopTheVehicle(true);
    // This jump must not be charged after the restart either: 100 before the stop and 1 after it
    // give 101.
    Drive({0, 0, 500});
    car->StartTheVehicle(false);
    Drive({0, 0, 1});
    EXPECT_FLOAT_EQ(fuel->TravelledDistance, 101);
}

TEST_F(Fuel, BarsGoOutOnlyInsideTheirBandBoundsExcluded) {
    Build();
    Run();
    Drive({0, 0, 650});  // exactly 40 left
    EXPECT_EQ(Lit(), (std::vector<int>{0, 1, 2, 3, 4}));
    // 650 / 65 burns exactly 10 and leaves 40, which is still outside the band; one more unit of
    // distance leaves about 39.98 and puts bar 4 out.
    Drive({0, 0, 1});
    EXPECT_EQ(Lit(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Fuel, TheBarsMatchTheFuelLeftOnBothSidesOfEveryBandBound) {
    // Bar b (b >= 1) is lit while at least 10 b units are left, bar 0 while any fuel is
    // left: an amount exactly on a bound lies in the band above it, never in none.
    struct Row {
        float distance;  ///< world units travelled; 650 each band, 65 a unit
        int lit;         ///< bars lit (the lowest ones)
    };
    const Row rows[] = {
        {649, 5}, {650, 5}, {651, 4},       // 40 units left
        {1299, 4}, {1300, 4}, {1301, 3},    // 30
        {1949, 3}, {1950, 3}, {1951, 2},    // 20
        {2599, 2}, {2600, 2}, {2601, 1},    // 10
        {3249, 1}, {3250, 0},               // 0: empty
    };
    auto litBars = [](int n) {
        std::vector<int> on;
        for (int i = 0; i < n; ++i) on.push_back(i);
        return on;
    };
    for (const Row& r : rows) {
        // Read back from the stored distance at a start.
        NewWorld();
        bars.clear();
        Build();
        prefs().SetFloat("TruckTD", r.distance);
        Run();
        EXPECT_EQ(Lit(), litBars(r.lit)) << "started at " << r.distance;
        EXPECT_EQ(popup->sceneObject().activeSelf(), r.lit == 0) << "started at " << r.distance;
        // Burnt while driving, from five units above the row's bound with its bars lit.
        NewWorld("Other");
        bars.clear();
        const float start = std::max(0.0f, r.distance - 325);
        Build();
        prefs().SetFloat("TruckTD", start);
        Run();
        Drive({0, 0, r.distance - start});
        ASSERT_FLOAT_EQ(fuel->TravelledDistance, r.distance);
        Frames(1);  // a bar per step: the pulse, if any, starts in the next one
        EXPECT_EQ(Lit(), litBars(r.lit)) << "driven to " << r.distance;
        EXPECT_EQ(car->StopOperating, r.lit == 0) << "driven to " << r.distance;
    }
}

TEST_F(Fuel, AStoredDistanceOnABandBoundStillLetsTheBarsGoOut) {
    // 30 units left exactly, then the amounts a drive of Level1 passes through.
    Build();
    prefs().SetFloat("TruckTD", 1300);
    Run();
    EXPECT_EQ(Lit(), (std::vector<int>{0, 1, 2, 3}));
    struct Row {
        float left;
        std::vector<int> lit;
    };
    const Row rows[] = {{29.4f, {0, 1, 2}}, {16.8f, {0, 1}}, {9.4f, {0}}, {1.95f, {0}}};
    for (const Row& r : rows) {
        Drive({0, 0, (fuel->RemainingFuel - r.left) * 65});
        EXPECT_EQ(Lit(), r.lit) << r.left << " left";
    }
    EXPECT_TRUE(fuel->LastBarBlinking) << "the last bar pulses";
}

TEST_F(Fuel, LastBarPulsesUntilItGoesOut) {
    Build("Truck", 1);
    prefs().SetFloat("TruckTD", 45 * 65);  // 5 units left: one bar
    Run();
    Frames(30);
    EXPECT_TRUE(fuel->LastBarBlinking);
    // The Animator is off while the script scales the bar itself, and comes back on when the
    // pulsing ends.
    EXPECT_FALSE(bars[0]->GetComponent<Animator>()->enabled());
    EXPECT_LT(bars[0]->transform().localScale().x, 1) << "scaled by the triangle wave";
    // Switching the bar off by hand ends the pulse, which must also restore the full scale.
    bars[0]->SetActive(false);
    Frames(2);
    EXPECT_FALSE(fuel->LastBarBlinking);
    EXPECT_TRUE(bars[0]->GetComponent<Animator>()->enabled());
    EXPECT_EQ(bars[0]->transform().localScale(), Vector3::one());
}

TEST_F(Fuel, ReachingExactlyZeroInOneStepStopsTheVehicleAndOffersARefill) {
    Build("Truck", 1);
    prefs().SetFloat("TruckTD", 49 * 65);  // 1 unit left
    Run();
    Drive({0, 0, 65});
    EXPECT_FLOAT_EQ(fuel->RemainingFuel, 0);
    EXPECT_TRUE(car->StopOperating);
    EXPECT_TRUE(popup->sceneObject().activeSelf());
    EXPECT_EQ(popup->PlayerCarFuelScript, fuel);
    EXPECT_FLOAT_EQ(prefs().GetFloat("TruckTD", -1), 50 * 65) << "the distance is saved";
    EXPECT_EQ(Lit(), std::vector<int>{});
    Drive({0, 0, 65});
    EXPECT_FLOAT_EQ(fuel->TravelledDistance, 50 * 65) << "nothing more is burnt";
}

TEST_F(Fuel, JumpPastSeveralBandsStillEmptiesTheTank) {
    Build();
    Run();
    Drive({0, 0, 4000});
    EXPECT_TRUE(car->StopOperating);
    EXPECT_TRUE(popup->sceneObject().activeSelf());
    EXPECT_EQ(Lit(), std::vector<int>{});
}

TEST_F(Fuel, StartingOnAnEmptyTankKeepsTheVehicleStopped) {
    Build();
    prefs().SetFloat("TruckTD", 4000);
    Run();
    EXPECT_TRUE(car->StopOperating);
    EXPECT_TRUE(popup->sceneObject().activeSelf());
}

TEST_F(Fuel, OutOfFuelPopupSellsAFullTankForItsPriceWithoutABalanceTest) {
    Build();
    prefs().SetFloat("TruckTD", 4000);
    prefs().SetInt("Money", 100);
    Run();
    EXPECT_EQ(popup->RefillCostTxt->text, "500");
    SceneObject& buy = *world->Find("BuyFull");
    Tap(buy);
    Tap(buy);  // a second tap while the press animation plays charges nothing
    Seconds(0.5f);
    EXPECT_EQ(prefs().GetInt("Money", 0), -400);
    EXPECT_FLOAT_EQ(prefs().GetFloat("TruckTD", -1), 0);
    EXPECT_FLOAT_EQ(fuel->RemainingFuel, 50);
    EXPECT_FALSE(car->StopOperating) << "a refill always starts the vehicle";
    EXPECT_FALSE(popup->sceneObject().activeSelf());
    EXPECT_EQ(Lit(), (std::vector<int>{0, 1, 2, 3, 4}));
}

class Pump : public Fuel {
protected:
    /// Drives into a pump zone with `left` fuel units in the tank.
    void EnterPump(float left) {
        Build();
        prefs().SetFloat("TruckTD", (50 - left) * 65);
        prefs().SetInt("Money", 1000);
        Run();
        SceneObject& zone = Make("PumpZone");
        zone.setTag("Fuel");
        car->OnTriggerEntered(zone.AddComponent<BoxCollider>());
    }
};

TEST_F(Pump, OffersTheMissingWholeUnitsAtFourMoneyEach) {
    EnterPump(12.6f);
    EXPECT_TRUE(pumpButton->sceneObject().activeSelf());
    EXPECT_EQ(pumpMenu->RefillCost, 4 * (50 - 12)) << "38 units";
    Tap(*world->Find("PumpButton"));
    Seconds(0.5f);
    EXPECT_TRUE(car->StopOperating);
    EXPECT_TRUE(pumpMenu->sceneObject().activeSelf());
    EXPECT_EQ(pumpMenu->RefillCostTxt, nullptr);
    EXPECT_FALSE(pumpButton->sceneObject().activeSelf());
    Tap(*world->Find("PumpBuy"));
    Seconds(0.5f);
    EXPECT_EQ(prefs().GetInt("Money", 0), 1000 - 152);
    EXPECT_FLOAT_EQ(fuel->RemainingFuel, 50);
    EXPECT_FALSE(car->StopOperating);
    EXPECT_FALSE(pumpMenu->sceneObject().activeSelf());
}

TEST_F(Pump, ClosingTheMenuRestartsTheVehicleWithoutACharge) {
    EnterPump(12.6f);
    Tap(*world->Find("PumpButton"));
    Seconds(0.5f);
    Tap(*world->Find("PumpClose"));
    Seconds(0.5f);
    EXPECT_EQ(prefs().GetInt("Money", 0), 1000);
    EXPECT_FALSE(car->StopOperating);
    EXPECT_NEAR(fuel->RemainingFuel, 12.6, 0.01) << "no fuel either";
    EXPECT_FALSE(pumpMenu->sceneObject().activeSelf());
}

TEST_F(Pump, TheButtonWaitsForTheVehicleToSlowDownAndStaysWhileItIsSlow) {
    EnterPump(30);
    auto& body = car->sceneObject().AddComponent<RigidBody>();
    body.useGravity = false;
    car->ThisRigidBody = &body;
    body.setVelocity({0, 0, 12});  // driving through at town speed
    Frames(1);
    EXPECT_FALSE(pumpButton->sceneObject().activeSelf());
    body.setVelocity({0, 0, 4});
    Frames(1);
    EXPECT_TRUE(pumpButton->sceneObject().activeSelf());
    Seconds(3);
    EXPECT_TRUE(pumpButton->sceneObject().activeSelf()) << "offered for as long as the vehicle is there";
}

TEST_F(Pump, LeavingTheZoneHidesTheButton) {
    EnterPump(30);
    car->OnTriggerExited(*world->Find("PumpZone")->GetComponent<Collider>());
    EXPECT_FALSE(pumpButton->sceneObject().activeSelf());
}

// ---- the free buttons, with and without an ad network ------------------------------------

TEST_F(Pump, FreeFuelIsAVideoOnAnAdNetworkAndAnEmergencyTopUpForThePlayerWhoCannotPayWithout) {
    // Both menus, on the channel NONE (no video can be shown) and on a channel with ads, for a
    // player who can and who cannot pay. A tap on each free button that may be there, then
    // what the player got.
    struct Row {
        bool pump;          // the pump menu at 3.5 units left, else the out-of-fuel pop-up
        bool adNetwork;     // the ad manager runs on OPPO, else NONE
        int money;
        bool videoShown, emergencyShown;
        float fuelAfter;    // fuel units after both taps (and their press animations)
        bool running;       // the vehicle runs again
    };
    const Row rows[] = {
        // The pump's fill costs 4 x 47 = 188; the pop-up's 500.
        {true, false, 1000, false, false, 3.5f, false},
        {true, false, 100, false, true, 12, true},
        {true, true, 100, true, false, 3.5f, false},  // the video is asked for, not yet watched
        {false, false, 1000, false, false, 0, false},
        {false, false, 499, false, true, 12, true},
        {false, false, -20, false, true, 12, true},
        {false, true, 0, true, false, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.pump ? "pump" : "out-of-fuel pop-up") + (r.adNetwork ? ", ad network" : ", no ads") +
                     ", money " + std::to_string(r.money));
        NewWorld();
        bars.clear();
        controls = nullptr;
        SceneObject& ads = Make("AdManager", nullptr, false);
        ads.AddComponent<KRVAdManager::KRVVantuAdManager>().channel =
            r.adNetwork ? KRVType::Channel::OPPO : KRVType::Channel::NONE;
        ads.SetActive(true);
        SceneObject* menu = nullptr;
        if (r.pump) {
            EnterPump(3.5f);
            prefs().SetInt("Money", r.money);
            Tap(*world->Find("PumpButton"));
            Seconds(0.5f);
            menu = &pumpMenu->sceneObject();
        } else {
            Build();
            prefs().SetFloat("TruckTD", 50 * 65);  // an empty tank
            prefs().SetInt("Money", r.money);
            Run();
            menu = &popup->sceneObject();
        }
        ASSERT_TRUE(menu->activeSelf());
        SceneObject& video = (r.pump ? pumpMenu->FreeFullColl : popup->FreeFull)->sceneObject();
        SceneObject& emergency = (r.pump ? pumpMenu->EmergencyFuelColl : popup->EmergencyFuelColl)->sceneObject();
        EXPECT_EQ(video.activeSelf(), r.videoShown);
        EXPECT_EQ(emergency.activeSelf(), r.emergencyShown);
        // A hidden button cannot be tapped; show both to prove that the one not offered pays
        // nothing either.
        const bool emergencyOffered = emergency.activeSelf();
        video.SetActive(true);
        emergency.SetActive(true);
        Tap(video);
        if (!emergencyOffered) Tap(emergency);
        Seconds(0.5f);
        if (emergencyOffered) {
            Tap(emergency);
            Seconds(0.5f);
        }
        EXPECT_NEAR(fuel->RemainingFuel, r.fuelAfter, 0.01);
        EXPECT_EQ(!car->StopOperating, r.running);
        EXPECT_EQ(menu->activeSelf(), !r.running) << "a refuel closes the menu";
        EXPECT_EQ(prefs().GetInt("Money", 0), r.money) << "free buttons take no money";
        if (r.running) {
            EXPECT_EQ(Lit(), (std::vector<int>{0, 1})) << "two bars for the emergency fuel";
            EXPECT_NEAR(prefs().GetFloat("TruckTD", -1), (50 - 12) * 65, 0.5) << "stored, as any refill is";
        }
    }
}

TEST_F(Fuel, AnEmergencyTopUpNeverTakesFuelAway) {
    Build();
    prefs().SetFloat("TruckTD", (50 - 30) * 65);
    Run();
    fuel->TopUpTo(12);
    EXPECT_NEAR(fuel->RemainingFuel, 30, 0.01);
    EXPECT_FALSE(car->StopOperating);
}

} // namespace
} // namespace gw::careertest
