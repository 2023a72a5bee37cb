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
class PlayerCar6;
class PlayerCarFuel6;
class TextMesh;

/// The pump menu: fills the tank for four money per missing unit or for a rewarded video;
/// closing it starts the vehicle again without a charge. Without an ad network the video
/// button is hidden, and a player who cannot pay, with less than the emergency amount in
/// the tank, is offered an emergency refuel instead (FreeFuelOffer.h).
class BuyFuelMenuPump6 : public Component, public LatestInstance<BuyFuelMenuPump6>, public VideoRewardPayer {
    GW_COMPONENT(BuyFuelMenuPump6)
public:
    int RefillCost = 0;  ///< money
    TextMesh* RefillCostTxt = nullptr;
    Camera* ControlsCam = nullptr;
    PlayerCar6* PlayerCarScript = nullptr;
    PlayerCarFuel6* PlayerCarFuelScript = nullptr;
    Collider* BuyButtonColl = nullptr;
    Animation* BuyButtAnimation = nullptr;
    Collider* CloseButtonColl = nullptr;
    Animation* CloseButtAnimation = nullptr;
    Collider* FreeFullColl = nullptr;
    Collider* EmergencyFuelColl = nullptr;  ///< the free emergency-refuel button (no ad network)
    Animation* EmergencyFuelAnimation = nullptr;
    float EmergencyFuelUnits = 12;      ///< fuel units the emergency refuel leaves in the tank
    bool CloseThis = false;             ///< the pending delayed action is a close
    PauseMenuBase* MoneyScript = nullptr;  ///< the sibling "PauseMenu", when first started

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

    void AssignValues(int refilcost, PlayerCar6* carscript, PlayerCarFuel6* carfuelscript);
    void WaitAndDoWork();
    /// The video button's reward: a free fill.
    void add();
    /// The channel bridge's reward: a fill that is charged.
    void FreeADD();
    /// The emergency button's action: the tank topped up to EmergencyFuelUnits, free.
    void EmergencyRefuel();
    VideoReward reward() const override { return VideoReward::PumpFill; }
    void PayReward() override { FreeADD(); }

private:
    bool Press(Collider& hit);
    void Pending(Animation* press, bool close);
    bool Busy() const;  ///< a button's action waits for its press animation

    FreeFuelOffer offer_ = FreeFuelOffer::Nothing;  ///< what the free button offers while shown
};

} // namespace gw
