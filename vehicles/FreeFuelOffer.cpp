#include "vehicles/FreeFuelOffer.h"

#include "ads/KRVGlobal.h"
#include "core/MenuKit.h"
#include "core/MoneyLedger.h"
#include "core/PrefKeys.h"

namespace gw {

FreeFuelOffer FreeFuel::OfferFor(World& world, int price, float fuelLeft, float emergencyUnits) {
    if (KRVGlobal::VideosShown()) return FreeFuelOffer::Video;
    // The balance is read with the ledger's own default, as the charge would read it.
    const bool cannotPay = MoneyLedger::Balance(world.prefs(), PrefValues::StartingBalance) < price;
    return cannotPay && fuelLeft < emergencyUnits ? FreeFuelOffer::Emergency : FreeFuelOffer::Nothing;
}

void FreeFuel::ShowOffer(FreeFuelOffer offer, SceneObject* videoButton, SceneObject* emergencyButton) {
    MenuKit::Show(videoButton, offer == FreeFuelOffer::Video);
    MenuKit::Show(emergencyButton, offer == FreeFuelOffer::Emergency);
}

} // namespace gw
