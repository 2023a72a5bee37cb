#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;

/// Draws a small control at least about a fingertip wide, by the screen's physical size: the
/// front end tells the fingertip in the screen's pixels (Input::fingertipPixels, 48 CSS pixels
/// in the web page), and a control whose face is drawn narrower than `share` of it on its
/// smaller side grows, about its centre, until it is not. On a desktop screen, or in a
/// browser on one, the controls are larger than that and keep the layout's size; headless
/// and the desktop window tell no fingertip, so nothing grows.
///
/// What grows is the control's face and its box collider, not its transform: its labels and
/// whatever hangs from it (the balance under the pause button) keep their size and place,
/// and its press animation its scale. Worked out again when the screen or the fingertip
/// changes, and when the control is switched on.
class FingertipSize : public Component {
    GW_COMPONENT(FingertipSize)
public:
    float share = 44.0f / 48.0f;  ///< of the fingertip: the smallest side drawn

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void ValidateLevelData() const override;

    /// The factor a face drawn `sidePixels` on its smaller side grows by for a fingertip of
    /// `fingertipPixels`: 1 when it is large enough or there is no fingertip.
    static float GrowthFor(float sidePixels, float fingertipPixels, float share);

private:
    Vector3 authoredScale_ = Vector3::one();  ///< the layout's own scale
    Vector3 authoredFace_, authoredBox_;      ///< the layout's own sizes of face and collider
    float grownBy_ = 1;
    float fingertip_ = -1;
    int screenWidth_ = 0, screenHeight_ = 0;
    const Camera* camera_ = nullptr;
};

} // namespace gw
