#pragma once
#include "platform/scene/World.h"

namespace gw {

class SceneObject;

/// What the free button of a fuel menu offers.
///
/// With an ad network a rewarded video fills the tank. Without one (the channel NONE) no
/// video can be shown, so the menu pays nothing for one; instead a player who cannot pay the
/// refill, and whose tank holds less than the emergency amount, may take that much fuel for
/// free: enough to reach a pump or finish the drive, never a full tank.
enum class FreeFuelOffer {
    Nothing,    ///< both free buttons hidden
    Video,      ///< the video button: a full tank once the video is watched
    Emergency,  ///< the emergency button: the tank topped up to the emergency amount
};

struct FreeFuel {
    /// Fuel units an emergency refuel leaves in the tank (two of the five bars).
    static constexpr float kEmergencyUnits = 12;

    /// The offer for a refill costing `price` with `fuelLeft` units in the tank.
    static FreeFuelOffer OfferFor(World& world, int price, float fuelLeft, float emergencyUnits);
    /// Shows the button of `offer` and hides the other (either may be absent).
    static void ShowOffer(FreeFuelOffer offer, SceneObject* videoButton, SceneObject* emergencyButton);
};

} // namespace gw
