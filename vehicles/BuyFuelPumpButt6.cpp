/*
 * Turns a press on the pump button into an open fuel menu. AssignValues hands the refill amount
 * and the vehicle on to the menu beforehand; OnUpdate then looks for a press and schedules
 * WaitAndDoWork behind the button's animation. That delayed call stops the vehicle and swaps this
 * button for the menu.
 */
#include "vehicles/BuyFuelPumpButt6.h"

#include "ads/KRVGlobal.h"
#include "core/MenuKit.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/CalledByName.h"
#include "vehicles/BuyFuelMenuPump6.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(BuyFuelPumpButt6) {
    type.Field("ControlsCam", &BuyFuelPumpButt6::ControlsCam)
        .Field("BuyFuelMenuPump", &BuyFuelPumpButt6::BuyFuelMenuPump)
        .Field("BuyFuelMenuPumpScript", &BuyFuelPumpButt6::BuyFuelMenuPumpScript)
        .Field("ThisButtColl", &BuyFuelPumpButt6::ThisButtColl)
        .Field("ThisButtAnimation", &BuyFuelPumpButt6::ThisButtAnimation)
        .Field("PlayerCarScript", &BuyFuelPumpButt6::PlayerCarScript)
        .Method("WaitAndDoWork", &BuyFuelPumpButt6::WaitAndDoWork);
}

void BuyFuelPumpButt6::OnCreate() { BecomeLatest(*this); }

void BuyFuelPumpButt6::OnUpdate() {
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) {
        const char* work = GW_METHOD(BuyFuelPumpButt6, WaitAndDoWork);
        // While the delayed call is pending another press is ignored, so a double tap neither
        // replays the animation nor asks for a second ad.
        if (&hit != ThisButtColl || IsCallPending(work)) return false;
        CallLater(work, MenuKit::PlayPress(ThisButtAnimation));
        KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("full");
        return true;
    });
}

void BuyFuelPumpButt6::AssignValues(int refilcost, PlayerCar6* carscript, PlayerCarFuel6* carfuelscript) {
    PlayerCarScript = carscript;
    if (BuyFuelMenuPumpScript) BuyFuelMenuPumpScript->AssignValues(refilcost, carscript, carfuelscript);
}

void BuyFuelPumpButt6::WaitAndDoWork() {
    if (PlayerCarScript) PlayerCarScript->StopTheVehicle(false);
    MenuKit::Show(BuyFuelMenuPump, true);
    // With its object inactive, the button takes no presses behind the open menu.
    sceneObject().SetActive(false);
}

} // namespace gw
