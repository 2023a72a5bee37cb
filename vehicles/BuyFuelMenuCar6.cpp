/*
 * Refills a car from a pop-up by purchase, video or emergency top-up, then hides the pop-up.
 * Enabling it writes the price and picks the free offer, which is kept in offer_ so that presses
 * are judged by what was shown. The buy and emergency buttons do their work in a delayed call
 * after the press animation, while the video button hands the ad code a callback.
 */
#include "vehicles/BuyFuelMenuCar6.h"

#include "ads/KRVGlobal.h"
#include "core/MenuKit.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/CalledByName.h"
#include "vehicles/PlayerCarFuel6.h"

namespace gw {

GW_REGISTER(BuyFuelMenuCar6) {
    type.Field("ControlsCam", &BuyFuelMenuCar6::ControlsCam)
        .Field("RefillCostTxt", &BuyFuelMenuCar6::RefillCostTxt)
        .Field("RefillCost", &BuyFuelMenuCar6::RefillCost)
        .Field("PlayerCarFuelScript", &BuyFuelMenuCar6::PlayerCarFuelScript)
        .Field("BuyButtonColl", &BuyFuelMenuCar6::BuyButtonColl)
        .Field("BuyButtAnimation", &BuyFuelMenuCar6::BuyButtAnimation)
        .Field("FreeFull", &BuyFuelMenuCar6::FreeFull)
        .Field("EmergencyFuelColl", &BuyFuelMenuCar6::EmergencyFuelColl)
        .Field("EmergencyFuelAnimation", &BuyFuelMenuCar6::EmergencyFuelAnimation)
        .Field("EmergencyFuelUnits", &BuyFuelMenuCar6::EmergencyFuelUnits)
        .Method("WaitAndDoWork", &BuyFuelMenuCar6::WaitAndDoWork)
        .Method("Free2", &BuyFuelMenuCar6::Free2)
        .Method("EmergencyRefuel", &BuyFuelMenuCar6::EmergencyRefuel);
}

// The video callback in OnUpdate finds its menu through instance(), so this has to run before a
// video can pay out.
void BuyFuelMenuCar6::OnCreate() { BecomeLatest(*this); }

void BuyFuelMenuCar6::OnStart() { MoneyScript = MenuKit::FindPauseMenu(sceneObject()); }

void BuyFuelMenuCar6::OnEnable() {
    MenuKit::SetText(RefillCostTxt, std::to_string(RefillCost));
    KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("full");
    // The pop-up opens on an empty tank.
    offer_ = FreeFuel::OfferFor(world(), RefillCost, 0, EmergencyFuelUnits);
    // Either button may be unassigned; null then stands in for its object, as taking sceneObject()
    // of a null collider would be undefined behaviour.
    FreeFuel::ShowOffer(offer_, FreeFull ? &FreeFull->sceneObject() : nullptr,
                        EmergencyFuelColl ? &EmergencyFuelColl->sceneObject() : nullptr);
}

void BuyFuelMenuCar6::OnUpdate() {
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) {
        if (&hit == BuyButtonColl) {
            // One refill per press animation: a second tap while it plays (on either button)
            // charges nothing.
            if (!Busy()) CallLater(GW_METHOD(BuyFuelMenuCar6, WaitAndDoWork), MenuKit::PlayPress(BuyButtAnimation));
            return true;
        }
        // With another offer in force the test fails and the press falls through to the final
        // return false.
        if (&hit == EmergencyFuelColl && offer_ == FreeFuelOffer::Emergency) {
            if (!Busy()) CallLater(GW_METHOD(BuyFuelMenuCar6, EmergencyRefuel), MenuKit::PlayPress(EmergencyFuelAnimation));
            return true;
        }
        // Without an ad network no video is shown, so none is paid for.
        if (&hit == FreeFull && offer_ == FreeFuelOffer::Video) {
            // The lambda captures nothing and looks the menu up when the video pays. A captured
            // this could dangle if the menu were destroyed in the meantime.
            KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("video", [] {
                if (BuyFuelMenuCar6* menu = instance()) menu->Free2();
            });
            return true;
        }
        return false;
    });
}

// Checks both delayed calls, so a pending purchase blocks the emergency refuel and the other way
// round.
bool BuyFuelMenuCar6::Busy() const {
    return IsCallPending(GW_METHOD(BuyFuelMenuCar6, WaitAndDoWork)) ||
           IsCallPending(GW_METHOD(BuyFuelMenuCar6, EmergencyRefuel));
}

void BuyFuelMenuCar6::AssignValues(PlayerCarFuel6* carfuelscript) { PlayerCarFuelScript = carfuelscript; }

void BuyFuelMenuCar6::WaitAndDoWork() {
    if (PlayerCarFuelScript) PlayerCarFuelScript->RefuelNow();
    MenuKit::Charge(world(), MoneyScript, RefillCost);
    sceneObject().SetActive(false);
}

// Sets a level to reach and makes no charge: with the default of 12, an empty tank ends at 12
// units.
void BuyFuelMenuCar6::EmergencyRefuel() {
    if (PlayerCarFuelScript) PlayerCarFuelScript->TopUpTo(EmergencyFuelUnits);
    sceneObject().SetActive(false);
}

// Shared by the video callback and PayReward(), so both give the same full refill without a
// charge.
void BuyFuelMenuCar6::Free2() {
    if (PlayerCarFuelScript) PlayerCarFuelScript->RefuelNow();
    sceneObject().SetActive(false);
}

} // namespace gw
