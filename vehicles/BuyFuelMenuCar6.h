#pragma once
#include "core/LatestInstance.h"
#include "core/VideoReward.h"
#include "vehicles/FreeFuelOffer.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Animation;
class Camera;
class Collider;
class PauseMenuBase;
class PlayerCarFuel6;
class TextMesh;

/// The out-of-fuel pop-up: a full tank for RefillCost money, or for a rewarded video.
/// The charge is made without a balance test, as every refill is. Without an ad network the
/// video button is hidden, and a player who cannot pay is offered an emergency refuel
/// instead (FreeFuelOffer.h).
class BuyFuelMenuCar6 : public Component, public LatestInstance<BuyFuelMenuCar6>, public VideoRewardPayer {
    GW_COMPONENT(BuyFuelMenuCar6)
public:
    Camera* ControlsCam = nullptr;
    TextMesh* RefillCostTxt = nullptr;
    int RefillCost = 500;  ///< money
    PlayerCarFuel6* PlayerCarFuelScript = nullptr;
    Collider* BuyButtonColl = nullptr;
    Animation* BuyButtAnimation = nullptr;
    PauseMenuBase* MoneyScript = nullptr;  ///< the sibling "PauseMenu", when first started
    Collider* FreeFull = nullptr;       ///< the free-refill video button
    Collider* EmergencyFuelColl = nullptr;  ///< the free emergency-refuel button (no ad network)
    Animation* EmergencyFuelAnimation = nullptr;
    float EmergencyFuelUnits = 12;      ///< fuel units the emergency refuel leaves in the tank

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

    void AssignValues(PlayerCarFuel6* carfuelscript);
    void WaitAndDoWork();
    void Free2();
    /// The emergency button's action: the tank topped up to EmergencyFuelUnits, free.
    void EmergencyRefuel();
    VideoReward reward() const override { return VideoReward::CarFuel; }
    void PayReward() override { Free2(); }

private:
    bool Busy() const;  ///< a button's action waits for its press animation
    FreeFuelOffer offer_ = FreeFuelOffer::Nothing;  ///< what the free button offers while shown
};

} // namespace gw
