#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class Collider;
class MainCamera6;
class PlayerCar6;
class ParticleEffect;
class Transform;

/// The cement truck's two buttons. The selection button slides between two markers (the
/// component object's second and third children): at the boom marker the boom pump is
/// chosen, at the tray marker the tray chute, and the chase camera looks at that pump's
/// target. The pour button (third child of the component's parent) starts or stops the
/// chosen pump's stream; the other stream is left as it is. The boom stands folded upright
/// over the turret (its stowed turns) and unfolds to its working turns only while its stream
/// pours, so that a parked or driven mixer reaches over nothing beside it.
class CementTruckPump6 : public Component {
    GW_COMPONENT(CementTruckPump6)
public:
    static constexpr int kBoom = 0, kTray = 1;

    Camera* ControlsCam = nullptr;
    Transform* SelectPumpButt = nullptr;        ///< child 0, linked at start
    Collider* SelectPumpButtColl = nullptr;
    Vector3 SelectPumpButtBoomPos;              ///< child 1's world position at start
    Vector3 SelectPumpButtTrayPos;              ///< child 2's world position at start
    Collider* PourCementButtColl = nullptr;     ///< on the parent's child 2, linked at start
    ParticleEffect* CementPumpBoom = nullptr;
    ParticleEffect* CementPumpTray = nullptr;
    MainCamera6* MainCamScript = nullptr;
    Transform* MainCamTargetBoomT = nullptr;
    Transform* MainCamTargetTrayT = nullptr;
    Transform* PumpBoom = nullptr;     ///< the boom's first section's joint on the turret
    Transform* PumpBoomTip = nullptr;  ///< the joint between its two sections
    Vector3 BoomWorkTurn{-20, 90, 0};  ///< local Euler angles while the boom pours
    Vector3 TipWorkTurn{40, 0, 0};
    Vector3 BoomStowTurn{-88, 0, 0};   ///< and otherwise
    Vector3 TipStowTurn{165, 0, 0};
    int ActivePump = kBoom;

    void OnStart() override;
    void OnUpdate() override;
    /// While a stream pours the mixer holds still (PlayerCar6::WorkBrake), unless driven.
    void OnPhysicsStep() override;
    void OnDisable() override;
    void ValidateLevelData() const override;

    /// Moves the selection to the other pump.
    void SelectPump();
    /// Starts or stops the chosen pump's stream.
    void PourCement();
    /// Either stream pours.
    bool Pouring() const;

private:
    PlayerCar6* mixer_ = nullptr;  ///< the vehicle of the pump's rig, found at start
    bool ButtonAt(const Vector3& marker) const;
    void Select(const Vector3& marker, int pump, Transform* cameraTarget);
    /// The boom unfolded while its stream pours, folded otherwise.
    void PoseBoom();
    bool boomUnfolded_ = false;
};

} // namespace gw
