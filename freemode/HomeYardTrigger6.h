#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Collider;

/// The yard's volume: while the player's vehicle (tagged "Vehicle") is inside, the parking
/// symbols (the trigger's children) turn to face the main camera. One vehicle leaving clears
/// the flag even when another is still inside.
class HomeYardTrigger6 : public Component {
    GW_COMPONENT(HomeYardTrigger6)
public:
    /// A symbol nearer the camera than this (metres) is hidden while the symbols face it:
    /// a camera that follows a vehicle out of its bay, or works a machine's arm in the
    /// bay, passes right behind that bay's symbol, which would fill the view.
    static constexpr float kHiddenWithin = 10.0f;

    std::vector<Transform*> FakeVehicleSymbols;  ///< every child, taken when created
    Transform* MainCameraT = nullptr;
    bool PlayerIsNearBy = false;

    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

private:
    void ShowAllSymbols();
};

} // namespace gw
