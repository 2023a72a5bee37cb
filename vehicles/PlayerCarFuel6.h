#pragma once
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "core/VideoReward.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class BuyFuelMenuCar6;
class Camera;
class PlayerCar6;

/// The fuel gauge of a vehicle: burns fuel by the straight-line distance the vehicle moves
/// while it runs, shows what is left on five bars (the last one pulses), stops the vehicle
/// and opens the out-of-fuel pop-up when the tank is empty.
///
/// The distance since the last refill is kept in the preferences under the vehicle name's
/// first five characters + "TD", so fuel carries over between levels and launches (and
/// vehicles whose names share those characters share it).
class PlayerCarFuel6 : public Component, public VideoRewardPayer {
    GW_COMPONENT(PlayerCarFuel6)
public:
    static constexpr int kBars = 5;

    Camera* ControlsCam = nullptr;             ///< kept for level data
    Transform* ThisVehicle = nullptr;          ///< own transform, at creation
    PlayerCar6* PlayerCarScript = nullptr;
    PlayerCarFuel6* PlayerCarFuelScript = nullptr;  ///< handed to the out-of-fuel pop-up
    SceneObject* FuelConsumptionSymbol = nullptr;    ///< the gauge, shown while the vehicle runs
    std::vector<SceneObject*> FuelConsumptionBars;   ///< bar 0 (lowest, with an animator) to bar 4
    bool LastBarBlinking = false;              ///< the last-bar pulse runs
    SceneObject* BuyFuelMenuCar = nullptr;
    BuyFuelMenuCar6* BuyFuelMenuCarScript = nullptr;
    Vector3 LastPosition;                      ///< position at the previous physics step
    float TravelledDistance = 0;               ///< world units since the last refill
    float RemainingFuel = 50;                  ///< fuel units
    int FuelConsumptionRate = 65;              ///< world units of travel per fuel unit
    float FuelTankCapacity = 50;               ///< fuel units in a full tank
    bool StopOperating = true;                 ///< no consumption while set
    std::string NameToSave;                    ///< key prefix: the vehicle name's first five characters

    void ValidateLevelData() const override;
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnDisable() override;

    void CheckFuelLevel();
    void SaveFuelLevel();
    void RefuelNow();
    /// Fills the tank up to `units` (never takes fuel away) and starts the vehicle, as a
    /// refill does: the emergency refuel of a player who cannot pay.
    void TopUpTo(float units);
    VideoReward reward() const override { return VideoReward::Refuel; }
    void PayReward() override { RefuelNow(); }
    void FuelTankEmpty();
    void SetFuelBars();

    /// The fuel preference key of this vehicle.
    std::string DistanceKey() const { return NameToSave + "TD"; }

private:
    bool BarOn(int bar) const;
    void ShowBars(int highestOn);
    void UpdateBars();
    void StartLastBarPulse();
    Routine LastBarActive();
    void StopLastBarPulse();
    float FuelLeft() const;
};

} // namespace gw
