#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class PlayerCar6;
class TextMesh;

/// The driven vehicle's speed on the driving screen, in whole km/h on the 3D text of its
/// object, so the player can hold a speed a briefing asks for. The text is rebuilt only when
/// the shown number changes, so a steady frame costs no string.
class Speedometer : public Component {
    GW_COMPONENT(Speedometer)
public:
    PlayerCar6* Car = nullptr;  ///< the vehicle whose speed is shown

    /// Whole km/h for a speed in metres per second, rounded to the nearest.
    static int WholeKmh(float metresPerSecond);

    void OnEnable() override;
    void OnUpdate() override;

private:
    void Show(bool always);

    TextMesh* text_ = nullptr;
    int shown_ = 0;
};

} // namespace gw
