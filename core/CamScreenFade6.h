#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Renderer;

/// A full-screen cover that fades from opaque to clear when a scene starts, then switches
/// its own object off.
class CamScreenFade6 : public Component {
    GW_COMPONENT(CamScreenFade6)
public:
    float fadeSpeed = 0.3f;               ///< alpha removed per second
    Renderer* ThisRenderer = nullptr; ///< the cover whose material colour fades

    void OnEnable() override;
    /// Kept for level data and calls by name; it has no effect.
    void FadeToBlack() {}

private:
    Routine FadeToClear();
};

} // namespace gw
