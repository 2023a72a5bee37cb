#pragma once
#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Camera;
class Renderer;
class World;

/// A panel that covers the controls while it is open (a task's briefing, a pop-up, the pause
/// menu, a purchase dialog). The interface draws in layers of panel order: every interface
/// camera draws what lies under no panel (order 0) first, then, over a cleared depth buffer,
/// each higher order in turn, so a panel and everything inside it lie on top of every
/// control of a lower order whatever their depths. The controls' hit test keeps to the same
/// order: under a panel's rectangle (its own renderer's, on screen) only colliders of its
/// order or higher take touches.
///
/// An object's order is the highest `order` of the enabled panels on it and its parents;
/// one inside no panel has order 0.
class ModalPanel : public Component {
    GW_COMPONENT(ModalPanel)
public:
    int order = 1;  ///< above 0; a higher order lies on top of a lower one

    void OnEnable() override;
    void OnDisable() override;
    void ValidateLevelData() const override;

    /// The order the object draws and takes touches at.
    static int OrderOf(const SceneObject& object);
    /// The highest order of the open panels whose rectangle holds the screen point, 0 if none.
    static int CoverAt(World& world, Vector2 screenPoint);
    /// Where the panel's own renderer is on screen (pixels from the bottom-left), through
    /// the camera that shows it; false without an enabled renderer or a camera.
    bool ScreenRect(float& x0, float& y0, float& x1, float& y1) const;

private:
    friend class CameraSystem;
    int32_t listIndex_ = -1;  ///< slot in CameraSystem's list while enabled
};

} // namespace gw
