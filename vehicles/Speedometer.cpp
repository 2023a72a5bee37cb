#include "vehicles/Speedometer.h"

#include <cmath>
#include <string>

#include "core/MenuKit.h"
#include "platform/render/TextMesh.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

GW_REGISTER(Speedometer) { type.Field("Car", &Speedometer::Car); }

int Speedometer::WholeKmh(float metresPerSecond) {
    return static_cast<int>(std::lround(std::fabs(metresPerSecond) * 3.6f));
}

void Speedometer::OnEnable() {
    text_ = sceneObject().GetComponent<TextMesh>();
    Show(true);
}

void Speedometer::OnUpdate() { Show(false); }

void Speedometer::Show(bool always) {
    const int kmh = Car ? WholeKmh(Car->CarSpeed) : 0;
    if (!always && kmh == shown_) return;
    shown_ = kmh;
    // A few digits fit the string's own buffer: no allocation even on a change.
    MenuKit::SetText(text_, std::to_string(kmh));
}

} // namespace gw
