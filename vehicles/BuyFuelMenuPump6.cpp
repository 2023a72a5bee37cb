/*
 * Runs a fuel menu that offers a purchase, a close button and one free option, for a car and price
 * passed in through AssignValues. Those values need to be in place before the menu is enabled,
 * because OnEnable reads them for the price text and the free offer. Buy and close share one
 * delayed call, told apart by CloseThis; the emergency refuel has its own, and the video pays
 * through a callback. Each finished action deactivates the menu's object.
 */
#include "vehicles/BuyFuelMenuPump6.h"

#include "ads/KRVGlobal.h"
#include "core/MenuKit.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/CalledByName.h"
#include "vehicles/BuyFuelPumpButt6.h"
#include "vehicles/PlayerCar6.h"
#include "vehicles/PlayerCarFuel6.h"

namespace gw {

GW_REGISTER(BuyFuelMenuPump6) {
    type.Field("RefillCost", &BuyFuelMenuPump6::RefillCost)
        .Field("RefillCostTxt", &BuyFuelMenuPump6::RefillCostTxt)
        .Field("ControlsCam", &BuyFuelMenuPump6::ControlsCam)
        .Field("PlayerCarScript", &BuyFuelMenuPump6::PlayerCarScript)
        .Field("PlayerCarFuelScript", &BuyFuelMenuPump6::PlayerCarFuelScript)
        .Field("BuyButtonColl", &BuyFuelMenuPump6::BuyButtonColl)
        .Field("BuyButtAnimation", &BuyFuelMenuPump6::BuyButtAnimation)
        .Field("CloseButtonColl", &BuyFuelMenuPump6::CloseButtonColl)
        .Field("CloseButtAnimation", &BuyFuelMenuPump6::CloseButtAnimation)
        .Field("FreeFullColl", &BuyFuelMenuPump6::FreeFullColl)
        .Field("EmergencyFuelColl", &BuyFuelMenuPump6::EmergencyFuelColl)
        .Field("EmergencyFuelAnimation", &BuyFuelMenuPump6::EmergencyFuelAnimation)
        .Field("EmergencyFuelUnits", &BuyFuelMenuPump6::EmergencyFuelUnits)
        .Method("WaitAndDoWork", &BuyFuelMenuPump6::WaitAndDoWork)
        .Method("add", &BuyFuelMenuPump6::add)
        .Method("FreeADD", &BuyFuelMenuPump6::FreeADD)
        .Method("EmergencyRefuel", &BuyFuelMenuPump6::EmergencyRefuel);
}

void BuyFuelMenuPump6::OnCreate() { BecomeLatest(*this); }

void BuyFuelMenuPump6::OnStart() { MoneyScript = MenuKit::FindPauseMenu(sceneObject()); }

void BuyFuelMenuPump6::OnEnable() {
    MenuKit::SetText(RefillCostTxt, std::to_string(RefillCost));
    // The offer depends on the fuel still in the tank; with no fuel script assigned the tank
    // counts as empty.
    const float left = PlayerCarFuelScript ? PlayerCarFuelScript->RemainingFuel : 0;
    offer_ = FreeFuel::OfferFor(world(), RefillCost, left, EmergencyFuelUnits);
    FreeFuel::ShowOffer(offer_, FreeFullColl ? &FreeFullColl->sceneObject() : nullptr,
                        EmergencyFuelColl ? &EmergencyFuelColl->sceneObject() : nullptr);
}

void BuyFuelMenuPump6::OnUpdate() {
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) { return Press(hit); });
}

// Returns true when the press is used up by this menu and false when it matches no active button.
// A press on the video button counts as used even when no video is on offer.
bool BuyFuelMenuPump6::Press(Collider& hit) {
    if (&hit == BuyButtonColl) {
        Pending(BuyButtAnimation, false);
    } else if (&hit == CloseButtonColl) {
        Pending(CloseButtAnimation, true);
    } else if (&hit == EmergencyFuelColl && offer_ == FreeFuelOffer::Emergency) {
        // Uses its own delayed call and so leaves CloseThis alone.
        if (!Busy()) CallLater(GW_METHOD(BuyFuelMenuPump6, EmergencyRefuel), MenuKit::PlayPress(EmergencyFuelAnimation));
    } else if (&hit == FreeFullColl) {
        // Without an ad network no video is shown, so none is paid for.
        if (offer_ != FreeFuelOffer::Video) return true;
        // The menu is looked up again when the video pays, and nothing happens if instance() gives
        // null by then.
        KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("video", [] {
            if (BuyFuelMenuPump6* menu = instance()) menu->add();
        });
    } else {
        return false;
    }
    return true;
}

void BuyFuelMenuPump6::Pending(Animation* press, bool close) {
    // One action per press animation: a second tap while it plays neither charges twice nor
    // turns a purchase into a close.
    if (Busy()) return;
    // WaitAndDoWork takes no argument, so the choice travels in this flag. Setting it ahead of the
    // Busy() test would let a late tap on close rewrite a purchase already waiting.
    CloseThis = close;
    CallLater(GW_METHOD(BuyFuelMenuPump6, WaitAndDoWork), MenuKit::PlayPress(press));
}

bool BuyFuelMenuPump6::Busy() const {
    return IsCallPending(GW_METHOD(BuyFuelMenuPump6, WaitAndDoWork)) ||
           IsCallPending(GW_METHOD(BuyFuelMenuPump6, EmergencyRefuel));
}

// Here refilcost is a number of fuel units, not money: 30 gives a RefillCost of 30 times
// kPricePerUnit. The price text is not redrawn until the next OnEnable.
void BuyFuelMenuPump6::AssignValues(int refilcost, PlayerCar6* carscript, PlayerCarFuel6* carfuelscript) {
    PlayerCarScript = carscript;
    PlayerCarFuelScript = carfuelscript;
    RefillCost = refilcost * BuyFuelPumpButt6::kPricePerUnit;
}

void BuyFuelMenuPump6::WaitAndDoWork() {
    if (CloseThis) {
        if (PlayerCarScript) PlayerCarScript->StartTheVehicle(false);
        // Puts the flag back to its resting value, so a call that does not come through Pending()
        // is taken as a purchase.
        CloseThis = false;
    } else {
        if (PlayerCarFuelScript) PlayerCarFuelScript->RefuelNow();
        MenuKit::Charge(world(), MoneyScript, RefillCost);
    }
    sceneObject().SetActive(false);
}

// Pays out the video: a full refill with no charge.
void BuyFuelMenuPump6::add() {
    if (PlayerCarFuelScript) PlayerCarFuelScript->RefuelNow();
    sceneObject().SetActive(false);
}

// Tops up to a level instead of adding to it: with EmergencyFuelUnits at 12, a tank holding 7
// gains 5. StartTheVehicle is called here only when there is no fuel script to top up.
void BuyFuelMenuPump6::EmergencyRefuel() {
    if (PlayerCarFuelScript) PlayerCarFuelScript->TopUpTo(EmergencyFuelUnits);
    else if (PlayerCarScript) PlayerCarScript->StartTheVehicle(false);
    sceneObject().SetActive(false);
}

// Unlike add(), this takes RefillCost as well, and it acts at once with no press animation or
// Busy() test.
void BuyFuelMenuPump6::FreeADD() {
    if (PlayerCarFuelScript) PlayerCarFuelScript->RefuelNow();
    MenuKit::Charge(world(), MoneyScript, RefillCost);
    sceneObject().SetActive(false);
}

} // namespace gw
