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
        .Method("WaitAndDoWork", &BuyFuelMenuCar6::WaitAndDoWork)
        .Method("Free2", &BuyFuelMenuCar6::Free2);
}

void BuyFuelMenuCar6::OnCreate() { BecomeLatest(*this); }

void BuyFuelMenuCar6::OnStart() { MoneyScript = MenuKit::FindPauseMenu(sceneObject()); }

void BuyFuelMenuCar6::OnEnable() {
    MenuKit::SetText(RefillCostTxt, std::to_string(RefillCost));
    KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("full");
}

void BuyFuelMenuCar6::OnUpdate() {
    MenuKit::ForEachPress(world(), ControlsCam, [this](Collider& hit) {
        if (&hit == BuyButtonColl) {
            // One refill per press animation: a second tap while it plays charges nothing.
            if (const char* work = GW_METHOD(BuyFuelMenuCar6, WaitAndDoWork); !IsCallPending(work))
                CallLater(work, MenuKit::PlayPress(BuyButtAnimation));
            return true;
        }
        if (&hit == FreeFull) {
            KRVGlobal::StartAds(KRVType::Channel::NONE).CallAds("video", [] {
                if (BuyFuelMenuCar6* menu = instance()) menu->Free2();
            });
            return true;
        }
        return false;
    });
}

void BuyFuelMenuCar6::AssignValues(PlayerCarFuel6* carfuelscript) { PlayerCarFuelScript = carfuelscript; }

void BuyFuelMenuCar6::WaitAndDoWork() {
    if (PlayerCarFuelScript) PlayerCarFuelScript->RefuelNow();
    MenuKit::Charge(world(), MoneyScript, RefillCost);
    sceneObject().SetActive(false);
}

void BuyFuelMenuCar6::Free2() {
    if (PlayerCarFuelScript) PlayerCarFuelScript->RefuelNow();
    sceneObject().SetActive(false);
}

} // namespace gw
