#pragma once
#include "core/LatestInstance.h"
#include "core/VideoReward.h"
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
/// closing it starts the vehicle again without a charge.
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
    VideoReward reward() const override { return VideoReward::PumpFill; }
    void PayReward() override { FreeADD(); }

private:
    bool Press(Collider& hit);
    void Pending(Animation* press, bool close);
};

} // namespace gw
