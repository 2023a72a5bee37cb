#pragma once
#include "platform/scene/Component.h"

namespace gw {

/// The required-vehicles menu of a career level as the free-mode organizer sees it: the menu
/// that started a purchase hears whether it went through. The menu itself lives in shell/,
/// beside the levels menu it loads the level through.
class RequiredVehiclesMenuBase : public Component {
public:
    /// True once the purchase was confirmed and paid, false when the confirm or reject menu
    /// was closed without buying.
    virtual void VehiclePurchaseDone(bool BoughtVehicle) = 0;
};

} // namespace gw
