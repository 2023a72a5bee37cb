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
class PlayerCarFuel6;
class TextMesh;

/// The out-of-fuel pop-up: a full tank for RefillCost money, or for a rewarded video.
/// The charge is made without a balance test, as every refill is.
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

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

    void AssignValues(PlayerCarFuel6* carfuelscript);
    void WaitAndDoWork();
    void Free2();
    VideoReward reward() const override { return VideoReward::CarFuel; }
    void PayReward() override { Free2(); }
};

} // namespace gw
