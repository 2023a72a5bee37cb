#pragma once
#include "core/LatestInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Animation;
class BuyFuelMenuPump6;
class Camera;
class Collider;
class PlayerCar6;
class PlayerCarFuel6;

/// The pump offer button, shown by the vehicle while it stands in a pump zone. A press stops
/// the vehicle (engine still running) and opens the pump menu.
class BuyFuelPumpButt6 : public Component, public LatestInstance<BuyFuelPumpButt6> {
    GW_COMPONENT(BuyFuelPumpButt6)
public:
    static constexpr int kPricePerUnit = 4;  ///< money per fuel unit

    Camera* ControlsCam = nullptr;
    SceneObject* BuyFuelMenuPump = nullptr;
    BuyFuelMenuPump6* BuyFuelMenuPumpScript = nullptr;
    Collider* ThisButtColl = nullptr;
    Animation* ThisButtAnimation = nullptr;
    PlayerCar6* PlayerCarScript = nullptr;

    void OnCreate() override;
    void OnUpdate() override;

    /// `refilcost` is the fuel units missing (50 − the whole part of what is left); the pump
    /// menu's price is four money per unit.
    void AssignValues(int refilcost, PlayerCar6* carscript, PlayerCarFuel6* carfuelscript);
    void WaitAndDoWork();
};

} // namespace gw
