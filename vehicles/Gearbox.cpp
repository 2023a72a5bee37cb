/*
 * Picks a gear by testing what engine speed each ratio would give at the present wheel speed.
 */
#include "vehicles/Gearbox.h"

#include <algorithm>

namespace gw {

int Gearbox::Choose(float engineRPM, float wheelRPM, const std::vector<float>& ratios, int currentGear, float maxRPM,
                    float minRPM) {
    int gears = std::min(static_cast<int>(ratios.size()), kGears);
    if (engineRPM >= maxRPM) {
        // With ratios 4, 2, 1, maxRPM 3000 and wheelRPM 1000, gear 0 would give 4000 and gear 1
        // gives 2000, so 1 is returned.
        for (int i = 0; i < gears; ++i)
            if (wheelRPM * ratios[static_cast<size_t>(i)] < maxRPM) return i;
    } else if (engineRPM <= minRPM) {
        for (int i = gears - 1; i >= 0; --i)
            if (wheelRPM * ratios[static_cast<size_t>(i)] > minRPM) return i;
    }
    return currentGear;
}

float Gearbox::Ratio(const std::vector<float>& ratios, int gear) {
    return gear >= 0 && gear < static_cast<int>(ratios.size()) ? ratios[static_cast<size_t>(gear)] : 1.0f;
}

} // namespace gw
